// Plays a song through the AudioSource on the same object and reports the song's events as
// playback passes them. The player never keeps time itself: every frame (in Update, before other
// components' Update: kExecutionOrder) it reads how far the mixer has played the source, and that
// is SampleTime() for the rest of the frame.
//
// Event callbacks (RegisterForEvents) fire for each event whose start sample lies in
// (previous update's sample, this update's sample]; right after Load or Seek the range includes
// the start sample itself, so an event exactly where playback starts fires once. A Seek fires
// nothing between the old and the new position; while paused nothing fires; resuming loses and
// repeats nothing. A looping source that wraps fires the rest of the song and then the start.
//
// Move the song only through Seek: a position changed on the AudioSource directly is taken as a
// jump (nothing fired in between) when it goes backwards.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "music/EventDispatcher.h"
#include "music/Song.h"

namespace music {

class MusicPlayer : public engine::ComponentOf<MusicPlayer> {
 public:
  static constexpr int kExecutionOrder = -1000;

  MusicPlayer() = default;
  MusicPlayer(const MusicPlayer& other);  // copies the loaded song, not the playback state

  // Puts `song` on the source at `startSample` (clamped to the song) and starts it when `play`.
  void Load(SongHandle song, int startSample = 0, bool play = false);
  // Starts or resumes playback from SampleTime() (also after the source was paused directly).
  void Play();
  void Pause();
  // Moves playback to `sample`, clamped to 0..song length, keeping play or pause as it was.
  void Seek(int sample);
  bool IsPlaying() const;

  // The sample at which the last update ended (see the top of this file). This is what has been
  // rendered: events and seeks work on it.
  int SampleTime() const { return sampleTime_; }
  // The sample the player hears now, fractional, while the song is heard playing; what a picture in
  // step with the music follows (the device plays the rendered sound some milliseconds later).
  std::optional<double> HeardSampleTime() const;
  // Lets a replay keep, and give back, the heard position a run saw: `filter` gets the live value
  // and returns the one the game reads. Empty (the default): the live value.
  using HeardFilter = std::function<std::optional<double>(std::optional<double> live)>;
  void SetHeardFilter(HeardFilter filter) { heardFilter_ = std::move(filter); }
  const SongHandle& LoadedSong() const { return song_; }
  // Tempo of the loaded song; throw std::logic_error naming the object when no song is loaded.
  double SamplesPerBeat(int sample, int subdivisions = 1) const;
  double Bpm(int sample) const;

  // Calls `callback` for every event of track `eventId` that playback passes, as long as `owner`
  // exists. Goes to the world's EventDispatcher, so it also hears other players of the world.
  void RegisterForEvents(std::string eventId, engine::Component& owner, EventCallback callback);
  void UnregisterForEvents(std::string_view eventId, const engine::Component& owner);

  // The AudioSource on this object (added on first use when the object has none).
  engine::AudioSource& Source();

  void Update() override;

 private:
  HeardFilter heardFilter_;
  void Dispatch(int fromExclusive, int toInclusive);
  [[noreturn]] void ThrowNoSong(const char* what) const;

  SongHandle song_;
  engine::Ref<engine::AudioSource> source_;
  int sampleTime_ = 0;
  int lastSourceSample_ = 0;
  bool includeStart_ = true;   // the next advance includes sampleTime_ itself
  uint64_t jumpGeneration_ = 0;  // changes with every Load and Seek, so a callback's seek ends a dispatch
};

}  // namespace music
