// What the audio targets share: the bytes are opened as the game opens a song (the whole-file
// decode the checker uses, and the streamed open with a seek to the last frame and back), when
// the container check routes them to the target's decoder.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/audio/ContainerCheck.h"

namespace fuzz {

using Route = bool (*)(const engine::ContainerReport& report);

void DecodeAsTheGameDoes(const uint8_t* data, size_t size, Route route);

}  // namespace fuzz
