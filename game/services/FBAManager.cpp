/*
 * Passes events to the analytics service, or holds them until it is initialised. CheckActivation
 * starts the initialisation, whose completion arrives in InitCallback; that reports the activation
 * and replays the queues through TrackEvent. If initialisation failed, the queues stay as they are
 * for a later attempt.
 */
#include "game/services/FBAManager.h"

#include "engine/core/World.h"
#include "game/services/TavrelLogs.h"
#include "sdk/analytics/AnalyticsService.h"

namespace Tavrel {

FBAManager::FBAManager(sdk::AnalyticsService& service, engine::World& world)
    : service_(service), world_(world), self_(std::make_shared<FBAManager*>(this)) {}

// A callback that has locked the shared pointer at this moment finds null in it; once self_ is
// gone too, lock() itself fails.
FBAManager::~FBAManager() { *self_ = nullptr; }

void FBAManager::CheckActivation() {
  if (service_.IsInitialized()) {
    service_.ActivateApp();
    return;
  }
  // Weak, so that callbacks held by the service do not keep the shared pointer alive; capturing
  // `this` would leave them dangling after destruction.
  std::weak_ptr<FBAManager*> self = self_;
  service_.Init(
      [self] {
        if (auto alive = self.lock(); alive && *alive) (*alive)->InitCallback();
      },
      [self](bool isGameShown) {
        if (auto alive = self.lock(); alive && *alive) (*alive)->OnHideGame(isGameShown);
      });
}

void FBAManager::InitCallback() {
  if (!service_.IsInitialized()) {
    TavrelLogs::LogError("Failed to initialize the Facebook SDK");
    return;
  }
  service_.ActivateApp();
  TrackStoredEvent();
}

// Showing the game sets the scale to 1, whatever it was before hiding.
void FBAManager::OnHideGame(bool isGameShown) { world_.time().timeScale = isGameShown ? 1.0f : 0.0f; }

void FBAManager::TrackEvent(const std::string& eventName, const std::optional<EventParameters>& eventParam) {
  if (service_.IsInitialized()) {
    service_.LogAppEvent(eventName, std::nullopt, eventParam ? &*eventParam : nullptr);
    return;
  }
  if (eventParam)
    storedComplexEvent.emplace_back(eventName, *eventParam);
  else
    storedEvent.push_back(eventName);
}

// Arrival order holds within each queue but not across them: plain A, B with parameters, then
// plain C are replayed as A, C, B.
void FBAManager::TrackStoredEvent() {
  // Take the queues out before replaying: should the service not be ready after all, the replayed
  // events queue again instead of being cleared unsent.
  std::vector<std::string> simple;
  simple.swap(storedEvent);
  for (const std::string& name : simple) TrackEvent(name);
  std::vector<std::pair<std::string, EventParameters>> complex;
  complex.swap(storedComplexEvent);
  for (const auto& [name, parameters] : complex) TrackEvent(name, parameters);
}

void FBAManager::TrackIAP(float priceAmount, const std::string& priceCurrency, const std::string& packageName) {
  const EventParameters parameters{{"mygame_packagename", packageName}};
  service_.LogPurchase(priceAmount, priceCurrency, parameters);
}

}  // namespace Tavrel
