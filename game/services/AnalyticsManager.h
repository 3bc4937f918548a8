// The analytics facade the rest of the game calls (TavrelManager::Instance()->analyticsManager).
#pragma once

#include <optional>
#include <string>

#include "game/services/FBAManager.h"

namespace Tavrel {

class AnalyticsManager {
 public:
  enum class AnalyticsSDK { FACEBOOK = 0 };

  // Not owned: the bridge manager owns the FBAManager and keeps it alive longer than this facade.
  explicit AnalyticsManager(FBAManager* pFBAManager) : fbaManager(pFBAManager) {}
  AnalyticsManager(const AnalyticsManager&) = delete;
  AnalyticsManager& operator=(const AnalyticsManager&) = delete;

  FBAManager* fbaManager;

  // Reports an app activation, or starts the analytics service when it is not initialised yet.
  void RefreshActivation();
  // Returns at once; an event sent before the service is ready is delivered once it is.
  void TrackEvent(const std::string& eventName, const std::optional<EventParameters>& eventParam = std::nullopt);
  void TrackIAP(float priceAmount, const std::string& priceCurrency, const std::string& packageName);
};

}  // namespace Tavrel
