// Whole-file reading and crash-safe whole-file writing, with errors as readable text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Reads every byte of `file` into `contents`. On failure returns false and puts the reason
// (from the operating system) in `error`, and its errno in `errorNumber` when given.
bool ReadWholeFile(const std::filesystem::path& file, std::string& contents, std::string& error,
                   int* errorNumber = nullptr);

// What a guarded read of a file found. Each reader words and handles the failures its own way.
struct GuardedRead {
  enum class Outcome {
    read,           // `contents` holds the whole file
    missing,        // nothing at that path
    statusUnknown,  // what lies at the path cannot be learnt (`reason`)
    notRegular,     // a folder, a device...
    tooLarge,       // `size` bytes, over the reader's limit
    unreadable,     // opening or reading failed (`reason`, `errorNumber`)
  };
  Outcome outcome = Outcome::read;
  std::uintmax_t size = 0;
  std::string reason;
  int errorNumber = 0;

  bool Read() const { return outcome == Outcome::read; }
};

// Reads `file` whole when it is a regular file of at most `maxBytes`: the one guard every reader
// of outside files uses before it parses.
GuardedRead ReadGuardedFile(const std::filesystem::path& file, std::uintmax_t maxBytes, std::string& contents);

// Writes every byte to the descriptor, through short writes and interruptions; false (errno set)
// when a write fails, with part of the bytes possibly written.
bool WriteAllBytes(int fd, std::string_view bytes);

// Replaces `file` with `contents` so that, whatever happens (crash, SIGKILL, power loss), the file
// holds either its old contents or the new ones, never a mix: the bytes go to a temporary file in
// the same folder ("<name>.tmp-PID-XXXXXX"), are flushed to disk, and the temporary file is renamed over
// the target. The folder is created if missing. On failure the target is untouched, the temporary
// file removed, and the reason put in `error`.
// A `file` that is a symbolic link is not replaced: its target is (the link keeps working), and a
// file that exists keeps its permission bits. A new file is readable by its owner only, or, for
// files meant to be shared (charts, songs), gets the mode any newly made file gets (0666 less the
// umask).
enum class NewFileAccess { ownerOnly, likeAnyNewFile };
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view contents, std::string& error,
                         NewFileAccess access = NewFileAccess::ownerOnly);

// Keeps a damaged `file` for its owner to restore by hand before it is replaced: renames it to
// "<file>.corrupt-YYYYMMDD-HHMMSS" (with "-2", "-3", ... added when that name is taken, so an earlier
// one is never written over). False when it cannot be renamed, with `error` saying "It could not
// be moved aside to NAME (reason)"; the file is then where it was.
bool MoveDamagedFileAside(const std::filesystem::path& file, std::filesystem::path& aside, std::string& error);

// Where WriteFileAtomically puts `file`'s bytes: the end of its chain of symbolic links, or the
// file itself. Its temporary files sit beside that.
std::filesystem::path WrittenPath(std::filesystem::path file);

// The name prefix of WriteFileAtomically's temporary files for `file`: "<name>.tmp-".
std::string TemporaryNamePrefix(const std::filesystem::path& file);

// Whether `name`, one of WriteFileAtomically's temporary files for `file`, may belong to a save
// still under way: its name carries the pid of a process that is alive.
bool TemporaryFileMayBeInUse(const std::filesystem::path& file, const std::string& name);

}  // namespace engine
