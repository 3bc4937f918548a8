/*
 * Keeps a song and an AudioSource in step and turns the source's movement into event ranges. Load,
 * Seek and Play set the source's position; Update later reads it back, compares it with
 * sampleTime_ and hands the stretch between to the world's EventDispatcher. Load and Seek also set
 * includeStart_ and raise jumpGeneration_, by which a dispatch under way notices that a callback
 * has moved the song.
 */
#include "music/MusicPlayer.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace music {

// The copy starts at sample 0 with an empty source_, so it looks for the AudioSource on its own
// object. The heard filter is not carried over.
MusicPlayer::MusicPlayer(const MusicPlayer& other) : engine::ComponentOf<MusicPlayer>(other), song_(other.song_) {}

engine::AudioSource& MusicPlayer::Source() {
  if (auto* source = source_.Get()) return *source;
  auto* found = Object().GetComponent<engine::AudioSource>();
  if (!found) found = &Object().AddComponent<engine::AudioSource>();
  source_.Reset(found);
  return *found;
}

void MusicPlayer::ThrowNoSong(const char* what) const {
  throw std::logic_error("MusicPlayer on '" + Object().Name() + "': " + what + " needs a song; call Load first");
}

void MusicPlayer::Load(SongHandle song, int startSample, bool play) {
  // Both checks come before any member changes, so a refused song leaves the present one loaded.
  if (!song) throw std::invalid_argument("MusicPlayer on '" + Object().Name() + "': Load was given no song");
  if (!song->Audio())
    throw std::invalid_argument("MusicPlayer on '" + Object().Name() + "': song \"" + song->Title() +
                                "\" was loaded without its audio; load it with decodeAudio = true");
  song_ = std::move(song);
  engine::AudioSource& source = Source();
  source.SetClip(song_->Audio());
  const int start = std::clamp(startSample, 0, song_->LengthSamples());
  source.SetTimeSamples(start);
  sampleTime_ = start;
  includeStart_ = true;
  ++jumpGeneration_;
  if (play) source.Play();
}

void MusicPlayer::Play() {
  if (!song_) ThrowNoSong("Play");
  engine::AudioSource& source = Source();
  if (source.Clip() != song_->Audio()) {
    source.SetClip(song_->Audio());
    source.SetTimeSamples(sampleTime_);
  }
  if (source.IsPaused()) source.UnPause();
  // A source that resumed from pause is playing by now and keeps its position; only one that is
  // not running is started again from sampleTime_.
  if (!source.IsPlaying()) {
    source.SetTimeSamples(sampleTime_);
    source.Play();
  }
}

void MusicPlayer::Pause() {
  // Uses source_.Get() instead of Source(), so pausing never adds an AudioSource, and a source
  // holding another clip is left alone.
  if (auto* source = source_.Get(); source && song_ && source->Clip() == song_->Audio()) source->Pause();
}

void MusicPlayer::Seek(int sample) {
  if (!song_) ThrowNoSong("Seek");
  const int target = std::clamp(sample, 0, song_->LengthSamples());
  engine::AudioSource& source = Source();
  if (source.Clip() != song_->Audio()) source.SetClip(song_->Audio());
  source.SetTimeSamples(target);
  sampleTime_ = target;
  includeStart_ = true;
  ++jumpGeneration_;
}

bool MusicPlayer::IsPlaying() const {
  const auto* source = source_.Get();
  return song_ && source && source->Clip() == song_->Audio() && source->IsPlaying();
}

std::optional<double> MusicPlayer::HeardSampleTime() const {
  const auto* source = source_.Get();
  std::optional<double> live;
  if (song_ && source && source->Clip() == song_->Audio()) live = source->HeardTimeSamples();
  // The filter is called even when there is no live value, so a replay can still supply one.
  return heardFilter_ ? heardFilter_(live) : live;
}

double MusicPlayer::SamplesPerBeat(int sample, int subdivisions) const {
  if (!song_) ThrowNoSong("SamplesPerBeat");
  return song_->SamplesPerBeat(sample, subdivisions);
}

double MusicPlayer::Bpm(int sample) const {
  if (!song_) ThrowNoSong("Bpm");
  return song_->Bpm(sample);
}

void MusicPlayer::RegisterForEvents(std::string eventId, engine::Component& owner, EventCallback callback) {
  GetWorld().Service<EventDispatcher>().Register(std::move(eventId), owner, std::move(callback));
}

void MusicPlayer::UnregisterForEvents(std::string_view eventId, const engine::Component& owner) {
  GetWorld().Service<EventDispatcher>().Unregister(eventId, owner);
}

void MusicPlayer::Update() {
  if (!song_) return;
  engine::AudioSource& source = Source();
  if (source.Clip() != song_->Audio()) return;  // someone else's clip is on the source: nothing to follow
  const int now = source.TimeSamples();
  const int before = sampleTime_;
  // Leaving here keeps includeStart_ as it is, so the event at the start waits until playback
  // moves.
  if (now == before) return;

  // Keep the song alive through the callbacks, which may load another one.
  const SongHandle song = song_;
  EventDispatcher* dispatcher = GetWorld().FindService<EventDispatcher>();
  const uint64_t jumps = jumpGeneration_;
  // Set before dispatching, so that callbacks read the new position and a Seek made by one of them
  // is not overwritten.
  sampleTime_ = now;

  if (now > before) {
    const bool inclusive = includeStart_;
    // Cleared before the callbacks run, since a Seek in one sets it again. After Load at 1000 and
    // a reading of 1480, events from 1000 through 1480 fire, and the next update begins just after
    // 1480.
    includeStart_ = false;
    if (dispatcher) dispatcher->DispatchRange(*song, before, now, inclusive, &jumpGeneration_);
    return;
  }
  // Backwards without a Seek: a looping source wrapped, or the source was moved directly.
  if (source.loop && source.IsPlaying()) {
    if (dispatcher) {
      dispatcher->DispatchRange(*song, before, song->LengthSamples(), includeStart_, &jumpGeneration_);
      // With a length of 96000, before at 95000 and now at 300, the first range is (95000, 96000]
      // and this one [0, 300]. It is dropped when a callback in the first has jumped.
      if (jumpGeneration_ == jumps) dispatcher->DispatchRange(*song, 0, now, true, &jumpGeneration_);
    }
    if (jumpGeneration_ == jumps) includeStart_ = false;
  } else {
    includeStart_ = true;  // a jump: like a seek, the new position's own event comes next
    ++jumpGeneration_;
  }
}

}  // namespace music
