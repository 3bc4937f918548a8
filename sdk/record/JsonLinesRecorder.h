// Writes what a local service stand-in receives as JSON lines: one object per line, flushed as
// written, so a developer can follow what the game reports while it runs (tail -f works). A line
// is in the file whole or not at all: a write cut short (a full disk) is taken back, and a torn
// last line left by a crash is cut off when the file is next opened.
//
// The game records in the background (RecordWriting::InBackground): a record is handed to a
// writer thread that appends it within kBackgroundDelay, so the frame thread makes no write call;
// Close (and the destructor) writes what is pending first. Tests record as written.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {
class BackgroundWriter;
}

namespace sdk {

enum class RecordWriting { AsRecorded, InBackground };

class JsonLinesRecorder {
 public:
  static constexpr std::chrono::milliseconds kBackgroundDelay{100};

  JsonLinesRecorder();
  ~JsonLinesRecorder();
  JsonLinesRecorder(const JsonLinesRecorder&) = delete;
  JsonLinesRecorder& operator=(const JsonLinesRecorder&) = delete;

  // Appends to `file` from now on, creating its folders. On failure the problem is logged once
  // and records are dropped: a service stand-in must never stop the game.
  void Open(const std::filesystem::path& file, RecordWriting writing = RecordWriting::AsRecorded);
  void Close();
  bool IsOpen() const { return open_; }
  const std::filesystem::path& File() const { return file_; }

  // Adds "time" (UTC, milliseconds) in front of the record's own fields and writes one line.
  // Text that is not valid UTF-8 is written with replacement characters instead of failing.
  void Record(std::string_view kind, nlohmann::ordered_json fields = nlohmann::ordered_json::object());

 private:
  // Appends `lines` to the file; true when they were all written.
  bool Append(const std::string& lines);
  void ReportWriteFailure();

  std::filesystem::path file_;
  int fd_ = -1;  // appended to by the writer thread while one runs
  bool open_ = false;
  bool writeFailureReported_ = false;
  std::atomic<bool> writeFailed_{false};
  std::mutex pendingMutex_;
  std::string pending_;  // lines handed to the writer and not yet taken
  std::unique_ptr<engine::BackgroundWriter> writer_;
};

// "2024-05-01T12:34:56.789Z", for the records' time field.
std::string UtcTimestampNow();

}  // namespace sdk
