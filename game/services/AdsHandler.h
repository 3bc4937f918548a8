// What the game asks of its rewarded-video ads, whichever ad network serves them.
#pragma once

#include "game/services/IRewardedVideoModule.h"

namespace Tavrel {

class AdsHandler {
 public:
  AdsHandler() = default;
  AdsHandler(const AdsHandler&) = delete;
  AdsHandler& operator=(const AdsHandler&) = delete;
  virtual ~AdsHandler() = default;

  // Observer, not owned: receives the routed ad events; none until something assigns it.
  IRewardedVideoModule* rewardedVideoCallbacks = nullptr;

  // Hands the network its key, initialises it and names the listener object again.
  virtual void InitializeAds() = 0;
  // Shows the loaded video and returns at once; the game never waits for the video to end.
  virtual void ShowRewardedVideo() = 0;
  virtual void RequestRewardedVideo() = 0;
  // Whether a rewarded video is loaded and ready to show.
  virtual bool RVAdUnitReady() = 0;
};

}  // namespace Tavrel
