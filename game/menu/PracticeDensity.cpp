/*
 * Builds the per-column chip counts and spin seconds of a song for the practice view. Of() first
 * fixes the song's end in samples, then walks the tempo map for bar boundaries, groups whole bars
 * into columns, and last sorts the track's events into those columns. Columns are contiguous and
 * in time order, which ColumnAt relies on. Times are stored in seconds, while the bar walk itself
 * runs in samples.
 */
#include "game/menu/PracticeDensity.h"

#include <algorithm>
#include <cmath>

#include "music/Song.h"

PracticeDensity PracticeDensity::Of(const music::Song& song, std::string_view trackId) {
  PracticeDensity density;
  const double rate = song.SampleRate();
  const music::EventTrack* track = song.FindTrack(trackId);
  int lastSample = song.LengthSamples();
  if (track)
    for (const music::Event& event : track->Events()) lastSample = std::max(lastSample, event.endSample);
  density.songSeconds = lastSample / rate;
  if (track && !track->Events().empty()) density.firstEventSeconds = track->Events().front().startSample / rate;

  // Bar boundaries through the tempo map, then as many bars to a column as keep the count in bounds.
  std::vector<double> bars{0};
  const music::TempoMap& tempo = song.Tempo();
  for (double beat = kBeatsPerBar; bars.back() < lastSample; beat += kBeatsPerBar) {
    const double sample = tempo.SampleAtBeat(beat);
    if (!(sample > bars.back())) break;  // a map that stops advancing ends the bars
    bars.push_back(std::min(sample, static_cast<double>(lastSample)));
  }
  // A song of length zero still gets one column, of zero width, so ColumnAt has a valid index to
  // return below.
  if (bars.size() < 2) bars.push_back(lastSample);
  const size_t barCount = bars.size() - 1;
  // Division rounded up: 130 bars give (130 + 63) / 64 = 3 bars to a column, hence 44 columns.
  const size_t perColumn = (barCount + kMaxColumns - 1) / kMaxColumns;
  for (size_t b = 0; b < barCount; b += perColumn) {
    const size_t end = std::min(barCount, b + perColumn);
    density.columns.push_back({bars[b] / rate, bars[end] / rate, 0, 0});
  }
  if (!track) return density;
  for (const music::Event& event : track->Events()) {
    const double start = event.startSample / rate;
    if (event.IsSpan()) {
      const double end = event.endSample / rate;
      // A span adds its overlap with each column, so one from 3 s to 7 s over columns of 4 s adds
      // 1 s to the first and 3 s to the second.
      for (PracticeColumn& column : density.columns)
        column.spinSeconds += std::max(0.0, std::min(end, column.toSeconds) - std::max(start, column.fromSeconds));
    } else if (event.payload == 0 || event.payload == 1) {
      ++density.columns[static_cast<size_t>(density.ColumnAt(start))].chips;
    }
  }
  return density;
}

int PracticeDensity::ColumnAt(double seconds) const {
  // The first column ending after the time wins, so a time on a boundary belongs to the later
  // column.
  for (size_t c = 0; c < columns.size(); ++c)
    if (seconds < columns[c].toSeconds) return static_cast<int>(c);
  return columns.empty() ? 0 : static_cast<int>(columns.size()) - 1;
}

int PracticeDensity::MostChips() const {
  int most = 0;
  for (const PracticeColumn& column : columns) most = std::max(most, column.chips);
  return most;
}
