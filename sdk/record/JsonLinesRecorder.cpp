#include "sdk/record/JsonLinesRecorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/BackgroundWriter.h"
#include "engine/storage/FileIo.h"

namespace sdk {

namespace {

// The length of the file up to and including its last '\n' (0 when it has none).
off_t WholeLinesLength(int fd, off_t size) {
  char buffer[4096];
  for (off_t end = size; end > 0;) {
    const off_t start = end > static_cast<off_t>(sizeof buffer) ? end - static_cast<off_t>(sizeof buffer) : 0;
    const ssize_t got = ::pread(fd, buffer, static_cast<size_t>(end - start), start);
    if (got <= 0) return size;  // unreadable: leave the file as it is
    for (ssize_t i = got; i > 0; --i)
      if (buffer[i - 1] == '\n') return start + i;
    end = start;
  }
  return 0;
}

}  // namespace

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
  // Read as well as written: a torn last line (a crash or a full disk in an older run) is found and cut.
  fd_ = ::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) fd_ = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    engine::Log::Warning("service records: cannot open " + file.string() +
                         " for appending; records are not written. Check the data folder's permissions.");
    return;
  }
  struct stat st {};
  if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    const off_t whole = WholeLinesLength(fd_, st.st_size);
    if (whole < st.st_size && ::ftruncate(fd_, whole) != 0)
      engine::Log::Warning("service records: " + file.string() + " ends in a torn line that cannot be cut off; the next record follows it");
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
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  open_ = false;
}

bool JsonLinesRecorder::Append(const std::string& lines) {
  if (fd_ < 0) return false;
  struct stat before {};
  const bool sized = ::fstat(fd_, &before) == 0 && S_ISREG(before.st_mode);
  if (engine::WriteAllBytes(fd_, lines)) return true;
  // Part of a line may have reached the file: take it back, so the next line starts a line.
  if (sized && ::ftruncate(fd_, before.st_size) != 0) {
    // The torn tail stays; the next Open cuts it.
  }
  return false;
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
  // Taken from the same clock reading as the seconds below; 5789 ms since the epoch leaves 789.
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
