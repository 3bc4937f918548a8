// Where a song's samples lie on the road. Single precision in a fixed order, so that every machine
// places an object at the same z and a continue moves the road back by the same distance:
//   t(s) = s / (spb / bpm) / bpm / (bpm / 60)          seconds of sample count s
//   z(s) = speed * startMusicDelay + (overDistance + speed * t(s))
// spb and bpm are the song's samples per beat and tempo at one sample (0 unless asked): t(s) is
// the seconds of s whatever the tempo, so the layout needs no tempo change, and a beat length
// (ThreeBeatsBack) is the tempo's in force at that sample. The road starts at the first tap and
// the music startMusicDelay seconds later, so an object at z(s) reaches z = overDistance when the
// music reaches sample s.
#pragma once

#include <cmath>

namespace music {
class Song;
}

struct RoadTiming {
  float spb = 1;
  float bpm = 60;
  float speed = 0;
  float startMusicDelay = 0;
  float overDistance = 0;

  static RoadTiming Of(const music::Song& song, float speed, float startMusicDelay, float overDistance, int atSample = 0);

  float Seconds(float samples) const { return samples / (spb / bpm) / bpm / (bpm / 60.0f); }
  float Z(float samples) const { return speed * startMusicDelay + (overDistance + speed * Seconds(samples)); }
  float Z(int sample) const { return Z(static_cast<float>(sample)); }

  // A stretched event: its duration D in seconds, its body length L = speed * D - D / 5 (the body
  // stops D / 10 short of each end) and the sample in its middle.
  float SpanSeconds(int start, int end) const {
    return Seconds(std::fabs(static_cast<float>(end) - static_cast<float>(start)));
  }
  float BodyLength(float spanSeconds) const { return speed * spanSeconds + spanSeconds / -5.0f; }
  static float Middle(int start, int end) { return (static_cast<float>(start) + static_cast<float>(end)) * 0.5f; }

  // Road distance of three beats plus 0.3: how far a continue moves the road back.
  float ThreeBeatsBack() const { return speed * Seconds(3.0f * spb) + 0.3f; }
};
