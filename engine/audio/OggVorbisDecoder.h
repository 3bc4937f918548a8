// Ogg Vorbis to clip, with the container checked first so that a cut-off or damaged file is
// reported as such instead of decoding to a silently shorter clip.
#pragma once

#include <string>

#include "engine/audio/AudioDecoder.h"

namespace engine {

bool LooksLikeOgg(std::span<const uint8_t> bytes);
// `name` goes into messages (usually the path); `clipName` becomes the clip's name.
AudioLoadResult DecodeOggVorbis(std::span<const uint8_t> bytes, std::string_view name, std::string clipName);

}  // namespace engine
