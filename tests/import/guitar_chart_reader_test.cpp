/*
 * Builds small guitar charts as text and runs each through the reader and the shared check. Rows
 * that must read compare seconds worked out from ticks, resolution and tempo; rows that must fail
 * compare a fragment of the error.
 */
#include "import/ReaderCase.h"
#include "music/import/Readers.h"

namespace {

using import_test::ReaderCase;
using music::import::Difficulty;

// The song argument replaces the default line, so it must give the resolution again; parts brings
// whole sections with their own braces.
std::string Chart(const std::string& sync, const std::string& parts, const std::string& song = "Resolution = 192\n") {
  return "[Song]\n{\n  Name = \"Tune\"\n  MusicStream = \"tune.ogg\"\n  " + song + "}\n[SyncTrack]\n{\n" + sync + "}\n" + parts;
}
// Frets 5 and 6 are the forcing and tap flags of the note at their tick, not notes of their own.
const std::string kExpert =
    "[ExpertSingle]\n{\n  0 = N 0 0\n  192 = N 1 0\n  192 = N 5 0\n  384 = N 2 96\n  384 = N 6 0\n  400 = S 2 100\n}\n";
const std::string kEasy = "[EasySingle]\n{\n  0 = N 0 0\n}\n";

// With 192 ticks to a beat at 120 BPM, tick 384 is 1.0 s and its 96-tick sustain ends at 1.25 s.
// Halving the tempo from tick 192 moves them to 1.5 and 2.0 s.
TEST(GuitarChartReader, ReadsTheTableOfCharts) {
  const std::vector<ReaderCase> cases = {
      {"ticks by Resolution, a sustain's end is a chip, flags are no notes", Chart("  0 = B 120000\n", kExpert), "",
       {{0, 0.5, 1.0, 1.25}, {}, {{0, 120}}, "[ExpertSingle]"}},
      {"a tempo change", Chart("  0 = TS 4\n  0 = B 120000\n  192 = B 60000\n", kExpert), "",
       {{0, 0.5, 1.5, 2.0}, {}, {{0, 120}, {0.5, 60}}}},
      {"the offset moves every note", Chart("  0 = B 60000\n", kEasy, "Resolution = 192\n  Offset = 0.25\n"), "",
       {{0.25}, {}, {{0, 60}}}},
      {"the part nearest the difficulty", Chart("  0 = B 60000\n", kExpert + kEasy), "", {{0}, {}, {{0, 60}}, "[EasySingle]"}},
      {"no tempo", Chart("  0 = TS 4\n", kExpert), "[SyncTrack]: no tempo (B) entry", {}},
      {"no guitar part", Chart("  0 = B 60000\n", ""), "no guitar part", {}},
      {"a broken note", Chart("  0 = B 60000\n", "[EasySingle]\n{\n  0 = N x\n}\n"), "a note (N) needs a fret and a length", {}},
      {"cut off inside a section", Chart("  0 = B 60000\n", "[EasySingle]\n{\n  0 = N 0 0\n"), "ends inside section [EasySingle]", {}},
      {"a zero resolution", Chart("  0 = B 60000\n", kEasy, "Resolution = 0\n"), "Resolution: must be a whole number", {}},
  };
  // The expected notice also picks the difficulty asked for.
  for (const auto& c : cases)
    import_test::Check(c, music::import::ReadGuitarChart(c.text, "x.chart", c.expected.notice == "[EasySingle]" ? Difficulty::easy : Difficulty::hard));
}

}  // namespace
