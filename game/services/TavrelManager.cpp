/*
 * Runs the bridge's single manager object, which survives scene changes and owns the ads,
 * analytics and attribution modules. Awake either accepts the object as the instance and builds
 * the modules, or destroys it as a duplicate. After that, event strings from the ad network come
 * in through onAppLovinEventReceived and go out as calls on the assigned IRewardedVideoModule. The
 * keys and resource roots come from BridgeContext, so InstallServices has to run before Awake.
 */
#include "game/services/TavrelManager.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/services/AppLovinHandler.h"
#include "game/services/BridgeSetup.h"
#include "game/services/TavrelInfoHolder.h"
#include "game/services/TavrelLogs.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/analytics/AnalyticsService.h"
#include "sdk/attribution/AttributionService.h"

namespace Tavrel {

namespace {
// Pairs a text to look for with the member function to call on whichever callbacks object is
// assigned at that moment.
struct Route {
  std::string_view key;
  void (IRewardedVideoModule::*callback)();
};
// Tested in this order; the first key found in the event decides.
constexpr Route kRoutes[] = {
    {"LOADEDREWARDED", &IRewardedVideoModule::RewardedVideoLoaded},
    {"LOADREWARDEDFAILED", &IRewardedVideoModule::RewardedVideoFailedToLoad},
    {"HIDDENREWARDED", &IRewardedVideoModule::RewardedVideoClosed},
    {"REWARDAPPROVED", &IRewardedVideoModule::RewardedVideoRewardUser},
};

// General form with up to 7 significant digits: 100, 87.5, 66.66667.
std::string FormatRatio(float ratio) {
  // The longest finite result, such as -1.234567e-38, takes 13 characters, well within the buffer.
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(ratio));
  return text;
}
}  // namespace

TavrelManager::~TavrelManager() {
  if (_instance == this) _instance = nullptr;
}

TavrelManager& TavrelManager::AddToScene(engine::World& world) {
  return world.CreateObject(std::string(kListenerName)).AddComponent<TavrelManager>();
}

void TavrelManager::Awake() {
  // Returning here leaves a duplicate's module pointers null and the first manager's _instance
  // untouched.
  if (_instance && _instance != this) {
    GetWorld().Destroy(Object());
    return;
  }
  CheckBundleIntegration();
  _instance = this;
  GetWorld().DontDestroyOnLoad(Object());
  InitalizeModules();
  if (Object().Name() != kListenerName)
    TavrelLogs::LogWarning("the bridge manager's object is named \"" + Object().Name() +
                           "\" but the ad network delivers its events to \"" + std::string(kListenerName) +
                           "\"; rename the object.");
}

void TavrelManager::LoadRewardedVideo() {
  // Needs a manager whose Awake has built the modules. The network is initialised before a video
  // is requested from it.
  adsManager->InitializeAds();
  adsManager->RequestRewardedVideo();
}

void TavrelManager::OnDestroy() {
  // The comparison matters when a duplicate is destroyed: it must not clear the pointer to the
  // manager that stays.
  if (_instance == this) _instance = nullptr;
}

void TavrelManager::InitalizeModules() {
  engine::World& world = GetWorld();
  const ServiceSettings& settings = world.Service<BridgeContext>().settings;
  fbManager = std::make_unique<FBAManager>(world.Service<sdk::AnalyticsService>(), world);
  adsManager = std::make_unique<AppLovinHandler>(world.Service<sdk::AdNetwork>(), settings.appLovinSdkKey);
  tenjinManager = std::make_unique<TenjinManager>(world.Service<sdk::AttributionService>(), settings.tenjinApiKey);
  tenjinManager->ConnectTenjin();
  // Takes a plain pointer to the FBAManager, so fbManager must be filled before this line and
  // outlive the facade.
  analyticsManager = std::make_unique<AnalyticsManager>(fbManager.get());
}

void TavrelManager::onAppLovinEventReceived(const std::string& ev) {
  // A manager that destroyed itself as a duplicate has no modules; its events go nowhere.
  if (!adsManager || !adsManager->rewardedVideoCallbacks) return;
  for (const Route& route : kRoutes) {
    // The key may stand anywhere in the event, with other text around it. An event containing none
    // of the four keys is dropped silently.
    if (ev.find(route.key) != std::string::npos) {
      (adsManager->rewardedVideoCallbacks->*route.callback)();
      return;
    }
  }
}

void TavrelManager::CheckBundleIntegration() {
  if (!ShowBundleInfo) return;
  std::string problem;
  const auto holder = LoadTavrelInfoHolder(GetWorld().Service<BridgeContext>().config.resourceRoots, problem);
  if (!holder) {
    // The problem text is empty when no root has the file, so only a file that was found but could
    // not be used gives a warning; both cases log the line below.
    if (!problem.empty()) engine::Log::Warning("TavrelInfoHolder: " + problem);
    engine::Log::Info("checker is null");
    return;
  }
  engine::Log::Info("Bundle fully integrated : " + std::string(holder->isFullyIntegrate ? "True" : "False") + " (" +
                    FormatRatio(holder->ratio) + "%)");
  std::string missing;
  for (const std::string& entry : holder->missing_files) missing += entry + "\n";
  engine::Log::Info("Missing files : \n" + missing);
}

}  // namespace Tavrel
