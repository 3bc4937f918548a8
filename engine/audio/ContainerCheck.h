// Checks of an audio file's container made before the decoder sees it: a file cut short is an
// error (a decoder would quietly play a shorter song), lengths in headers are weighed against the
// bytes that are there, and only the codecs the game means to read get through.
#pragma once

#include <cstdint>
#include <string>

#include "engine/audio/ByteSource.h"

namespace engine {

// The most frames a byte of any compressed format can stand for (silence in Opus or Vorbis packs
// a few thousand frames into a byte); a header that claims more is lying.
inline constexpr int64_t kMaxFramesPerByte = 8192;

enum class ContainerKind { Wav, Ogg, Other };
enum class ContainerCodec { Vorbis, Opus, Other };  // what the first Ogg packet announces

struct ContainerReport {
  ContainerKind kind = ContainerKind::Other;
  ContainerCodec codec = ContainerCodec::Other;
  std::string problem;  // empty when the container is sound; otherwise "truncated: ...", "malformed: ..."
};

// `walkEveryPage`: an Ogg stream is checked page by page (damage in the middle is found); without
// it only the first and the last page are read, which costs the same for any length of song.
ContainerReport CheckContainer(const ByteSource& bytes, bool walkEveryPage);

}  // namespace engine
