// Turns audio files into clips: RIFF WAVE (PCM 16-bit, IEEE float 32-bit) and Ogg Vorbis.
// The format is recognised from the file's first bytes, not from its name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

// Either a clip or a message that names the file and says what is wrong with it
// ("truncated", "malformed", "unsupported ...") and what to do.
struct AudioLoadResult {
  ClipHandle clip;
  std::string error;
  explicit operator bool() const { return clip != nullptr; }
};

// Decodes bytes already in memory; `name` is used for the clip and in messages (usually the path).
AudioLoadResult DecodeAudio(std::span<const uint8_t> bytes, std::string_view name);

// Reads and decodes a file. The clip's name is the file's stem ("music" for ".../music.ogg").
AudioLoadResult LoadAudioClip(const std::filesystem::path& path);

// Writes a clip as a 16-bit PCM WAV file (tools and tests); false with `error` set on failure.
bool WriteWav16(const AudioClip& clip, const std::filesystem::path& path, std::string& error);

}  // namespace engine
