// The menu's side of the services bridge: the rewarded-video protocol its free buttons share, the
// advert reload that follows every shown video, and analytics events. Each call does nothing when
// the bridge is missing (a scene built without one, in tests of a single widget).
#pragma once

#include <initializer_list>
#include <string>

namespace Orvane::Velmora::MenuServices {

// Whether a rewarded video is loaded and ready to show.
bool RewardedVideoReady();
// Shows the ready video and sends `events` in order; the caller grants the reward at once.
void ShowRewardedVideo(std::initializer_list<std::string> events);
// Initialises the advertising SDK again and asks for the next video.
void ReloadAd();
void TrackEvent(const std::string& name);
// Analytics activation, refreshed at every start of the menu.
void RefreshActivation();

}  // namespace Orvane::Velmora::MenuServices
