// Writes what a local service stand-in receives as JSON lines: one object per line, flushed as
// written, so a developer can follow what the game reports while it runs (tail -f works).
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sdk {

class JsonLinesRecorder {
 public:
  JsonLinesRecorder() = default;
  JsonLinesRecorder(const JsonLinesRecorder&) = delete;
  JsonLinesRecorder& operator=(const JsonLinesRecorder&) = delete;

  // Appends to `file` from now on, creating its folders. On failure the problem is logged once
  // and records are dropped: a service stand-in must never stop the game.
  void Open(const std::filesystem::path& file);
  void Close();
  bool IsOpen() const { return out_.is_open(); }
  const std::filesystem::path& File() const { return file_; }

  // Adds "time" (UTC, milliseconds) in front of the record's own fields and writes one line.
  // Text that is not valid UTF-8 is written with replacement characters instead of failing.
  void Record(std::string_view kind, nlohmann::ordered_json fields = nlohmann::ordered_json::object());

 private:
  std::filesystem::path file_;
  std::ofstream out_;
  bool writeFailureReported_ = false;
};

// "2024-05-01T12:34:56.789Z", for the records' time field.
std::string UtcTimestampNow();

}  // namespace sdk
