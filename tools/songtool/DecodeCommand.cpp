// songtool decode IN OUT.wav: writes what the game plays from IN, as 16-bit PCM at the file's own
// rate and channels. The output appears only when the whole file decoded: a damaged or cut-off
// input leaves nothing behind but the message.
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/Wav16Writer.h"
#include "tools/songtool/Commands.h"

namespace songtool {
namespace {

struct DecodeArgs {
  std::string in;
  std::string out;
  bool quiet = false;
};

// What is wrong with OUT before anything is decoded: a folder, a name that is not .wav (decode
// writes WAV whatever the name says), or the input itself (it would be replaced by its 16-bit copy).
std::string BadOutput(const DecodeArgs& args) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::is_directory(args.out, ec)) return args.out + " is a folder; give the WAV file to write, e.g. " + (fs::path(args.out) / "music.wav").string();
  if (fs::equivalent(args.in, args.out, ec)) return args.out + " is the input file itself; write the WAV elsewhere";
  std::string extension = fs::path(args.out).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension != ".wav") return args.out + ": OUT must be a .wav file (decode writes 16-bit PCM WAV)";
  return {};
}

int RunDecode(const DecodeArgs& args) {
  namespace fs = std::filesystem;
  if (const std::string bad = BadOutput(args); !bad.empty()) {
    std::fprintf(stderr, "songtool decode: %s\n", bad.c_str());
    return 2;
  }
  const fs::path out(args.out);
  const fs::path partial = out.string() + ".partial";
  engine::Wav16Writer writer;
  engine::AudioFileInfo info;
  std::string error;
  bool writing = true;
  const auto begin = std::chrono::steady_clock::now();
  auto started = [&](const engine::AudioFileInfo& i) {
    info = i;
    writing = writer.Open(partial, i.channels, i.frequency, error);
  };
  int64_t frames = 0;
  auto block = [&](std::span<const float> samples) {
    frames += static_cast<int64_t>(samples.size()) / info.channels;
    if (writing) writing = writer.Write(samples, error);
  };
  const bool decoded = engine::DecodeFileInBlocks(args.in, started, block, error);
  const bool written = decoded && writing && writer.Close(error);
  std::error_code ec;
  if (!written) {
    writer.Close(error);
    fs::remove(partial, ec);
    std::fprintf(stderr, "songtool decode: %s\n", error.c_str());
    return 1;
  }
  fs::rename(partial, out, ec);
  if (ec) {
    fs::remove(partial, ec);
    std::fprintf(stderr, "songtool decode: %s: cannot write (%s)\n", args.out.c_str(), ec.message().c_str());
    return 1;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  if (!args.quiet) {
    const double audio = static_cast<double>(frames) / info.frequency;
    std::printf("%s: %s, %d Hz, %d channel%s, %lld frames (%.2f s) -> %s in %.3f s (%.0fx real time)\n", args.in.c_str(),
                info.format.c_str(), info.frequency, info.channels, info.channels == 1 ? "" : "s",
                static_cast<long long>(frames), audio,
                args.out.c_str(), seconds, seconds > 0 ? audio / seconds : 0.0);
  }
  return 0;
}

}  // namespace

void AddDecodeCommand(CLI::App& app, int& exitCode) {
  auto args = std::make_shared<DecodeArgs>();
  CLI::App* decode = app.add_subcommand(
      "decode", "Write what the game plays from an audio file (WAV, FLAC, Ogg Vorbis, Opus, MP3) as 16-bit PCM WAV");
  decode->add_option("IN", args->in, "audio file to decode")->required()->check(CLI::ExistingFile);
  decode->add_option("OUT", args->out, "WAV file to write (replaced when it exists)")->required();
  decode->add_flag("-q,--quiet", args->quiet, "print nothing on success");
  decode->callback([args, &exitCode] { exitCode = RunDecode(*args); });
}

}  // namespace songtool
