#include "engine/storage/Preferences.h"

#include <cerrno>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "engine/storage/BackgroundWriter.h"
#include "engine/storage/FileIo.h"
#include "engine/storage/JsonFields.h"
#include "engine/storage/JsonText.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// JSON text is UTF-8 and the serializer refuses anything else; a key it refuses could never be saved.
bool IsWritableKey(std::string_view key) {
  try {
    // dump() does the checking: building the Json value accepts any bytes, and the serializer
    // throws on the first sequence that is not UTF-8.
    Json(std::string(key)).dump();
    return true;
  } catch (const Json::exception&) {
    return false;
  }
}

std::string Shortened(std::string text) {
  constexpr size_t limit = 40;
  // Counts bytes, which are whole characters here because the caller passes Printable's ASCII
  // output. A text of 41 becomes its first 40 plus three dots.
  if (text.size() > limit) text = text.substr(0, limit) + "...";
  return text;
}

// Parses the file's text into `values`, or returns what is wrong with it.
std::optional<std::string> Parse(const std::string& text, std::map<std::string, int, std::less<>>& values) {
  if (text.empty()) return "the file is empty";
  JsonTextProblem problem;
  auto parsed = ReadJsonText(text, problem);
  if (!parsed) return "not valid JSON (" + problem.Text() + ")";
  const Json& document = *parsed;
  if (!document.is_object())
    return std::string("expected a JSON object of key -> integer, found ") + document.type_name();
  for (const auto& [key, value] : document.items()) {
    const auto number = JsonToInt32(value);
    if (!number)
      return "the value of key " + Printable(Json(key).dump()) + " is " + DescribeJsonValue(value) +
             ", expected a 32-bit integer";
    values[key] = *number;
  }
  return std::nullopt;
}

// A save killed before its rename leaves its temporary file behind; it never holds anything the
// real file lacks, so the next start removes it. A temporary file of a live process (another
// instance of the game saving now) is its own and left alone.
void RemoveLeftoverTemporaries(const std::filesystem::path& link) {
  const std::filesystem::path file = WrittenPath(link);
  const std::string prefix = TemporaryNamePrefix(file);
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) == 0 && !TemporaryFileMayBeInUse(file, name)) {
      std::error_code ignored;
      std::filesystem::remove(it->path(), ignored);
    }
  }
}

}  // namespace

// The body uses file_, since the parameter has already been moved from.
Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
  RemoveLeftoverTemporaries(file_);
  Load();
}

Preferences::~Preferences() { StopBackgroundSaving(); }

void Preferences::StartBackgroundSaving(std::chrono::milliseconds delay) {
  if (writer_ || keepDamagedFile_ || writeNothing_) return;  // a kept damaged file is never written over
  writer_ = std::make_unique<BackgroundWriter>(
      [this](std::string& error) {
        Values snapshot;
        {
          std::lock_guard lock(valuesMutex_);
          snapshot = sandboxKept_ ? *sandboxKept_ : values_;
        }
        return WriteValues(snapshot, error);
      },
      delay);
}

void Preferences::StopBackgroundSaving() {
  if (!writer_) return;
  const bool written = writer_->FlushAndWait();
  ReportBackgroundFailures(!written);
  writer_.reset();
}

void Preferences::Changed() {
  if (writer_) {
    ReportBackgroundFailures();
    writer_->Changed();
  }
}

void Preferences::ReportBackgroundFailures(bool closing) {
  const std::vector<std::string> failures = writer_->TakeFailures();
  for (size_t i = 0; i < failures.size(); ++i) {
    const bool last = closing && i + 1 == failures.size();
    Log::Error("Preferences: saving " + file_.string() + " failed: " + failures[i] + ". The previous file is unchanged; " +
               (last ? "this was the save on closing, so the changes since the last good save are lost"
                     : "the save is tried again; the changes stay in memory until one succeeds and are lost if none does "
                       "before the game closes") +
               ". Check the folder's permissions and free space.");
  }
}

void Preferences::Load() {
  using Outcome = GuardedRead::Outcome;
  std::string text;
  const GuardedRead read = ReadGuardedFile(file_, kMaxFileBytes, text);
  switch (read.outcome) {
    case Outcome::read:
      break;
    case Outcome::missing:
      return;  // first run
    case Outcome::statusUnknown:
      MoveAside("its status cannot be read (" + read.reason + ")");
      return;
    case Outcome::notRegular:
      // Not a file we wrote (a folder, a device...): leave it where it is, and never write over it.
      keepDamagedFile_ = true;
      Log::Error("Preferences: " + file_.string() +
                 " is not a regular file; starting with default preferences, which will not be saved. "
                 "Remove it or choose another preferences path.");
      return;
    case Outcome::tooLarge:
      // Far larger than any set of preferences the game writes: loading and re-saving it would cost
      // seconds at every save.
      MoveAside("it is " + std::to_string(read.size) + " bytes, over the limit of " + std::to_string(kMaxFileBytes) +
                " bytes for a preferences file");
      return;
    case Outcome::unreadable:
      if (read.errorNumber == EACCES || read.errorNumber == EPERM) {
        // Nothing says the file is damaged: keep it where it is and do not write over it.
        keepDamagedFile_ = true;
        Log::Error("Preferences: " + file_.string() + " cannot be read (" + read.reason +
                   "); starting with default preferences, and progress of this run will not be saved. Fix the "
                   "file's permissions to get your progress back.");
        return;
      }
      MoveAside("it cannot be read (" + read.reason + ")");
      return;
  }
  std::map<std::string, int, std::less<>> loaded;
  if (const auto problem = Parse(text, loaded)) {
    MoveAside(*problem);
    return;
  }
  values_ = std::move(loaded);
}

void Preferences::MoveAside(const std::string& problem) {
  std::filesystem::path aside;
  std::string error;
  if (!MoveDamagedFileAside(file_, aside, error)) {
    keepDamagedFile_ = true;
    Log::Error("Preferences: " + file_.string() + " is damaged: " + problem + ". " + error +
               ", so default preferences are used and will not be saved over it; move it away by hand.");
    return;
  }
  Log::Error("Preferences: " + file_.string() + " is damaged: " + problem + ". Kept it as " + aside.string() +
             " and started with default preferences; restore that file by hand to get them back.");
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
  const auto it = Visible().find(key);
  return it == Visible().end() ? defaultValue : it->second;
}

bool Preferences::HasKey(std::string_view key) const { return Visible().find(key) != Visible().end(); }

int Preferences::Count() const { return static_cast<int>(Visible().size()); }

void Preferences::HoldChanges() {
  if (!held_) held_ = values_;
}

void Preferences::ReleaseHeldChanges() { held_.reset(); }

void Preferences::SetInt(std::string_view key, int value) {
  if (!IsWritableKey(key)) {
    Log::Error("Preferences: refused to store the key \"" + Printable(Shortened(std::string(key))) +
               "\": keys must be valid UTF-8 text.");
    return;
  }
  if (held_) {
    held_->insert_or_assign(std::string(key), value);
    return;
  }
  {
    std::lock_guard lock(valuesMutex_);
    values_.insert_or_assign(std::string(key), value);
  }
  Changed();
}

void Preferences::DeleteKey(std::string_view key) {
  if (held_) {
    if (const auto found = held_->find(key); found != held_->end()) held_->erase(found);
    return;
  }
  const auto it = values_.find(key);
  if (it == values_.end()) return;
  {
    std::lock_guard lock(valuesMutex_);
    values_.erase(it);
  }
  Changed();
}

void Preferences::DeleteAll() {
  if (held_) {
    held_->clear();
    return;
  }
  {
    std::lock_guard lock(valuesMutex_);
    values_.clear();
  }
  Changed();
}

void Preferences::BeginSandbox() {
  if (sandboxKept_) return;
  std::lock_guard lock(valuesMutex_);
  sandboxKept_ = std::make_unique<Values>(values_);
}

void Preferences::EndSandbox() {
  if (!sandboxKept_) return;
  {
    std::lock_guard lock(valuesMutex_);
    values_ = std::move(*sandboxKept_);
    sandboxKept_.reset();
  }
  // Every save in the sandbox wrote these values: the file already holds them.
}

void Preferences::SaveSoon() {
  if (!writer_ && !held_) Save();
}

void Preferences::Flush() {
  if (held_) return;
  if (writer_) {
    ReportBackgroundFailures();
    writer_->Flush();
  } else {
    Save();
  }
}

bool Preferences::WriteValues(const Values& values, std::string& error) const {
  const Json document(values);
  if (!WriteFileAtomically(file_, document.dump(2) + "\n", error)) return false;
  if (writtenHook_) writtenHook_();
  return true;
}

bool Preferences::Save() {
  // The opening said, once, that this file is never written over; a message per save would repeat it.
  if (keepDamagedFile_ || writeNothing_) return false;
  if (writer_) {
    const bool written = writer_->FlushAndWait();
    ReportBackgroundFailures();
    return written;
  }
  if (held_) return true;  // the kept values were saved when they were made
  std::string error;
  if (!WriteValues(sandboxKept_ ? *sandboxKept_ : values_, error)) {
    Log::Error("Preferences: saving " + file_.string() + " failed: " + error +
               ". The previous file is unchanged; check the folder's permissions and free space.");
    return false;
  }
  return true;
}

}  // namespace engine
