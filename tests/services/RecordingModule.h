// A rewarded-video callback object that writes down which callback ran, for routing tests.
#pragma once

#include <string>
#include <vector>

#include "game/services/IRewardedVideoModule.h"

namespace services_test {

// Each override appends one fixed word, so the list shows both which callbacks ran and in what
// order. Nothing here empties it: a test that checks one step at a time has to clear calls between
// steps.
struct RecordingModule : Tavrel::IRewardedVideoModule {
  std::vector<std::string> calls;
  void RewardedVideoLoaded() override { calls.push_back("Loaded"); }
  void RewardedVideoFailedToLoad() override { calls.push_back("FailedToLoad"); }
  void RewardedVideoShown() override { calls.push_back("Shown"); }
  void RewardedVideoFailedToShow() override { calls.push_back("FailedToShow"); }
  void RewardedVideoRewardUser() override { calls.push_back("RewardUser"); }
  void RewardedVideoClosed() override { calls.push_back("Closed"); }
  void RewardedVideoClicked() override { calls.push_back("Clicked"); }
};

}  // namespace services_test
