// Names from the file system and from charts as bytes: a song folder named with the input, a
// chart titled with it and naming audio by it. The scan reports the folder in one line, the
// registry and the chart are written without an exception, and both read back.
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "engine/core/Printable.h"
#include "engine/storage/FileIo.h"
#include "game/songs/SongRegistry.h"
#include "game/songs/UserSongs.h"
#include "music/ChartWriter.h"
#include "music/SongLoader.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;

// The input as one file name: a name holds any byte but '/' and NUL, at most 255 of them.
std::string FolderName(std::string_view bytes) {
  std::string name;
  for (const char c : bytes)
    if (c != '/' && c != '\0' && name.size() < 255) name += c;
  if (name.empty() || name == "." || name == ".." || name.front() == '.') name = "n" + name;
  return name.substr(0, 255);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (fuzz::CheckLogMessages(), true);
  (void)ready;
  using namespace Orvane::Velmora;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string name = FolderName(bytes);
  const fs::path songs = fuzz::Scratch() / "Songs";
  const fs::path folder = songs / name;
  fs::create_directories(folder);

  // A chart titled with the input that names audio called by it: written, then read (the audio is
  // not there, so it is refused in one line, or read when the name resolves to the chart itself).
  music::ChartText chart;
  chart.title = std::string(bytes);
  chart.audioFile = name + ".ogg";
  std::string error;
  if (!engine::WriteFileAtomically(folder / "made.json", music::ChartJson(chart), error)) std::abort();
  const music::SongLoadResult loaded = music::LoadSong(folder / "made.json", {.decodeAudio = false});
  if (!loaded) fuzz::ExpectOneLine(loaded.error);
  fs::remove(folder / "made.json");

  // The folder in a scan: it has no audio, so it is one problem naming it.
  UserSongOptions options;
  options.folders = {songs};
  options.dataFolder = fuzz::Scratch() / "data";
  options.rules.chipsOnScreen = 8;
  const UserSongScan scan = ScanUserSongs(options);
  if (scan.problems.size() != 1) std::abort();
  fuzz::ExpectOneLine(engine::PrintableLine(scan.problems[0]));

  // A song of that folder and title in the registry, written and found again at the next start.
  const std::vector<FoundSong> found = {{std::string(bytes), folder}, {"Other", songs / "other"}};
  const SongPlacement first = PlaceSongs({}, found, {"A"});
  const fs::path file = SongRegistry::FileIn(options.dataFolder);
  if (!first.registry.Write(file, error)) std::abort();
  std::string problem;
  const SongRegistry read = SongRegistry::Read(file, problem);
  if (!problem.empty()) std::abort();
  for (const RegistryEntry& e : read.entries) fuzz::ExpectOneLine(e.folder + e.title + e.chartTitle);
  const SongPlacement again = PlaceSongs(read, found, {"A"});
  if (again.ids != first.ids || !again.moves.empty()) std::abort();
  fuzz::ResetScratch();
  return 0;
}
