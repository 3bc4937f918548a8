#include "game/services/AnalyticsManager.h"

namespace Tavrel {

// The bridge manager always sets fbaManager; the checks keep a hand-made facade harmless.
void AnalyticsManager::RefreshActivation() {
  if (fbaManager) fbaManager->CheckActivation();
}

void AnalyticsManager::TrackEvent(const std::string& eventName, const std::optional<EventParameters>& eventParam) {
  if (fbaManager) fbaManager->TrackEvent(eventName, eventParam);
}

void AnalyticsManager::TrackIAP(float priceAmount, const std::string& priceCurrency, const std::string& packageName) {
  if (fbaManager) fbaManager->TrackIAP(priceAmount, priceCurrency, packageName);
}

}  // namespace Tavrel
