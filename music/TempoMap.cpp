/*
 * Converts between sample positions and beats across tempo changes. The constructor checks the
 * sections and sums up the beat at which each one starts. Lookups then find the section in force
 * by binary search and continue linearly from its start, so sections_ and startBeats_ must stay
 * parallel and sorted.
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
    // Negated so that a NaN bpm is refused too.
    if (!(sections_[i].bpm > 0)) throw std::invalid_argument("tempo map: section " + std::to_string(i) + " has bpm <= 0");
    if (i > 0 && sections_[i].startSample <= sections_[i - 1].startSample)
      throw std::invalid_argument("tempo map: section " + std::to_string(i) + " does not start after the previous one");
  }
  startBeats_.assign(1, 0.0);
  // Each length in beats uses the earlier section's tempo: at 44100 Hz, 120 bpm held to sample
  // 88200 gives 88200 / 22050, so the next section starts at beat 4.
  for (size_t i = 1; i < sections_.size(); ++i)
    startBeats_.push_back(startBeats_.back() + (sections_[i].startSample - sections_[i - 1].startSample) /
                                                   (sampleRate_ * 60.0 / sections_[i - 1].bpm));
}

const TempoSection& TempoMap::SectionAt(int sample) const {
  // The last section whose start is at or before the sample.
  auto it = std::upper_bound(sections_.begin(), sections_.end(), sample,
                             [](int s, const TempoSection& section) { return s < section.startSample; });
  // begin() means a negative sample, since the first section starts at 0.
  return it == sections_.begin() ? sections_.front() : *(it - 1);
}

double TempoMap::SamplesPerBeat(int sample, int subdivisions) const {
  const double perBeat = sampleRate_ * 60.0 / SectionAt(sample).bpm;
  // Zero or negative subdivisions count as whole beats.
  return subdivisions > 1 ? perBeat / subdivisions : perBeat;
}

double TempoMap::BeatAt(int sample) const {
  // Before sample 0 the first section's tempo holds, as it does at SectionAt.
  const TempoSection& section = SectionAt(sample);
  // The index is valid only because SectionAt returns a reference into sections_, not a copy.
  const size_t i = static_cast<size_t>(&section - sections_.data());
  return startBeats_[i] + (sample - section.startSample) / (sampleRate_ * 60.0 / section.bpm);
}

double TempoMap::SampleAtBeat(double beat) const {
  // The last section starting at or before the beat (the first for beats before 0).
  const auto it = std::upper_bound(startBeats_.begin(), startBeats_.end(), beat);
  const size_t i = it == startBeats_.begin() ? 0 : static_cast<size_t>(it - startBeats_.begin()) - 1;
  // Beats before 0 give negative samples at the first tempo.
  return sections_[i].startSample + (beat - startBeats_[i]) * (sampleRate_ * 60.0 / sections_[i].bpm);
}

}  // namespace music
