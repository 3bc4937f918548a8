// The name of the bridge manager's scene object: the ad network delivers its event strings to
// the object of this name.
#pragma once

#include <string_view>

namespace Tavrel {

inline constexpr std::string_view kListenerName = "Tavrel";

}  // namespace Tavrel
