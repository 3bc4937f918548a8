// Decodes an audio file with the engine's decoders and writes its samples as raw 32-bit floats,
// exactly as the game would mix them. Built both natively and with emcc (run under node), so the
// two outputs can be compared byte for byte: the browser must hear the same song as the desktop.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <span>
#include <string>

#include "engine/audio/AudioDecoder.h"

int main(int argc, char** argv) {
  if (argc != 3 || std::strcmp(argv[1], "--help") == 0) {
    std::fprintf(stderr, "usage: pcm_dump AUDIO_FILE OUT.f32\n"
                         "Writes the decoded samples (interleaved, 32-bit float, little-endian) to OUT.f32\n"
                         "and prints one line: channels, frequency, frames, format.\n");
    return 2;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  if (!out) {
    std::fprintf(stderr, "pcm_dump: cannot write %s\n", argv[2]);
    return 1;
  }
  engine::AudioFileInfo info;
  long long samples = 0;
  std::string error;
  const bool ok = engine::DecodeFileInBlocks(
      argv[1], [&](const engine::AudioFileInfo& i) { info = i; },
      [&](std::span<const float> block) {
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size_bytes()));
        samples += static_cast<long long>(block.size());
      },
      error);
  if (!ok) {
    std::fprintf(stderr, "pcm_dump: %s\n", error.c_str());
    return 1;
  }
  out.close();
  if (!out) {
    std::fprintf(stderr, "pcm_dump: writing %s failed\n", argv[2]);
    return 1;
  }
  std::printf("%d channels, %d Hz, %lld frames, %s\n", info.channels, info.frequency,
              info.channels > 0 ? samples / info.channels : 0, info.format.c_str());
  return 0;
}
