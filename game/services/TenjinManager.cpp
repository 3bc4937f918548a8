/*
 * Forwards attribution calls to the service's instance for the current key. The instance is
 * requested on each call instead of being stored, so a key changed through SetApiKey applies from
 * the next call on.
 */
#include "game/services/TenjinManager.h"

#include "game/services/TavrelLogs.h"
#include "sdk/attribution/AttributionService.h"

namespace Tavrel {

void TenjinManager::SetApiKey(std::string key) {
  // The key must be stored before connecting, because ConnectTenjin reads it from the member.
  apiKey = std::move(key);
  ConnectTenjin();
}

void TenjinManager::ConnectTenjin() {
  if (apiKey) service_.GetInstance(*apiKey).Connect();
}

void TenjinManager::SendEvent(const std::string& eventName, const std::optional<std::string>& value) {
  if (!apiKey) {
    TavrelLogs::LogError("Tenjin API Key : (null), Can't send event");
    return;
  }
  sdk::AttributionInstance& instance = service_.GetInstance(*apiKey);
  // An empty string still counts as a value; only nullopt selects the call without one.
  if (value)
    instance.SendEvent(eventName, *value);
  else
    instance.SendEvent(eventName);
}

void TenjinManager::GrantGDPR() {
  if (apiKey) service_.GetInstance(*apiKey).OptIn();
}

void TenjinManager::TrackPurchase(const std::string& ProductId, const std::string& CurrencyCode, int Quantity,
                                  double Price, const std::string& Receipt,
                                  const std::optional<std::string>& /*TransactionId*/,
                                  const std::optional<std::string>& Signature) {
  // Tested before the signature, so without a key a purchase is dropped silently even when its
  // signature is missing too.
  if (!apiKey) return;
  sdk::AttributionInstance& instance = service_.GetInstance(*apiKey);
  if (!Signature) {
    TavrelLogs::LogError("Signature missing to track Android purchase");
    return;
  }
  instance.Transaction(ProductId, CurrencyCode, Quantity, Price, std::nullopt, Receipt, *Signature);
}

}  // namespace Tavrel
