/*
 * Forwards each ads call straight to the network and keeps no loading or showing state;
 * InitializeAds hands over the key, if there is one, before initialising, and the listener name
 * afterwards.
 */
#include "game/services/AppLovinHandler.h"

#include "game/services/ListenerName.h"
#include "sdk/ads/AdNetwork.h"

namespace Tavrel {

void AppLovinHandler::InitializeAds() {
  if (sdkKey_) network_.SetSdkKey(*sdkKey_);
  network_.Initialize();
  network_.SetListenerName(std::string(kListenerName));
}

void AppLovinHandler::ShowRewardedVideo() { network_.ShowRewardedVideo(); }

void AppLovinHandler::RequestRewardedVideo() { network_.LoadRewardedVideo(); }

bool AppLovinHandler::RVAdUnitReady() { return network_.IsRewardedVideoReady(); }

}  // namespace Tavrel
