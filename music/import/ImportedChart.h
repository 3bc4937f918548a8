// A chart read from another game's format, before it becomes a road: times in seconds, notes with
// the lane (or pitch) they sat in. Each reader fills one; RoadBuilder turns it into road events.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Printable.h"

namespace music::import {

enum class Difficulty { easy, normal, hard };

struct Note {
  enum Kind { tap, spin };
  double seconds = 0;
  double endSeconds = 0;  // spin zones only
  int lane = 0;           // lane, fret, column or MIDI pitch: what the colours follow
  Kind kind = tap;
  int colour = -1;        // a chip payload chosen by the maker (auto-charting), or -1: by lane
};

struct TempoPoint {
  double seconds = 0;
  double bpm = 120;
};

struct ImportedChart {
  std::string title;                // the source's unicode form where it has one
  std::string artist;               // likewise; may be empty
  std::string difficultyName;       // the chosen chart's own name ("Hard", "Insane"); may be empty
  double previewSeconds = -1;       // where the song's preview starts; -1: not given
  std::string audioFile;            // as the chart names it, relative to the chart's folder; may be empty
  std::vector<TempoPoint> tempo;    // in time order; the first one holds from the start
  std::vector<Note> notes;          // in any order
  std::vector<std::string> notices; // what the reader chose or left out ("chart 'Hard' of 3", ...)
};

// A reader's result: a chart, or one line saying what is wrong and where ("line 12: ...").
struct ReadResult {
  bool ok = false;
  ImportedChart chart;
  std::string error;
};

// The message quotes the file's own text (a note, a key): escaped, so it stays one line.
inline ReadResult ReadFailure(const std::string& error) { return {false, {}, engine::Printable(error)}; }

}  // namespace music::import
