// The ads handler over the rewarded-video ad network. The SDK key comes from the services
// settings; it is handed to the network on every initialisation and never logged.
#pragma once

#include <optional>
#include <string>

#include "game/services/AdsHandler.h"

namespace sdk {
class AdNetwork;
}

namespace Tavrel {

class AppLovinHandler : public AdsHandler {
 public:
  // Without a key the network is initialised keyless; the local network then serves test videos.
  AppLovinHandler(sdk::AdNetwork& network, std::optional<std::string> sdkKey)
      : network_(network), sdkKey_(std::move(sdkKey)) {}

  void InitializeAds() override;
  void ShowRewardedVideo() override;
  void RequestRewardedVideo() override;
  bool RVAdUnitReady() override;

 private:
  sdk::AdNetwork& network_;
  const std::optional<std::string> sdkKey_;
};

}  // namespace Tavrel
