/*
 * Feeds small simfile texts to the StepMania reader and compares the note times, tempo points and
 * notice, or the error, with a table. Most texts are put together from a shared header, timing
 * tags and one or both of two sample charts. The shared checker judges each result.
 */
#include "import/ReaderCase.h"
#include "music/import/Readers.h"

namespace {

using import_test::ReaderCase;
using music::import::Difficulty;

std::string Sm(const std::string& timing, const std::string& charts) {
  return "#TITLE:Song;\n#MUSIC:song.ogg;\n" + timing + charts;
}
// Two measures of quarter notes: beats 0..7, one on each, in lanes cycling.
const std::string kEasy = "#NOTES:\n dance-single:\n :\n Easy:\n 2:\n 0,0,0,0,0:\n1000\n0100\n0010\n0001\n,\n1000\n0000\n0000\n0000\n;\n";
// Two rows split the measure in half, giving beats 0 and 2. At 60 BPM that is 0 and 2 s, unlike
// the easy chart's times.
const std::string kHard = "#NOTES:\n dance-single:\n :\n Hard:\n 9:\n 0,0,0,0,0:\n1000\n0100\n;\n";

TEST(StepManiaReader, ReadsTheTableOfSimfiles) {
  // An offset of -0.5 puts beat 0 at 0.5 s. The stop at beat 1 leaves that beat at 0.5 s but moves
  // beat 2 from 1.0 to 1.25 s.
  const std::vector<ReaderCase> cases = {
      {"offset and one tempo", Sm("#OFFSET:-0.5;\n#BPMS:0=120;\n", kEasy), "",
       {{0.5, 1.0, 1.5, 2.0, 2.5}, {}, {{0, 120}}, "\"Easy\""}},
      {"a tempo change at beat 2", Sm("#OFFSET:0;\n#BPMS:0=120,2=60;\n", kEasy), "",
       {{0, 0.5, 1.0, 2.0, 3.0}, {}, {{0, 120}, {1.0, 60}}}},
      {"a stop delays what follows it", Sm("#OFFSET:0;\n#BPMS:0=120;\n#STOPS:1=0.25;\n", kEasy), "",
       {{0, 0.5, 1.25, 1.75, 2.25}, {}, {{0, 120}}, "1 stops kept"}},
      {"hold heads and tails both count; mines do not",
       Sm("#BPMS:0=60;\n", "#NOTES:\n dance-single:\n :\n Easy:\n 1:\n 0:\n2000\n3M00\n0000\n0000\n;\n"), "", {{0, 1}, {}, {{0, 60}}}},
      {"the hard chart for hard", Sm("#BPMS:0=60;\n", kEasy + kHard), "", {{0, 2}, {}, {{0, 60}}, "\"Hard\""}},
      {".ssc charts with their own tempo",
       "#TITLE:S;\n#BPMS:0=60;\n#NOTEDATA:;\n#STEPSTYPE:dance-single;\n#DIFFICULTY:Medium;\n#BPMS:0=120;\n#NOTES:\n1000\n0100\n;\n", "",
       {{0, 1.0}, {}, {{0, 120}}, "\"Medium\""}},
      {"no chart", Sm("#BPMS:0=120;\n", ""), "no chart (#NOTES)", {}},
      {"no tempo", Sm("#BPMS:;\n", kEasy), "#BPMS: must list beat=bpm pairs", {}},
      {"a zero tempo", Sm("#BPMS:0=0;\n", kEasy), "is not positive", {}},
      {"a bad offset", Sm("#OFFSET:soon;\n#BPMS:0=120;\n", kEasy), "#OFFSET: must be a number", {}},
      {"an unknown note", Sm("#BPMS:0=120;\n", "#NOTES:\n dance-single:\n :\n Easy:\n 1:\n 0:\n10X0\n;\n"), "unknown note 'X'", {}},
  };
  // The difficulty asked for comes from the expected notice: "Hard" in it requests hard, anything
  // else normal. Rewording a notice can therefore change what is read.
  for (const auto& c : cases)
    import_test::Check(c, music::import::ReadStepMania(c.text, "x.sm", c.expected.notice.find("Hard") != std::string::npos ? Difficulty::hard : Difficulty::normal));
}

}  // namespace
