// The services bridge's long-lived manager: the one road from the game to the ad network, the
// analytics service and the attribution service. The first one created publishes itself in
// Instance(), survives scene loads and owns the four modules until the process ends; a later copy
// destroys itself before doing anything. Its object must be named kListenerName ("Tavrel"): the ad
// network delivers its event strings to that object.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "game/services/AdsHandler.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/FBAManager.h"
#include "game/services/ListenerName.h"
#include "game/services/TenjinManager.h"
#include "sdk/ads/AdEventListener.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace Tavrel {

class TavrelManager : public engine::ComponentOf<TavrelManager>, public sdk::AdEventListener {
 public:
  TavrelManager() = default;
  // A copy carries the designer setting only; it makes its own modules (or destroys itself).
  TavrelManager(const TavrelManager& other) : ComponentOf(other), ShowBundleInfo(other.ShowBundleInfo) {}
  ~TavrelManager() override;

  // The single live manager, or null before the first scene.
  static TavrelManager* Instance() { return _instance; }

  // Makes the manager's object, named as the ad network expects, in the current scene.
  static TavrelManager& AddToScene(engine::World& world);

  // Owned for the rest of the process; declared so that the facade goes before what it forwards to.
  std::unique_ptr<FBAManager> fbManager;
  std::unique_ptr<AdsHandler> adsManager;
  std::unique_ptr<TenjinManager> tenjinManager;
  std::unique_ptr<AnalyticsManager> analyticsManager;

  // Designer-set: log the integration report on creation.
  bool ShowBundleInfo = true;

  void Awake() override;
  void OnDestroy() override;

  // Routes an ad network event to the rewarded-video callbacks, first matching key wins.
  void onAppLovinEventReceived(const std::string& ev);
  void InitalizeModules();
  // Starts the advertising SDK and asks it for the next rewarded video: the menu at every start,
  // the set-up, and the reloads after a shown video all use this one sequence.
  void LoadRewardedVideo();
  // Logs what the build's TavrelInfoHolder asset says about the bridge's files.
  void CheckBundleIntegration();

  void ReceiveAdEvent(std::string_view event) override { onAppLovinEventReceived(std::string(event)); }

 private:
  static inline TavrelManager* _instance = nullptr;
};

}  // namespace Tavrel
