// Keeps the attribution service connected and reports attribution events and purchases, through
// the service's instance for the attribution API key. Without a key nothing is sent.
#pragma once

#include <optional>
#include <string>

namespace sdk {
class AttributionService;
}

namespace Tavrel {

class TenjinManager {
 public:
  // apiKey comes from the services settings; an empty string is a set key, only none is missing.
  TenjinManager(sdk::AttributionService& service, std::optional<std::string> apiKey)
      : apiKey(std::move(apiKey)), service_(service) {}
  TenjinManager(const TenjinManager&) = delete;
  TenjinManager& operator=(const TenjinManager&) = delete;

  // Never logged or shown.
  std::optional<std::string> apiKey;

  void SetApiKey(std::string key);
  void ConnectTenjin();
  void SendEvent(const std::string& eventName, const std::optional<std::string>& value = std::nullopt);
  void GrantGDPR();
  // TransactionId is accepted for the callers' convenience but not passed on.
  void TrackPurchase(const std::string& ProductId, const std::string& CurrencyCode, int Quantity, double Price,
                     const std::string& Receipt, const std::optional<std::string>& TransactionId,
                     const std::optional<std::string>& Signature);

 private:
  sdk::AttributionService& service_;
};

}  // namespace Tavrel
