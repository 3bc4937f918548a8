// The player's persistent preferences: 32-bit integers under arbitrary string keys, kept in one
// human-readable JSON file (an object of key -> integer, keys sorted).
//
// Writes change memory only; Save() puts them on disk. The app calls Save() on a clean quit, and
// callers that must not lose a value save right after writing it. A crash loses unsaved writes,
// never the file: Save writes a temporary file beside the target, flushes it to disk and renames
// it over the target, so the file on disk is always one complete version.
//
// Opening: a missing file is a first run (no message). A damaged file (not JSON, not an object,
// a value that is not a 32-bit integer, larger than kMaxFileBytes, a read error) is reported once
// on Log::Error, renamed aside to "<file>.corrupt-YYYYMMDD-HHMMSS" (never overwritten, never
// deleted) and the store starts empty. A file we may not read (permission denied) is reported and
// left in place; the store starts empty and never saves over it (Save returns false; the opening
// message already said so, once).
// Saving through a symbolic link writes the link's target; the file keeps its permission bits.
// Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Preferences {
 public:
  // Loads `file` if it exists. Nothing is written until Save().
  explicit Preferences(std::filesystem::path file);

  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0) const;
  bool HasKey(std::string_view key) const;
  // Keys must be valid UTF-8 (the file is JSON); any other key is refused with an error.
  void SetInt(std::string_view key, int value);
  void DeleteKey(std::string_view key);
  // Forgets every key in memory; the file changes at the next Save().
  void DeleteAll();

  // Writes every key to the file atomically, creating its folder if needed. On failure the old
  // file is untouched, the error is logged (what failed, the file, the reason) and false returned.
  bool Save();

  // Preferences are a few hundred keys; a file this large is not one the game wrote.
  static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;

  const std::filesystem::path& File() const { return file_; }
  int Count() const { return static_cast<int>(values_.size()); }

 private:
  void Load();
  void MoveAside(const std::string& problem);

  std::filesystem::path file_;
  std::map<std::string, int, std::less<>> values_;
  // Set when a damaged file could not be moved aside: saving would destroy it, so Save refuses.
  bool keepDamagedFile_ = false;
};

}  // namespace engine
