// bundlecheck: writes the TavrelInfoHolder asset from the services bridge's witness file, so that
// the integration report the game logs on start describes the build it runs in. Run by the build.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "game/services/TavrelFileManager.h"
#include "game/services/TavrelInfoHolder.h"

namespace {

constexpr const char* kUsage =
    "usage: bundlecheck --witness FILE --data-folder DIR --out FILE [--verbose]\n"
    "\n"
    "Reads the witness FILE (one path per line feed, relative to DIR), checks which of the\n"
    "listed files exist and writes the TavrelInfoHolder asset to --out as JSON:\n"
    "  isFullyIntegrate  true when every entry was found\n"
    "  ratio             percent of entries found\n"
    "  missing_files     the entries not found, as written\n"
    "The output is rewritten only when its content changes.\n"
    "  --verbose  print the per-entry \"found.\" / \"not found\" lines\n"
    "  --help     show this text\n";

// An empty path means the option was not given; Parse accepts no run with one left empty.
struct Options {
  std::filesystem::path witness;
  std::filesystem::path dataFolder;
  std::filesystem::path out;
  bool verbose = false;
};

// Returns false after printing the reason. Arguments are read from left to right and --help ends
// the reading at once, so it works without the required options, but an unknown argument before it
// still fails.
bool Parse(int argc, char** argv, Options& options, bool& help) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Moves the loop's own index past the value, so the loop does not read it as an option. With
    // "--out a.json" at positions 1 and 2, reading resumes at 3.
    auto value = [&](std::filesystem::path& target) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "bundlecheck: %s needs a value; see --help\n", arg.c_str());
        return false;
      }
      target = argv[++i];
      return true;
    };
    if (arg == "--help" || arg == "-h") {
      help = true;
      return true;
    } else if (arg == "--verbose") {
      options.verbose = true;
    } else if (arg == "--witness") {
      if (!value(options.witness)) return false;
    } else if (arg == "--data-folder") {
      if (!value(options.dataFolder)) return false;
    } else if (arg == "--out") {
      if (!value(options.out)) return false;
    } else {
      std::fprintf(stderr, "bundlecheck: unknown argument \"%s\"; see --help\n", arg.c_str());
      return false;
    }
  }
  if (options.witness.empty() || options.dataFolder.empty() || options.out.empty()) {
    std::fprintf(stderr, "bundlecheck: --witness, --data-folder and --out are all required; see --help\n");
    return false;
  }
  return true;
}

// A missing file and an empty one both give an empty string. That is enough for the comparison in
// main, whose text ends with a line feed and so is never empty.
std::string ReadIfExists(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Temporary file then rename: a reader never sees half an asset.
bool WriteAtomically(const std::filesystem::path& file, const std::string& text) {
  std::error_code error;
  // A folder that already exists is not an error here.
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) {
    std::fprintf(stderr, "bundlecheck: cannot create folder %s: %s\n", file.parent_path().c_str(),
                 error.message().c_str());
    return false;
  }
  // The temporary file lies beside the target, because a rename is atomic only within one file
  // system.
  const std::filesystem::path temporary = file.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // Pushes the buffered text out before the check. A full disk may show only at this point, and
    // the destructor would drop the error silently.
    out.flush();
    if (!out) {
      std::fprintf(stderr, "bundlecheck: cannot write %s; check the build folder's space and permissions\n",
                   temporary.c_str());
      return false;
    }
  }
  // The inner block has closed the stream by now, so the file is complete when it takes the
  // target's name.
  std::filesystem::rename(temporary, file, error);
  if (error) {
    std::fprintf(stderr, "bundlecheck: cannot rename %s to %s: %s\n", temporary.c_str(), file.c_str(),
                 error.message().c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  bool help = false;
  // The exit status tells the cases apart: 2 for a bad command line, 1 for a failed read or write,
  // 0 otherwise.
  if (!Parse(argc, argv, options, help)) return 2;
  if (help) {
    std::fputs(kUsage, stdout);
    return 0;
  }

  // The per-entry lines are the routine's own log; a build only wants them when asked.
  const int sink = engine::Log::AddSink([](engine::LogChannel, std::string_view) {}, options.verbose);

  Tavrel::TavrelInfoHolder holder;
  try {
    // Fills ratio and missing_files in place. When it throws, main returns before anything is
    // written, so an earlier asset stays as it was.
    Tavrel::TavrelFileManager::ReadBundleFileList(options.witness, options.dataFolder, holder.ratio,
                                                  holder.missing_files);
  } catch (const std::exception& failure) {
    // The sink is removed on both paths, here and after the try block.
    engine::Log::RemoveSink(sink);
    std::fprintf(stderr, "bundlecheck: %s; the witness file lists the bridge's own files, restore it\n",
                 failure.what());
    return 1;
  }
  engine::Log::RemoveSink(sink);
  // Fully integrated means nothing is missing (an empty entry counts as missing too).
  holder.isFullyIntegrate = holder.missing_files.empty();

  const std::string text = holder.ToJson().dump(2) + "\n";
  // Comparing first leaves the file's time stamp alone when nothing changed, so build steps that
  // depend on the asset need not run again.
  if (ReadIfExists(options.out) != text && !WriteAtomically(options.out, text)) return 1;

  if (holder.isFullyIntegrate) {
    std::printf("bundlecheck: services bridge fully integrated (100%%)\n");
  } else {
    // An incomplete bridge is only a warning: the asset has been brought up to date with the gaps
    // listed, and the exit status stays 0 so that the build goes on.
    std::fprintf(stderr, "bundlecheck: warning: services bridge NOT fully integrated (%.7g%%); missing:\n",
                 static_cast<double>(holder.ratio));
    // The quotes make an empty entry visible as "".
    for (const auto& entry : holder.missing_files) std::fprintf(stderr, "  \"%s\"\n", entry.c_str());
  }
  return 0;
}
