/*
 * Joins the menu to the advert and analytics managers through a bridge looked up anew on each
 * call. RewardForVideo ties the pieces together: it checks readiness, shows the video, grants the
 * reward and schedules the reload. The other functions are thin calls that test for the bridge
 * first.
 */
#include "game/menu/MenuServices.h"

#include "engine/core/Component.h"
#include "game/menu/MainMenu.h"
#include "game/services/AdsHandler.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/TavrelManager.h"

namespace Orvane::Velmora::MenuServices {

bool RewardedVideoReady() {
  auto* bridge = Tavrel::TavrelManager::Instance();
  // No bridge reads as no video ready, so with adverts on RewardForVideo then grants nothing.
  return bridge && bridge->adsManager->RVAdUnitReady();
}

void ShowRewardedVideo(std::initializer_list<std::string> events) {
  auto* bridge = Tavrel::TavrelManager::Instance();
  if (!bridge) return;
  bridge->adsManager->ShowRewardedVideo();
  for (const std::string& name : events) bridge->analyticsManager->TrackEvent(name);
}

void RewardForVideo(engine::Component& caller, std::initializer_list<std::string> events,
                    const std::function<void()>& reward) {
  constexpr float kReloadAdSeconds = 5;
  const MainMenu* menu = MainMenu::instance.Get();
  // A missing main menu counts as adverts off, so the reward is still given.
  if (!menu || !menu->haveAd) {
    reward();
    return;
  }
  if (!RewardedVideoReady()) return;
  ShowRewardedVideo(events);
  reward();
  // The call is made by name on the caller, so the caller's table must hold ReloadAd, as
  // FreeCoin's does.
  caller.Invoke("ReloadAd", kReloadAdSeconds);
}

void ReloadAd() {
  if (auto* bridge = Tavrel::TavrelManager::Instance()) bridge->LoadRewardedVideo();
}

void TrackEvent(const std::string& name) {
  if (auto* bridge = Tavrel::TavrelManager::Instance()) bridge->analyticsManager->TrackEvent(name);
}

void RefreshActivation() {
  if (auto* bridge = Tavrel::TavrelManager::Instance()) bridge->analyticsManager->RefreshActivation();
}

}  // namespace Orvane::Velmora::MenuServices
