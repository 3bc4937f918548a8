// RIFF WAVE to clip: PCM 16-bit and IEEE float 32-bit, any channel count and rate.
#pragma once

#include <string>

#include "engine/audio/AudioDecoder.h"

namespace engine {

bool LooksLikeWav(std::span<const uint8_t> bytes);
// `name` goes into messages (usually the path); `clipName` becomes the clip's name.
AudioLoadResult DecodeWav(std::span<const uint8_t> bytes, std::string_view name, std::string clipName);

}  // namespace engine
