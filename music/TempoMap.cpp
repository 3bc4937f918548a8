/*
 * Converts between sample positions and beats across sections of constant tempo. The constructor
 * enforces what the arithmetic needs: a first section at 0, strictly rising starts and a positive
 * bpm, which is used as a divisor. SectionAt then bisects, while BeatAt and SampleAtBeat walk the
 * sections from the front and add up their beats.
 */
#include "music/TempoMap.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace music {

TempoMap::TempoMap(int sampleRate, std::vector<TempoSection> sections) : sampleRate_(sampleRate), sections_(std::move(sections)) {
  if (sampleRate_ <= 0) throw std::invalid_argument("tempo map: sample rate must be positive");
  if (sections_.empty() || sections_.front().startSample != 0)
    throw std::invalid_argument("tempo map: the first section must start at sample 0");
  for (size_t i = 0; i < sections_.size(); ++i) {
    if (!(sections_[i].bpm > 0)) throw std::invalid_argument("tempo map: section " + std::to_string(i) + " has bpm <= 0");
    if (i > 0 && sections_[i].startSample <= sections_[i - 1].startSample)
      throw std::invalid_argument("tempo map: section " + std::to_string(i) + " does not start after the previous one");
  }
}

const TempoSection& TempoMap::SectionAt(int sample) const {
  // The last section whose start is at or before the sample.
  auto it = std::upper_bound(sections_.begin(), sections_.end(), sample,
                             [](int s, const TempoSection& section) { return s < section.startSample; });
  // With sections at 0 and 1000, sample 999 gets the first and 1000 the second.
  return it == sections_.begin() ? sections_.front() : *(it - 1);
}

double TempoMap::SamplesPerBeat(int sample, int subdivisions) const {
  const double perBeat = sampleRate_ * 60.0 / SectionAt(sample).bpm;
  return subdivisions > 1 ? perBeat / subdivisions : perBeat;
}

double TempoMap::BeatAt(int sample) const {
  double beats = 0;
  for (size_t i = 0; i < sections_.size(); ++i) {
    const int start = sections_[i].startSample;
    // The first section is never skipped, so a negative sample gives negative beats. At 44100 Hz
    // with 120 bpm from 0 and 60 bpm from 44100, sample 88200 is 2 + 1 = 3 beats.
    if (sample <= start && i > 0) break;
    const int end = (i + 1 < sections_.size()) ? std::min(sample, sections_[i + 1].startSample) : sample;
    beats += (end - start) / (sampleRate_ * 60.0 / sections_[i].bpm);
  }
  return beats;
}

double TempoMap::SampleAtBeat(double beat) const {
  double beatsBefore = 0;
  for (size_t i = 0; i < sections_.size(); ++i) {
    const double perBeat = sampleRate_ * 60.0 / sections_[i].bpm;
    const bool last = i + 1 == sections_.size();
    const double sectionBeats = last ? 0 : (sections_[i + 1].startSample - sections_[i].startSample) / perBeat;
    // The last section has no end and takes all remaining beats. In the same example, beat 3 gives
    // 44100 + (3 - 2) * 44100 = 88200.
    if (last || beat < beatsBefore + sectionBeats) return sections_[i].startSample + (beat - beatsBefore) * perBeat;
    beatsBefore += sectionBeats;
  }
  // Reached only with an empty section list, which the constructor refuses.
  return 0;
}

}  // namespace music
