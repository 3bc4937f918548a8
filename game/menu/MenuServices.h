// The menu's side of the services bridge: the rewarded-video protocol its free buttons share, the
// advert reload that follows every shown video, and analytics events. Each call does nothing when
// the bridge is missing (a scene built without one, in tests of a single widget).
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

namespace engine {
class Component;
}

namespace Orvane::Velmora::MenuServices {

// Whether a rewarded video is loaded and ready to show.
bool RewardedVideoReady();
// Shows the ready video and sends `events` in order; the caller grants the reward at once.
void ShowRewardedVideo(std::initializer_list<std::string> events);
// The rewarded-video protocol of the menu's free buttons. Adverts off (the main menu's haveAd):
// the reward at once. Adverts on: nothing unless a video is ready; then the video shows, `events`
// are sent, the reward is given at once (it never waits for the video) and `caller`'s "ReloadAd"
// runs 5 s of game time later.
void RewardForVideo(engine::Component& caller, std::initializer_list<std::string> events,
                    const std::function<void()>& reward);
// Initialises the advertising SDK again and asks for the next video.
void ReloadAd();
void TrackEvent(const std::string& name);
// Analytics activation, refreshed at every start of the menu.
void RefreshActivation();

}  // namespace Orvane::Velmora::MenuServices
