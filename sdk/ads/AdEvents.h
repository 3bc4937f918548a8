// The event strings the local ad network sends to its listener. A listener matches on parts of
// them, so each string is chosen not to contain another one's key by accident.
#pragma once

#include <string_view>

namespace sdk::AdEvents {

inline constexpr std::string_view RewardedLoaded = "LOADEDREWARDED";
inline constexpr std::string_view RewardedLoadFailed = "LOADREWARDEDFAILED";
inline constexpr std::string_view RewardedDisplayed = "DISPLAYEDREWARDED";
inline constexpr std::string_view RewardedDisplayFailed = "DISPLAYFAILEDREWARDED";
inline constexpr std::string_view RewardApproved = "REWARDAPPROVED";
inline constexpr std::string_view RewardedHidden = "HIDDENREWARDED";

}  // namespace sdk::AdEvents
