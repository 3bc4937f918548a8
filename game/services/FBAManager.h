// Talks to the analytics service and keeps the events that arrive before it is initialised, in
// two queues (events without parameters, events with parameters), until an initialisation works.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sdk/analytics/EventParameters.h"

namespace engine {
class World;
}
namespace sdk {
class AnalyticsService;
}

namespace Tavrel {

using EventParameters = sdk::EventParameters;

class FBAManager {
 public:
  // The world's time scale is what the service's hide callback stops and restarts.
  FBAManager(sdk::AnalyticsService& service, engine::World& world);
  FBAManager(const FBAManager&) = delete;
  FBAManager& operator=(const FBAManager&) = delete;
  ~FBAManager();

  // Events without parameters that came before initialisation, in order of arrival.
  std::vector<std::string> storedEvent;
  // Events with parameters that came before initialisation, in order of arrival.
  std::vector<std::pair<std::string, EventParameters>> storedComplexEvent;

  // Initialised: report an app activation. Otherwise ask the service to initialise.
  void CheckActivation();
  // Completion of the service's initialisation, worked or not.
  void InitCallback();
  // The service covers the game (false) or shows it again (true): game time stops or runs.
  void OnHideGame(bool isGameShown);
  // Sends at once when the service is initialised, otherwise queues.
  void TrackEvent(const std::string& eventName, const std::optional<EventParameters>& eventParam = std::nullopt);
  // Sends every queued event without parameters, then every one with parameters, and empties both.
  void TrackStoredEvent();
  // Purchases are never queued: they go to the service whatever its state.
  void TrackIAP(float priceAmount, const std::string& priceCurrency, const std::string& packageName);

 private:
  sdk::AnalyticsService& service_;
  engine::World& world_;
  // The service keeps our callbacks; they must do nothing once this manager is gone.
  std::shared_ptr<FBAManager*> self_;
};

}  // namespace Tavrel
