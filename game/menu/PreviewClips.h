// Decodes the preview panel's music away from the frame: the first ask for a song's clip starts
// its decoding on a worker thread and returns nothing; a later ask returns the clip once it is
// ready. The two most recently asked clips stay decoded, so flipping between two songs is instant.
#pragma once

#include <future>
#include <string>
#include <vector>

#include "engine/audio/AudioDecoder.h"
#include "engine/core/World.h"

namespace Orvane::Velmora {

class PreviewClips : public engine::WorldService {
 public:
  explicit PreviewClips(engine::World&) {}
  ~PreviewClips() override;

  // The clip of a song's music (its catalogue entry's AudioClip, which names it, and AudioFile,
  // its file on disk; an empty file is music found in no asset folder), or null while it is
  // decoded (or when it cannot be: the reason is logged once).
  engine::ClipHandle Get(const std::string& music, const std::string& file);
  // Blocks until the clip has been decoded (tests and tools that need a ready clip).
  engine::ClipHandle Wait(const std::string& music, const std::string& file);

 private:
  struct Entry {
    std::string music;
    std::string file;
    std::shared_future<engine::AudioLoadResult> decoding;
    bool reported = false;
  };
  Entry& Find(const std::string& music, const std::string& file);
  engine::ClipHandle Take(Entry& entry);

  std::vector<Entry> entries_;  // most recent last
};

}  // namespace Orvane::Velmora
