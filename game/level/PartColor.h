// Colour of a chip and of a catcher part.
#pragma once

enum class PartColor : int { red = 0, blue = 1 };
