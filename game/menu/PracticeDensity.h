// The practice picker's view of a chart: the song's timeline cut into columns of whole bars (four
// beats of the tempo in force), each with the chips and the seconds of spin zone it holds, so the
// player sees where the song is dense before picking a section. A long song gets several bars to a
// column so the view keeps at most kMaxColumns.
#pragma once

#include <string_view>
#include <vector>

namespace music {
class Song;
}

struct PracticeColumn {
  double fromSeconds = 0;
  double toSeconds = 0;
  int chips = 0;
  double spinSeconds = 0;  // of spin zone inside the column
  double ChipsPerSecond() const { return toSeconds > fromSeconds ? chips / (toSeconds - fromSeconds) : 0; }
};

struct PracticeDensity {
  static constexpr int kMaxColumns = 64;
  static constexpr int kBeatsPerBar = 4;

  std::vector<PracticeColumn> columns;
  double songSeconds = 0;
  double firstEventSeconds = 0;

  // Of track `trackId` ("Chips", the road's); a song without it gives its columns empty. The
  // song's length is its audio's when it has one, else its last event's end.
  static PracticeDensity Of(const music::Song& song, std::string_view trackId);
  // The column holding `seconds` (the last for times past the end).
  int ColumnAt(double seconds) const;
  int MostChips() const;
};
