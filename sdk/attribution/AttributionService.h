// Local stand-in for the install-attribution service. A game works through the instance for its
// API key (made on first use); each instance records connects, opt-ins, events and transactions
// to a JSON-lines file. Records name the instance by its number, never by its key.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "sdk/record/JsonLinesRecorder.h"

namespace sdk {

class AttributionInstance {
 public:
  AttributionInstance(JsonLinesRecorder& recorder, int number) : recorder_(recorder), number_(number) {}
  AttributionInstance(const AttributionInstance&) = delete;
  AttributionInstance& operator=(const AttributionInstance&) = delete;

  void Connect();
  void OptIn();
  void SendEvent(std::string_view name);
  void SendEvent(std::string_view name, std::string_view value);
  void Transaction(std::string_view productId, std::string_view currencyCode, int quantity, double unitPrice,
                   const std::optional<std::string>& transactionId, std::string_view receipt,
                   std::string_view signature);

  int Number() const { return number_; }
  int ConnectCount() const { return connects_; }
  bool OptedIn() const { return optedIn_; }

 private:
  JsonLinesRecorder& recorder_;
  int number_;
  int connects_ = 0;
  bool optedIn_ = false;
};

class AttributionService : public engine::WorldService {
 public:
  explicit AttributionService(engine::World& world);

  void RecordTo(const std::filesystem::path& file, RecordWriting writing = RecordWriting::AsRecorded) {
    recorder_.Open(file, writing);
  }
  const std::filesystem::path& RecordFile() const { return recorder_.File(); }

  // The instance for this key, made on first use; an empty key is a key like any other.
  AttributionInstance& GetInstance(const std::string& apiKey);
  int InstanceCount() const { return static_cast<int>(instances_.size()); }

 private:
  struct Entry {
    std::string apiKey;  // kept in memory only, to find the instance again
    std::unique_ptr<AttributionInstance> instance;
  };
  JsonLinesRecorder recorder_;
  std::vector<Entry> instances_;
};

}  // namespace sdk
