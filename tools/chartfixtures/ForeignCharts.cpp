/*
 * Lays one pattern of notes over a song of fixed tempo and writes it in four formats, three as
 * text and one as MIDI bytes. Each writer asks Pattern for hits in beats and lanes, then converts
 * the beats to its own unit: milliseconds for .osu, measure rows for .sm, ticks for .chart and
 * .mid. Where beat 0 sits in the audio is also told differently in each format. Nothing is kept
 * between calls, so the same Beats give the same output.
 */
#include "tools/chartfixtures/ForeignCharts.h"

#include <cmath>
#include <cstdio>

namespace chartfixtures {

namespace {

struct Hit {
  double beat;
  int lane;
};

// The shared pattern, in beats from beat 0.
std::vector<Hit> Pattern(const Beats& song, bool halfBeats) {
  std::vector<Hit> hits;
  const double beat = 60.0 / song.bpm;
  // Rounding up here and down below keeps whole beats inside the 4 s margins: at 120 BPM, with
  // beat 0 at 0 s and 60 s of audio, they run from 8 to 112.
  const double first = std::ceil((4.0 - song.firstBeatSeconds) / beat);
  const double last = std::floor((song.seconds - 4.0 - song.firstBeatSeconds) / beat);
  for (double b = first; b <= last; b += 1) {
    const int bar = static_cast<int>(b) / 4;
    if (bar >= 12 && bar < 15) continue;  // room for the spinner or hold
    hits.push_back({b, static_cast<int>(b) % 4});
    // In bar 3, beat 13 in lane 1 gets a second hit at 13.5 in lane 3; beat 14 follows in lane 2,
    // so hits stay at least half a beat apart.
    if (halfBeats && bar % 4 == 3 && static_cast<int>(b) % 4 == 1) hits.push_back({b + 0.5, (static_cast<int>(b) + 2) % 4});
  }
  return hits;
}

// Arguments are all doubles, so a pattern may hold only floating-point conversions; spare
// arguments are ignored. Text is cut at 255 characters, so titles and file names are joined on by
// the callers instead.
std::string Format(const char* pattern, double a, double b = 0, double c = 0) {
  char text[256];
  std::snprintf(text, sizeof text, pattern, a, b, c);
  return text;
}

}  // namespace

std::string OsuChart(const Beats& song) {
  const double beatMs = 60000.0 / song.bpm;
  const double zeroMs = song.firstBeatSeconds * 1000;
  std::string out = "osu file format v14\n\n[General]\nAudioFilename: " + song.audio + "\nMode: 0\n\n[Metadata]\nTitle:" + song.title +
                    "\nArtist:Velmora fixtures\n\n[Difficulty]\nSliderMultiplier:1.4\n\n[TimingPoints]\n";
  out += Format("%.3f,%.6f,4,1,0,70,1,0\n", zeroMs, beatMs);
  out += Format("%.3f,-50,4,1,0,70,0,0\n", zeroMs + 32 * beatMs);  // an inherited point: slider speed x2, not a tempo
  out += "\n[HitObjects]\n";
  bool slider = false;
  for (const Hit& h : Pattern(song, true)) {
    const double ms = zeroMs + h.beat * beatMs;
    // Lanes 0 to 3 land at x 64, 192, 320 and 448, the middles of four equal columns across osu!'s
    // 512 units.
    const double x = 64 + 128 * h.lane;
    // Only the first lane 0 hit from beat 64 on becomes a slider, well after beat 32, where the
    // doubled speed begins.
    if (!slider && h.beat >= 64 && h.lane == 0) {
      // One beat of slider at the doubled speed: 1.4 * 100 * 2 pixels.
      out += Format("%.0f,192,%.0f,2,0,B|300:192,1,280\n", x, ms);
      slider = true;
      continue;
    }
    out += Format("%.0f,192,%.0f,1,0,0:0:0:0:\n", x, ms);
  }
  // The spinner fills the gap Pattern leaves at beats 48 to 59. It is written last, so the objects
  // are not in time order.
  out += Format("256,192,%.0f,8,0,%.0f,0:0:0:0:\n", zeroMs + 48 * beatMs, zeroMs + 59 * beatMs);
  return out;
}

std::string StepManiaChart(const Beats& song) {
  std::string out = "#TITLE:" + song.title + ";\n#ARTIST:Velmora fixtures;\n#MUSIC:" + song.audio + ";\n";
  // StepMania's offset has the opposite sign: beat 0 at 0.5 s is written as -0.500000.
  out += Format("#OFFSET:%.6f;\n#BPMS:0.000=%.6f;\n#STOPS:;\n", -song.firstBeatSeconds, song.bpm);
  for (int hard = 0; hard < 2; ++hard) {
    out += std::string("#NOTES:\n     dance-single:\n     :\n     ") + (hard ? "Hard" : "Easy") + ":\n     " + (hard ? "8" : "3") +
           ":\n     0,0,0,0,0:\n";
    const auto hits = Pattern(song, hard == 1);
    const int measures = static_cast<int>(hits.back().beat / 4) + 1;
    for (int m = 0; m < measures; ++m) {
      // Eight rows a measure: half beats.
      std::string rows[8] = {"0000", "0000", "0000", "0000", "0000", "0000", "0000", "0000"};
      // Beat 13.5 belongs to measure 3, row (13.5 - 12) * 2 = 3. Measures without hits still write
      // eight empty rows, because a measure's time comes from its place in the list.
      for (const Hit& h : hits)
        if (static_cast<int>(h.beat / 4) == m) rows[static_cast<int>(std::lround((h.beat - 4.0 * m) * 2))][static_cast<size_t>(h.lane)] = '1';
      for (const auto& r : rows) out += r + "\n";
      out += m + 1 < measures ? ",\n" : ";\n";
    }
  }
  return out;
}

std::string GuitarChart(const Beats& song) {
  // The Resolution line spells out 192 as text, so the two must change together. Beat 13.5 becomes
  // tick 2592.
  constexpr int kResolution = 192;
  std::string out = "[Song]\n{\n  Name = \"" + song.title + "\"\n  Artist = \"Velmora fixtures\"\n  Resolution = 192\n";
  out += Format("  Offset = %.6f\n", song.firstBeatSeconds);
  out += "  MusicStream = \"" + song.audio + "\"\n}\n[SyncTrack]\n{\n  0 = TS 4\n";
  // The tempo is written in thousandths of a BPM: 120 becomes 120000.
  out += Format("  0 = B %.0f\n}\n", std::round(song.bpm * 1000));
  for (int expert = 0; expert < 2; ++expert) {
    out += expert ? "[ExpertSingle]\n{\n" : "[EasySingle]\n{\n";
    for (const Hit& h : Pattern(song, expert == 1))
      out += Format("  %.0f = N %.0f 0\n", std::round(h.beat * kResolution), h.lane);
    out += "}\n";
  }
  return out;
}

std::vector<uint8_t> MidiFile(const Beats& song) {
  constexpr int kDivision = 480;
  // Format 1 with three tracks; the count must match the chunk calls below, one for the tempo and
  // two for notes.
  std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 3, kDivision >> 8, kDivision & 0xff};
  // Collects 7-bit groups from the low end, then writes them high end first with the top bit set
  // on all but the last: 480 becomes 0x83 0x60. The do loop gives zero its one byte.
  auto varLen = [](std::vector<uint8_t>& b, uint32_t v) {
    uint8_t bytes[5];
    int n = 0;
    do bytes[n++] = v & 0x7f; while ((v >>= 7) && n < 5);
    for (int i = n - 1; i >= 0; --i) b.push_back(static_cast<uint8_t>(bytes[i] | (i ? 0x80 : 0)));
  };
  // The length goes before the body, big-endian, so each track is built in full before it is
  // added.
  auto chunk = [&](const std::vector<uint8_t>& body) {
    const uint32_t n = static_cast<uint32_t>(body.size());
    out.insert(out.end(), {'M', 'T', 'r', 'k', static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 8),
                           static_cast<uint8_t>(n)});
    out.insert(out.end(), body.begin(), body.end());
  };
  auto name = [&](std::vector<uint8_t>& b, const std::string& text) {
    b.insert(b.end(), {0, 0xff, 0x03, static_cast<uint8_t>(text.size())});
    b.insert(b.end(), text.begin(), text.end());
  };
  // Microseconds per quarter note, 500000 at 120 BPM. The lead below uses this rounded value too,
  // so its ticks agree with the tempo in the file.
  const uint32_t perQuarter = static_cast<uint32_t>(std::lround(60e6 / song.bpm));
  std::vector<uint8_t> tempo;
  name(tempo, song.title);
  tempo.insert(tempo.end(), {0, 0xff, 0x51, 3, static_cast<uint8_t>(perQuarter >> 16), static_cast<uint8_t>(perQuarter >> 8),
                             static_cast<uint8_t>(perQuarter)});
  tempo.insert(tempo.end(), {0, 0xff, 0x2f, 0});
  chunk(tempo);
  // Beat 0 sits firstBeatSeconds into the audio: the notes start that many ticks late.
  const double lead = song.firstBeatSeconds / (perQuarter / 1e6) * kDivision;
  for (int track = 0; track < 2; ++track) {
    std::vector<uint8_t> body;
    name(body, track == 0 ? "Drums" : "Melody");
    uint32_t previous = 0;
    const auto hits = Pattern(song, track == 1);
    for (size_t i = 0; i < hits.size(); ++i) {
      if (track == 0 && i % 2) continue;  // a sparser track, not the one to import
      const uint32_t on = static_cast<uint32_t>(std::lround(lead + hits[i].beat * kDivision));
      const uint8_t key = static_cast<uint8_t>(track == 0 ? 36 : 60 + 2 * hits[i].lane);
      // Deltas count from the last note-off, not the last note-on. Notes last 60 ticks and start
      // at least 240 apart, so the difference stays positive.
      varLen(body, on - previous);
      body.insert(body.end(), {static_cast<uint8_t>(0x90 | track), key, 100});
      varLen(body, kDivision / 8);
      body.insert(body.end(), {static_cast<uint8_t>(0x80 | track), key, 0});
      previous = on + kDivision / 8;
    }
    body.insert(body.end(), {0, 0xff, 0x2f, 0});
    chunk(body);
  }
  return out;
}

}  // namespace chartfixtures
