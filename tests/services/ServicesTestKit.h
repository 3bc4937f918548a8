// Small helpers shared by the services bridge and local service tests: a scratch folder, reading
// JSON-lines records, a fixed environment, and putting the bridge's log threshold back.
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/services/ServiceSettings.h"
#include "game/services/TavrelLogs.h"

namespace services_test {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string("velmora-services-") + (test ? test->name() : "test") + "-" +
                             std::to_string(::getpid()) + "-" + std::to_string(counter++);
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Writes exactly these bytes (no line end added).
  std::filesystem::path Write(const std::string& relative, const std::string& bytes) const {
    const auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

 private:
  std::filesystem::path path_;
};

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
