// The player's persistent preferences: 32-bit integers under arbitrary string keys, kept in one
// human-readable JSON file (an object of key -> integer, keys sorted).
//
// Writes change memory only; Save() puts them on disk and waits for it. A crash loses unsaved
// writes, never the file: a save writes a temporary file beside the target, flushes it to disk and
// renames it over the target, so the file on disk is always one complete version.
//
// The game runs with background saving (StartBackgroundSaving): from then on every change is handed
// to a writer thread that coalesces changes and has them on disk within kBackgroundSaveDelay, and
// Flush() asks it to write at once. The thread that makes the changes never waits for the disk
// (only Save() and StopBackgroundSaving() wait, for a clean quit). A kill then costs at most the
// changes of that last delay, never a torn file or one older than the last save. A background
// save that fails is retried after the delay and reported on Log::Error by the next call made
// from the owning thread.
//
// Opening: a missing file is a first run (no message). A damaged file (not JSON, not an object,
// a value that is not a 32-bit integer, larger than kMaxFileBytes, a read error) is reported once
// on Log::Error, renamed aside to "<file>.corrupt-YYYYMMDD-HHMMSS" (never overwritten, never
// deleted) and the store starts empty. A file we may not read (permission denied) is reported and
// left in place; the store starts empty and never saves over it (Save returns false; the opening
// message already said so, once).
// Saving through a symbolic link writes the link's target; the file keeps its permission bits.
// One owning thread (the main thread) calls every method; only the writer runs beside it.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class BackgroundWriter;

class Preferences {
 public:
  // Loads `file` if it exists. Nothing is written until Save().
  explicit Preferences(std::filesystem::path file);
  ~Preferences();  // stops background saving (writing what is pending first)

  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  // How long a change may wait for the writer, so a burst of changes becomes one write.
  static constexpr std::chrono::milliseconds kBackgroundSaveDelay{500};

  int GetInt(std::string_view key, int defaultValue = 0) const;
  bool HasKey(std::string_view key) const;
  // Keys must be valid UTF-8 (the file is JSON); any other key is refused with an error.
  void SetInt(std::string_view key, int value);
  void DeleteKey(std::string_view key);
  // Forgets every key in memory; the file changes at the next Save().
  void DeleteAll();

  // Writes every key to the file atomically, creating its folder if needed, and waits until it is
  // on disk. On failure the old file is untouched, the error is logged (what failed, the file, the
  // reason) and false returned. With background saving the writer does the write.
  bool Save();
  // For callers that must not lose a change: on disk within kBackgroundSaveDelay without waiting
  // when background saving runs (every change already is); without it, saved here at once.
  void SaveSoon();
  // Has the changes written at once (level end, pause): by the writer without waiting when
  // background saving runs; without it, saved here.
  void Flush();

  // Starts the writer thread (see the top of this file); `delay` is for tests that must tell a
  // flush from the coalesced save. Stopping writes what is pending and waits.
  void StartBackgroundSaving(std::chrono::milliseconds delay = kBackgroundSaveDelay);
  void StopBackgroundSaving();
  bool SavesInBackground() const { return writer_ != nullptr; }
  // Another game holds this profile (ProfileLock): from now on nothing is written, so that game's
  // saves are not overwritten; changes stay in memory and Save() returns false without a message
  // (the one who called this says why, once). Call before StartBackgroundSaving.
  void WriteNothing() { writeNothing_ = true; }
  bool WritesNothing() const { return writeNothing_ || keepDamagedFile_; }
  // Runs after every successful write of the file, on the thread that wrote it (the writer's, with
  // background saving): a backend whose files live in memory copies them to lasting storage then.
  // Set it before saving starts.
  void SetWrittenHook(std::function<void()> hook) { writtenHook_ = std::move(hook); }

  // A stretch of play whose changes are thrown away (a watched replay): from BeginSandbox on,
  // changes live in memory only and every save writes the values as they were at BeginSandbox;
  // EndSandbox puts those values back. A crash or a quit in between leaves the file as it was.
  void BeginSandbox();
  void EndSandbox();
  bool InSandbox() const { return sandboxKept_ != nullptr; }

  // Preferences are a few hundred keys; a file this large is not one the game wrote.
  static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;

  // A trial the player makes without keeping it (a practice run): from Hold on, every change goes
  // to a copy in memory that reads see, while the kept values, and so the file, stay exactly as
  // they were (a background save still under way writes the kept values). Release forgets the
  // copy: the store reads as before the Hold. In between, Flush and SaveSoon write nothing, and
  // Save writes only kept changes from before the Hold that the background writer still had
  // pending (none without background saving, where every change was saved as it was made).
  void HoldChanges();
  void ReleaseHeldChanges();
  bool HoldsChanges() const { return held_.has_value(); }

  const std::filesystem::path& File() const { return file_; }
  int Count() const;

 private:
  using Values = std::map<std::string, int, std::less<>>;

  void Load();
  const Values& Visible() const { return held_ ? *held_ : values_; }
  void MoveAside(const std::string& problem);
  // Writes `values` to the file; on failure puts the reason in `error`.
  bool WriteValues(const Values& values, std::string& error) const;
  void Changed();
  // `closing`: the last failure was the final save (StopBackgroundSaving), so nothing retries it. A
  // run of failures is reported once, and its first report says what a failure at closing costs.
  void ReportBackgroundFailures(bool closing = false);

  std::filesystem::path file_;
  // Written by the owning thread under valuesMutex_; the writer copies them under it. The owning
  // thread reads without it (it is the only one that changes them).
  Values values_;
  std::optional<Values> held_;  // owning thread only: the writer never sees it
  mutable std::mutex valuesMutex_;
  std::unique_ptr<BackgroundWriter> writer_;
  // Set when a damaged file could not be moved aside: saving would destroy it, so Save refuses.
  bool keepDamagedFile_ = false;
  bool writeNothing_ = false;
  std::function<void()> writtenHook_;
  // The values saves write while a sandbox is open (guarded by valuesMutex_ like values_).
  std::unique_ptr<Values> sandboxKept_;
};

}  // namespace engine
