/*
 * Opens fuzzed bytes in the two ways the game reads a song, a whole decode and a stream, and
 * requires every error text to be a single clean line. Input that the caller's route turns down
 * after the container check is dropped first.
 */
#include "tests/fuzz/AudioFuzz.h"

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/ByteSource.h"
#include "engine/audio/SoundFile.h"
#include "tests/fuzz/FuzzSupport.h"

namespace fuzz {

void DecodeAsTheGameDoes(const uint8_t* data, size_t size, Route route) {
  // The static runs the log check's set-up once, on the first input.
  static const bool ready = (CheckLogMessages(), true);
  (void)ready;
  const std::span<const uint8_t> span(data, size);
  auto bytes = std::make_shared<engine::MemoryBytes>(span);
  if (!route(engine::CheckContainer(*bytes, false))) return;

  const engine::AudioLoadResult whole = engine::DecodeAudio(span, "Songs/fuzz/music");
  if (!whole) ExpectOneLine(whole.error);

  std::string error;
  const auto streamed = engine::SoundFile::Open(bytes, {.checkEveryPage = false}, error);
  if (!streamed) {
    ExpectOneLine(error);
    return;
  }
  // As a level does: the end first (the length check), then play from the start for a while.
  std::vector<float> block(4096 * static_cast<size_t>(std::max(streamed->Channels(), 1)));
  // Comes to 4096 frames; counting zero channels as one avoids a division by zero.
  const int64_t frames = static_cast<int64_t>(block.size()) / std::max(streamed->Channels(), 1);
  if (streamed->FrameCount() > 0 && streamed->Seek(streamed->FrameCount() - 1)) (void)streamed->Read(block.data(), frames);
  if (!streamed->Seek(0)) return;
  // At most 16 blocks, 65536 frames, so a long stream cannot hold up the run.
  for (int i = 0; i < 16 && streamed->Read(block.data(), frames) > 0; ++i) {
  }
  if (!streamed->Error().empty()) ExpectOneLine(streamed->Error());
}

}  // namespace fuzz
