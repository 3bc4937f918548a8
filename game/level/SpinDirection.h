// Direction of a spin zone and of a spin.
#pragma once

enum class SpinDirection : int { left = 0, right = 1 };
