// Receives rewarded-video events from the ads handler, once something assigns it.
#pragma once

namespace Tavrel {

class IRewardedVideoModule {
 public:
  virtual ~IRewardedVideoModule() = default;
  virtual void RewardedVideoLoaded() = 0;
  virtual void RewardedVideoFailedToLoad() = 0;
  virtual void RewardedVideoShown() = 0;
  virtual void RewardedVideoFailedToShow() = 0;
  virtual void RewardedVideoRewardUser() = 0;
  virtual void RewardedVideoClosed() = 0;
  virtual void RewardedVideoClicked() = 0;
};

}  // namespace Tavrel
