// The song's tempo: sections that each start at a sample and hold one tempo until the next.
// Samples are frames of the song's audio (one sample per channel at the audio's rate).
#pragma once

#include <vector>

namespace music {

struct TempoSection {
  int startSample = 0;
  double bpm = 120;
};

class TempoMap {
 public:
  TempoMap() = default;
  // Sections must start at 0 and at strictly increasing samples, with bpm > 0 (the song loader
  // checks this and names the offending section); throws std::invalid_argument otherwise.
  TempoMap(int sampleRate, std::vector<TempoSection> sections);

  int SampleRate() const { return sampleRate_; }
  const std::vector<TempoSection>& Sections() const { return sections_; }

  // The section in force at `sample` (the first one for samples before 0).
  const TempoSection& SectionAt(int sample) const;
  // Tempo in beats per minute at `sample`.
  double Bpm(int sample) const { return SectionAt(sample).bpm; }
  // sampleRate * 60 / bpm at `sample`, divided into `subdivisions` equal parts (1 = whole beats).
  double SamplesPerBeat(int sample, int subdivisions = 1) const;
  // Beats from sample 0 to `sample`, following every tempo change (fractional).
  double BeatAt(int sample) const;
  // The sample at which beat `beat` (counted from sample 0, fractional) falls.
  double SampleAtBeat(double beat) const;

 private:
  int sampleRate_ = 44100;
  std::vector<TempoSection> sections_{{0, 120}};
  std::vector<double> startBeats_{0};  // the beat at each section's start, for lookups by beat
};

}  // namespace music
