// Small helpers shared by the services bridge and local service tests: a scratch folder, reading
// JSON-lines records, a fixed environment, and putting the bridge's log threshold back.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/services/ServiceSettings.h"
#include "game/services/TavrelLogs.h"
#include "storage/TempFolder.h"

namespace services_test {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
using TempFolder = testing_support::TempFolder;

inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every line must be one JSON object; a torn or merged line fails the test.
inline std::vector<nlohmann::json> ReadJsonLines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> records;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    auto record = nlohmann::json::parse(line, nullptr, false);
    EXPECT_TRUE(record.is_object()) << file << ": line is not a JSON object: " << line;
    records.push_back(std::move(record));
  }
  return records;
}

// Records of one kind, in order.
inline std::vector<nlohmann::json> RecordsOf(const std::filesystem::path& file, const std::string& kind) {
  std::vector<nlohmann::json> out;
  for (auto& r : ReadJsonLines(file))
    if (r.value("record", "") == kind) out.push_back(r);
  return out;
}

inline Tavrel::EnvironmentLookup FixedEnvironment(std::map<std::string, std::string> variables) {
  return [variables = std::move(variables)](const char* name) -> std::optional<std::string> {
    auto it = variables.find(name);
    if (it == variables.end()) return std::nullopt;
    return it->second;
  };
}

// The threshold is process-wide: every test that changes it puts ALL back.
struct LogLevelGuard {
  ~LogLevelGuard() { Tavrel::TavrelLogs::Level = Tavrel::LogLevel::ALL; }
};

}  // namespace services_test
