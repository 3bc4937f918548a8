// A song as the game uses it: its audio clip, its tempo map and its event tracks by id. Loaded by
// LoadSong (SongLoader.h) from a folder holding a chart and the audio it names.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "music/TempoMap.h"

namespace music {

// One authored moment (or span) of a track. Points have endSample == startSample.
struct Event {
  int startSample = 0;
  int endSample = 0;
  int payload = 0;          // 0 when the event has none
  bool hasPayload = false;

  bool IsSpan() const { return endSample > startSample; }
  int IntPayload() const { return payload; }
};

// Events of one id, in timeline order: starts strictly increase and no event begins before the
// previous one ends.
class EventTrack {
 public:
  EventTrack(std::string id, std::vector<Event> events) : id_(std::move(id)), events_(std::move(events)) {}

  const std::string& Id() const { return id_; }
  const std::vector<Event>& Events() const { return events_; }
  size_t Count() const { return events_.size(); }
  // Index of the first event whose start is at or after `sample` (Count() when none).
  size_t FirstAtOrAfter(int sample) const;
  // Index of the first event whose start is after `sample` (Count() when none).
  size_t FirstAfter(int sample) const;

 private:
  std::string id_;
  std::vector<Event> events_;
};

class Song {
 public:
  Song(std::string title, std::string source, engine::ClipHandle audio, TempoMap tempo,
       std::vector<EventTrack> tracks);

  const std::string& Title() const { return title_; }
  // Where the song was loaded from (the chart's path), for messages.
  const std::string& Source() const { return source_; }
  const engine::ClipHandle& Audio() const { return audio_; }
  const TempoMap& Tempo() const { return tempo_; }
  int SampleRate() const { return tempo_.SampleRate(); }
  // The audio's length in samples (frames); a song without audio (chart only) reports 0.
  int LengthSamples() const { return audio_ ? audio_->FrameCount() : 0; }

  double SamplesPerBeat(int sample, int subdivisions = 1) const { return tempo_.SamplesPerBeat(sample, subdivisions); }
  double Bpm(int sample) const { return tempo_.Bpm(sample); }

  const std::vector<EventTrack>& Tracks() const { return tracks_; }
  // The track with this id, or null.
  const EventTrack* FindTrack(std::string_view id) const;
  // The track with this id; throws std::out_of_range naming the song, the id and the ids it has.
  const EventTrack& Track(std::string_view id) const;

 private:
  std::string title_;
  std::string source_;
  engine::ClipHandle audio_;
  TempoMap tempo_;
  std::vector<EventTrack> tracks_;
};

using SongHandle = std::shared_ptr<const Song>;

}  // namespace music
