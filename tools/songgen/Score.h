// The music of one song as notes on a beat grid, before it is synthesised: what plays, when,
// and in which section. The chart is made from the same score, so it follows the music.
#pragma once

#include <string>
#include <vector>

namespace songgen {

enum class Instrument { Kick, Snare, Hat, OpenHat, Crash, Riser, Bass, Lead, Pad, Arp };

enum class SectionKind { Intro, Verse, Chorus, Breakdown, Outro };

struct Note {
  double beat = 0;      // onset, in beats from the song's start
  double length = 1;    // in beats (drums ignore it, except the riser)
  int midi = 60;        // pitch (drums ignore it)
  float velocity = 1;   // 0..1
  Instrument instrument = Instrument::Lead;
};

struct Section {
  SectionKind kind = SectionKind::Verse;
  int startBar = 0;
  int bars = 8;
};

struct Score {
  double bpm = 120;
  int beatsPerBar = 4;
  int totalBars = 0;
  std::vector<Section> sections;
  std::vector<Note> notes;

  double StartBeat(const Section& s) const { return s.startBar * static_cast<double>(beatsPerBar); }
  double EndBeat(const Section& s) const { return (s.startBar + s.bars) * static_cast<double>(beatsPerBar); }
  double TotalBeats() const { return totalBars * static_cast<double>(beatsPerBar); }
};

}  // namespace songgen
