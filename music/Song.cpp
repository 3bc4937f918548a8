/*
 * Finds events by binary search and tracks by a linear scan over their ids. The searches need a
 * track's events sorted by start, which EventTrack does not check itself; the song loader does so
 * before it builds one.
 */
#include "music/Song.h"

#include <algorithm>
#include <stdexcept>

namespace music {

size_t EventTrack::FirstAtOrAfter(int sample) const {
  // With starts 100, 200 and 300, sample 200 gives index 1 here and index 2 from FirstAfter;
  // sample 301 gives 3, the count, from both.
  auto it = std::lower_bound(events_.begin(), events_.end(), sample,
                             [](const Event& e, int s) { return e.startSample < s; });
  return static_cast<size_t>(it - events_.begin());
}

size_t EventTrack::FirstAfter(int sample) const {
  auto it = std::upper_bound(events_.begin(), events_.end(), sample,
                             [](int s, const Event& e) { return s < e.startSample; });
  return static_cast<size_t>(it - events_.begin());
}

Song::Song(std::string title, std::string source, engine::ClipHandle audio, TempoMap tempo, std::vector<EventTrack> tracks)
    : title_(std::move(title)), source_(std::move(source)), audio_(std::move(audio)), tempo_(std::move(tempo)), tracks_(std::move(tracks)) {}

const EventTrack* Song::FindTrack(std::string_view id) const {
  for (auto& t : tracks_)
    if (t.Id() == id) return &t;
  return nullptr;
}

const EventTrack& Song::Track(std::string_view id) const {
  if (const EventTrack* t = FindTrack(id)) return *t;
  std::string known;
  // Lists the ids quoted and comma-separated, so a misspelled one can be compared with them.
  for (auto& t : tracks_) known += (known.empty() ? "\"" : ", \"") + t.Id() + "\"";
  throw std::out_of_range(source_ + ": song \"" + title_ + "\" has no event track \"" + std::string(id) +
                          "\"; its tracks are " + (known.empty() ? std::string("none") : known) +
                          " (fix the stage's event id or the chart)");
}

}  // namespace music
