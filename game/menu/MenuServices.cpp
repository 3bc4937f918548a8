#include "game/menu/MenuServices.h"

#include "game/services/AdsHandler.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/TavrelManager.h"

namespace Orvane::Velmora::MenuServices {

bool RewardedVideoReady() {
  auto* bridge = Tavrel::TavrelManager::Instance();
  return bridge && bridge->adsManager->RVAdUnitReady();
}

void ShowRewardedVideo(std::initializer_list<std::string> events) {
  auto* bridge = Tavrel::TavrelManager::Instance();
  if (!bridge) return;
  bridge->adsManager->ShowRewardedVideo();
  for (const std::string& name : events) bridge->analyticsManager->TrackEvent(name);
}

void ReloadAd() {
  if (auto* bridge = Tavrel::TavrelManager::Instance()) {
    bridge->adsManager->InitializeAds();
    bridge->adsManager->RequestRewardedVideo();
  }
}

void TrackEvent(const std::string& name) {
  if (auto* bridge = Tavrel::TavrelManager::Instance()) bridge->analyticsManager->TrackEvent(name);
}

void RefreshActivation() {
  if (auto* bridge = Tavrel::TavrelManager::Instance()) bridge->analyticsManager->RefreshActivation();
}

}  // namespace Orvane::Velmora::MenuServices
