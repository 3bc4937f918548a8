/*
 * Gathers a song's beat length and tempo at one sample, narrowed to float for the single-precision
 * layout, with the caller's speed and distances.
 */
#include "game/level/RoadTiming.h"

#include "music/Song.h"

RoadTiming RoadTiming::Of(const music::Song& song, float speed, float startMusicDelay, float overDistance, int atSample) {
  RoadTiming timing;
  timing.spb = static_cast<float>(song.SamplesPerBeat(atSample));
  timing.bpm = static_cast<float>(song.Bpm(atSample));
  timing.speed = speed;
  timing.startMusicDelay = startMusicDelay;
  timing.overDistance = overDistance;
  return timing;
}
