/*
 * Narrows the song's samples per beat and tempo to float first, so the road arithmetic that
 * follows stays in single precision.
 */
#include "game/level/RoadTiming.h"

#include "music/Song.h"

RoadTiming RoadTiming::Of(const music::Song& song, float speed, float startMusicDelay, float overDistance) {
  RoadTiming timing;
  timing.spb = static_cast<float>(song.SamplesPerBeat(0));
  timing.bpm = static_cast<float>(song.Bpm(0));
  timing.speed = speed;
  timing.startMusicDelay = startMusicDelay;
  timing.overDistance = overDistance;
  return timing;
}
