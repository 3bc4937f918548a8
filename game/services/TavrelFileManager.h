// Works out how much of the bridge made it into a build, from the witness file that lists the
// bridge's own files. Used by the build step that writes the TavrelInfoHolder asset; the running
// game only reads that asset.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Tavrel {

class TavrelFileManager {
 public:
  // Entries of the witness file are separated by line feeds only: every piece between them is an
  // entry (an empty one too, and a carriage return stays part of its entry). Each entry names a
  // file relative to dataFolder. Logs "<entry> found." or "<entry> not found" per entry, in order.
  // ratio = found / entries * 100 (single precision); missing_file = the entries not found, as written.
  // Throws std::runtime_error (naming the file and the reason) when the witness file cannot be
  // read; ratio and missing_file are then left untouched.
  static void ReadBundleFileList(const std::filesystem::path& witnessFile, const std::filesystem::path& dataFolder,
                                 float& ratio, std::vector<std::string>& missing_file);
};

}  // namespace Tavrel
