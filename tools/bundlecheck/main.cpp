// bundlecheck: writes the TavrelInfoHolder asset from the services bridge's witness file, so that
// the integration report the game logs on start describes the build it runs in. Run by the build.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/cli/CommandLine.h"
#include "engine/core/Log.h"
#include "game/services/TavrelFileManager.h"
#include "game/services/TavrelInfoHolder.h"

namespace {

constexpr const char* kDescription =
    "Reads the witness FILE (one path per line feed, relative to DIR), checks which of the\n"
    "listed files exist and writes the TavrelInfoHolder asset to --out as JSON:\n"
    "  isFullyIntegrate  true when every entry was found\n"
    "  ratio             percent of entries found\n"
    "  missing_files     the entries not found, as written\n"
    "The output is rewritten only when its content changes.";

// Filled by the parser through the references AddOptions registers, so it has to outlive the Parse
// call.
struct Options {
  std::filesystem::path witness;
  std::filesystem::path dataFolder;
  std::filesystem::path out;
  bool verbose = false;
};

void AddOptions(CLI::App& app, Options& options) {
  app.add_option("--witness", options.witness, "the witness file")->required();
  app.add_option("--data-folder", options.dataFolder, "the folder the witness's entries are relative to")->required();
  app.add_option("--out", options.out, "the asset to write")->required();
  app.add_flag("--verbose", options.verbose, "print the per-entry \"found.\" / \"not found\" lines");
}

// A file that cannot be opened reads as an empty string. The caller's text always ends in a line
// feed, so an absent asset differs from it and gets written. Binary mode keeps the comparison byte
// for byte.
std::string ReadIfExists(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Temporary file then rename: a reader never sees half an asset.
bool WriteAtomically(const std::filesystem::path& file, const std::string& text) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) {
    std::fprintf(stderr, "bundlecheck: cannot create folder %s: %s\n", file.parent_path().c_str(),
                 error.message().c_str());
    return false;
  }
  // The temporary sits beside the target, asset.json.tmp for asset.json, because a rename can
  // replace a file in one step only within one file system.
  const std::filesystem::path temporary = file.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // Buffered text may fail only when it reaches the disk, so it is pushed out before the
    // stream's state is checked. The surrounding block then closes the file ahead of the rename.
    out.flush();
    if (!out) {
      std::fprintf(stderr, "bundlecheck: cannot write %s; check the build folder's space and permissions\n",
                   temporary.c_str());
      return false;
    }
  }
  std::filesystem::rename(temporary, file, error);
  if (error) {
    std::fprintf(stderr, "bundlecheck: cannot rename %s to %s: %s\n", temporary.c_str(), file.c_str(),
                 error.message().c_str());
    return false;
  }
  return true;
}

}  // namespace

// Parses the options, has the bundle list read into the holder, turns that into JSON and writes it
// if it changed. Exit code 1 means the list could not be read or the asset not written; missing
// entries alone still end in 0, so they warn without stopping a build.
int main(int argc, char** argv) {
  Options options;
  engine::cli::CommandLine cli("bundlecheck", kDescription);
  AddOptions(cli.App(), options);
  // A value here means the run ends now, with that value as the exit code.
  if (auto stop = cli.Parse(argc, argv)) return *stop;

  // The per-entry lines are the routine's own log; a build only wants them when asked.
  if (options.verbose) engine::Log::SetTerminalLevel(engine::LogChannel::Info);
  const int sink = engine::Log::AddSink([](engine::LogChannel, std::string_view) {}, options.verbose);

  Tavrel::TavrelInfoHolder holder;
  try {
    Tavrel::TavrelFileManager::ReadBundleFileList(options.witness, options.dataFolder, holder.ratio,
                                                  holder.missing_files);
  } catch (const std::exception& failure) {
    // The sink is removed on this path too, before the early return. Nothing has been written yet,
    // so an earlier asset stays as it was.
    engine::Log::RemoveSink(sink);
    std::fprintf(stderr, "bundlecheck: %s; the witness file lists the bridge's own files, restore it\n",
                 failure.what());
    return 1;
  }
  engine::Log::RemoveSink(sink);
  // Fully integrated means nothing is missing (an empty entry counts as missing too).
  holder.isFullyIntegrate = holder.missing_files.empty();

  const std::string text = holder.ToJson().dump(2) + "\n";
  // The comparison runs first, and equal text skips the write. The asset then keeps its
  // modification time, and build steps that go by it do not run again.
  if (ReadIfExists(options.out) != text && !WriteAtomically(options.out, text)) return 1;

  if (holder.isFullyIntegrate) {
    std::printf("bundlecheck: services bridge fully integrated (100%%)\n");
  } else {
    // Seven significant digits suit a fractional percentage: 66.6666667 prints as 66.66667 and 50
    // as plain 50.
    std::fprintf(stderr, "bundlecheck: warning: services bridge NOT fully integrated (%.7g%%); missing:\n",
                 static_cast<double>(holder.ratio));
    // The quotes make an empty entry visible as "" where it would otherwise be a blank line.
    for (const auto& entry : holder.missing_files) std::fprintf(stderr, "  \"%s\"\n", entry.c_str());
  }
  return 0;
}
