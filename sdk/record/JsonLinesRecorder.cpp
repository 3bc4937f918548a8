#include "sdk/record/JsonLinesRecorder.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/BackgroundWriter.h"

namespace sdk {

JsonLinesRecorder::JsonLinesRecorder() = default;

JsonLinesRecorder::~JsonLinesRecorder() { Close(); }

void JsonLinesRecorder::Open(const std::filesystem::path& file, RecordWriting writing) {
  Close();
  file_ = file;
  writeFailureReported_ = false;
  writeFailed_ = false;
  std::error_code error;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
  if (error) {
    engine::Log::Warning("service records: cannot create folder " + file.parent_path().string() + ": " +
                         error.message() + "; records are not written. Check the data folder's permissions.");
    return;
  }
  out_.open(file, std::ios::out | std::ios::app | std::ios::binary);
  if (!out_) {
    engine::Log::Warning("service records: cannot open " + file.string() +
                         " for appending; records are not written. Check the data folder's permissions.");
    return;
  }
  open_ = true;
  if (writing == RecordWriting::InBackground) {
    // The writer never reports a failure back: records that cannot be written are dropped, and
    // the owner's next record says so once.
    writer_ = std::make_unique<engine::BackgroundWriter>(
        [this](std::string&) {
          std::string lines;
          {
            std::lock_guard lock(pendingMutex_);
            lines.swap(pending_);
          }
          if (!lines.empty() && !Append(lines)) writeFailed_ = true;
          return true;
        },
        kBackgroundDelay);
  }
}

void JsonLinesRecorder::Close() {
  if (writer_) {
    writer_->FlushAndWait();
    writer_.reset();
    if (writeFailed_) ReportWriteFailure();
  }
  if (out_.is_open()) out_.close();
  out_.clear();
  open_ = false;
}

bool JsonLinesRecorder::Append(const std::string& lines) {
  out_ << lines;
  out_.flush();
  return static_cast<bool>(out_);
}

void JsonLinesRecorder::ReportWriteFailure() {
  if (writeFailureReported_) return;
  writeFailureReported_ = true;
  engine::Log::Warning("service records: writing to " + file_.string() +
                       " failed (disk full or file removed?); later records may be lost.");
}

void JsonLinesRecorder::Record(std::string_view kind, nlohmann::ordered_json fields) {
  if (!open_) return;
  nlohmann::ordered_json line;
  line["time"] = UtcTimestampNow();
  line["record"] = std::string(kind);
  for (auto& [name, value] : fields.items()) line[name] = value;
  // Replace rather than throw on bad UTF-8: an event name from designer data must not end the caller's hook.
  std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n';
  if (writer_) {
    {
      std::lock_guard lock(pendingMutex_);
      pending_ += text;
    }
    writer_->Changed();
    if (writeFailed_) ReportWriteFailure();
    return;
  }
  if (!Append(text)) ReportWriteFailure();
}

std::string UtcTimestampNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return text;
}

}  // namespace sdk
