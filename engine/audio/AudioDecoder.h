// Turns audio files into clips through libsndfile (SoundFile.h): WAV of every common depth, FLAC,
// Ogg Vorbis, Ogg Opus, MP3. The format is recognised from the file's bytes, not from its name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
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

// Reads and decodes a whole file. The clip's name is the file's stem ("music" for ".../music.ogg").
// A file that ends before the length its headers promise is refused as truncated.
AudioLoadResult LoadAudioClip(const std::filesystem::path& path);

// What a file holds, as its checked headers say.
struct AudioFileInfo {
  int channels = 0;
  int frequency = 0;
  int frames = 0;
  std::string format;  // "Ogg Vorbis", "WAV 24-bit PCM", ...
};

// Decodes a whole file a block at a time (for tools that write what they decode as they go):
// `started` gets the file's figures first, then `block` every run of interleaved frames. False
// with `error` naming the file when it cannot be read, is damaged or ends early (truncated).
bool DecodeFileInBlocks(const std::filesystem::path& path, const std::function<void(const AudioFileInfo&)>& started,
                        const std::function<void(std::span<const float>)>& block, std::string& error);

// Checks a file's headers and both ends (the same cost for any length) and gives a streamed clip:
// nothing is decoded until a source plays it.
AudioLoadResult OpenStreamedClip(const std::filesystem::path& path);

// A sample as 16-bit PCM: scaled by 32768, rounded to nearest (even) and clipped, as the reference
// decoders (oggdec, opusdec, mpg123) convert their float output.
int16_t ToPcm16(float sample);

// Writes a clip (decoded) as a 16-bit PCM WAV file; false with `error` set on failure.
bool WriteWav16(const AudioClip& clip, const std::filesystem::path& path, std::string& error);

}  // namespace engine
