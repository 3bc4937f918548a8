/*
 * Hands out one instance per API key and writes what those instances are told to a single record
 * file. GetInstance finds or creates the instance, which keeps a reference to the service's
 * recorder, so an instance must not outlive its service. The instance number in each record tells
 * the games' keys apart in the shared file.
 */
#include "sdk/attribution/AttributionService.h"

namespace sdk {

void AttributionInstance::Connect() {
  ++connects_;
  recorder_.Record("connect", {{"instance", number_}});
}

void AttributionInstance::OptIn() {
  optedIn_ = true;
  recorder_.Record("opt_in", {{"instance", number_}});
}

// Writes a null value, so an event sent without one differs in the file from an event sent with
// empty text.
void AttributionInstance::SendEvent(std::string_view name) {
  recorder_.Record("event", {{"instance", number_}, {"name", std::string(name)}, {"value", nullptr}});
}

void AttributionInstance::SendEvent(std::string_view name, std::string_view value) {
  recorder_.Record("event", {{"instance", number_}, {"name", std::string(name)}, {"value", std::string(value)}});
}

void AttributionInstance::Transaction(std::string_view productId, std::string_view currencyCode, int quantity,
                                      double unitPrice, const std::optional<std::string>& transactionId,
                                      std::string_view receipt, std::string_view signature) {
  recorder_.Record("transaction", {{"instance", number_},
                                   {"productId", std::string(productId)},
                                   {"currencyCode", std::string(currencyCode)},
                                   {"quantity", quantity},
                                   {"unitPrice", unitPrice},
                                   {"transactionId", transactionId ? nlohmann::ordered_json(*transactionId) : nullptr},
                                   {"receipt", std::string(receipt)},
                                   {"signature", std::string(signature)}});
}

AttributionService::AttributionService(engine::World& /*world*/) {}

AttributionInstance& AttributionService::GetInstance(const std::string& apiKey) {
  for (auto& entry : instances_)
    if (entry.apiKey == apiKey) return *entry.instance;
  // Numbers follow creation order from 1: with two instances stored, a new key gets 3. Entries are
  // not removed, so a number is not reused.
  const int number = static_cast<int>(instances_.size()) + 1;
  // The instance lives on the heap, so references returned earlier stay valid when the vector
  // grows and moves its entries.
  instances_.push_back({apiKey, std::make_unique<AttributionInstance>(recorder_, number)});
  recorder_.Record("instance_created", {{"instance", number}, {"keyLength", apiKey.size()}});
  return *instances_.back().instance;
}

}  // namespace sdk
