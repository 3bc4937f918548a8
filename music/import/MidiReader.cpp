// Standard MIDI files: an "MThd" header (format, track count, division) and "MTrk" chunks of
// delta-timed events. Every length is checked against the bytes that are there before it is used.
#include <algorithm>
#include <map>

#include "music/import/Readers.h"
#include "music/import/TextLines.h"

namespace music::import {

namespace {

struct Cursor {
  std::span<const uint8_t> bytes;
  size_t at = 0;
  bool Has(size_t n) const { return n <= bytes.size() - at; }
  uint32_t Big(int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | bytes[at++];
    return v;
  }
  // A variable-length quantity: at most four bytes of seven bits.
  bool VarLen(uint32_t& v) {
    v = 0;
    for (int i = 0; i < 4; ++i) {
      if (!Has(1)) return false;
      const uint8_t b = bytes[at++];
      v = (v << 7) | (b & 0x7f);
      if (!(b & 0x80)) return true;
    }
    return false;
  }
};

struct MidiTrack {
  std::string name;
  std::vector<std::pair<uint64_t, int>> notes;  // tick, pitch
};

// A failure's message, or empty when the step went through.
using Problem = std::string;

struct MidiHeader {
  uint32_t trackCount = 0;
  uint32_t division = 0;
  // Ticks per second for SMPTE timing; 0 when the division counts ticks per quarter note.
  double smpteTicksPerSecond = 0;
};

using TempoChanges = std::vector<std::pair<uint64_t, uint32_t>>;  // tick, microseconds per quarter

Problem ReadHeader(Cursor& c, const std::string& name, MidiHeader& header) {
  if (!c.Has(14) || c.Big(4) != 0x4d546864) return name + ": byte 0: not a Standard MIDI file (no \"MThd\" header)";
  const uint32_t headerLength = c.Big(4);
  if (headerLength < 6 || !c.Has(headerLength)) return name + ": byte 4: header length " + std::to_string(headerLength) + " does not fit the file";
  const uint32_t format = c.Big(2);
  header.trackCount = c.Big(2);
  header.division = c.Big(2);
  c.at += headerLength - 6;
  if (format > 2) return name + ": byte 8: MIDI format " + std::to_string(format) + " is not 0, 1 or 2";
  if (header.division == 0) return name + ": byte 12: a division of 0 ticks";
  if (header.division & 0x8000) {
    const int fps = 256 - static_cast<int>(header.division >> 8);
    header.smpteTicksPerSecond = (fps == 29 ? 29.97 : fps) * static_cast<double>(header.division & 0xff);
    if (!(header.smpteTicksPerSecond > 0)) return name + ": byte 12: a SMPTE division without frames or ticks";
  }
  return {};
}

// One MTrk chunk's events: its name, its note-ons and the tempo changes it holds. `base` is where
// the chunk's data starts in the file, for messages.
Problem ReadTrackEvents(Cursor& track, size_t base, const std::string& name, MidiTrack& out, TempoChanges& tempo) {
  uint64_t tick = 0;
  uint8_t status = 0;
  while (track.Has(1)) {
    const std::string at = name + ": byte " + std::to_string(base + track.at) + ": ";
    uint32_t delta = 0;
    if (!track.VarLen(delta)) return at + "a delta time runs past the end of its track";
    tick += delta;
    if (!track.Has(1)) return at + "an event is missing after its delta time";
    uint8_t b = track.bytes[track.at];
    if (b & 0x80) {
      status = b;
      ++track.at;
    } else if (!(status & 0x80)) {
      return at + "a data byte without a status before it";
    }
    if (status == 0xff) {
      if (!track.Has(1)) return at + "a meta event without a type";
      const uint8_t type = track.bytes[track.at++];
      uint32_t len = 0;
      if (!track.VarLen(len) || !track.Has(len)) return at + "a meta event's length runs past the end of its track";
      if (type == 0x51 && len == 3) tempo.push_back({tick, (uint32_t{track.bytes[track.at]} << 16) | (uint32_t{track.bytes[track.at + 1]} << 8) | track.bytes[track.at + 2]});
      if (type == 0x03) out.name.assign(reinterpret_cast<const char*>(track.bytes.data() + track.at), len);
      track.at += len;
      status = 0;  // meta and system events cancel running status
      if (type == 0x2f) break;
    } else if (status == 0xf0 || status == 0xf7) {
      uint32_t len = 0;
      if (!track.VarLen(len) || !track.Has(len)) return at + "a system-exclusive event's length runs past the end of its track";
      track.at += len;
      status = 0;
    } else {
      const int kind = status >> 4;
      const size_t dataBytes = (kind == 0xc || kind == 0xd) ? 1 : 2;
      if (!track.Has(dataBytes)) return at + "a channel event runs past the end of its track";
      const uint8_t key = track.bytes[track.at];
      const uint8_t velocity = dataBytes == 2 ? track.bytes[track.at + 1] : 0;
      track.at += dataBytes;
      if (kind == 0x9 && velocity > 0) out.notes.push_back({tick, key});
    }
  }
  return {};
}

// Every MTrk chunk in the file, other chunks skipped as the format asks.
Problem ReadTracks(Cursor& c, const MidiHeader& header, const std::string& name, std::vector<MidiTrack>& tracks,
                   TempoChanges& tempo) {
  for (uint32_t t = 0; t < header.trackCount && c.Has(8); ++t) {
    const size_t chunkAt = c.at;
    const uint32_t id = c.Big(4);
    const uint32_t length = c.Big(4);
    if (!c.Has(length)) return name + ": byte " + std::to_string(chunkAt) + ": chunk length " + std::to_string(length) + " runs past the end of the file (truncated?)";
    if (id != 0x4d54726b) {  // not "MTrk"
      c.at += length;
      --t;
      continue;
    }
    Cursor track{c.bytes.subspan(c.at, length)};
    const size_t base = c.at;
    c.at += length;
    MidiTrack out;
    if (Problem problem = ReadTrackEvents(track, base, name, out, tempo); !problem.empty()) return problem;
    tracks.push_back(std::move(out));
  }
  return {};
}

// Ticks to seconds: by the SMPTE rate, or through the tempo changes at the division's ticks per
// quarter. The seconds at each change are summed once, so a tick's time is a binary search and a
// file of many tempo events costs time in proportion to its size.
class TickClock {
 public:
  // `tempo` sorted by tick.
  TickClock(const MidiHeader& header, const TempoChanges& tempo) : header_(header), tempo_(tempo), secondsAtChange_(tempo.size()) {
    double seconds = 0;
    uint64_t from = 0;
    uint32_t perQuarter = 500000;
    for (size_t i = 0; i < tempo_.size(); ++i) {
      seconds += static_cast<double>(tempo_[i].first - from) / header_.division * perQuarter / 1e6;
      secondsAtChange_[i] = seconds;
      from = tempo_[i].first;
      perQuarter = tempo_[i].second;
    }
  }

  double SecondsAt(uint64_t tick) const {
    if (header_.smpteTicksPerSecond > 0) return static_cast<double>(tick) / header_.smpteTicksPerSecond;
    // The last change at or before `tick`.
    const auto after = std::upper_bound(tempo_.begin(), tempo_.end(), tick, [](uint64_t t, const auto& change) { return t < change.first; });
    if (after == tempo_.begin()) return static_cast<double>(tick) / header_.division * 500000 / 1e6;
    const size_t i = static_cast<size_t>(after - tempo_.begin()) - 1;
    return secondsAtChange_[i] + static_cast<double>(tick - tempo_[i].first) / header_.division * tempo_[i].second / 1e6;
  }

 private:
  const MidiHeader& header_;
  const TempoChanges& tempo_;
  std::vector<double> secondsAtChange_;
};

}  // namespace

ReadResult ReadMidi(std::span<const uint8_t> bytes, const std::string& name, const std::string& trackName) {
  Cursor c{bytes};
  MidiHeader header;
  if (Problem problem = ReadHeader(c, name, header); !problem.empty()) return ReadFailure(problem);
  std::vector<MidiTrack> tracks;
  TempoChanges tempo;
  if (Problem problem = ReadTracks(c, header, name, tracks, tempo); !problem.empty()) return ReadFailure(problem);
  if (tracks.empty()) return ReadFailure(name + ": no track (MTrk) in the file");

  const MidiTrack* picked = nullptr;
  std::string names;
  for (const MidiTrack& t : tracks) {
    if (!t.name.empty()) names += (names.empty() ? "\"" : ", \"") + t.name + "\"";
    if (trackName.empty() ? (!picked && !t.notes.empty()) : Lower(t.name) == Lower(trackName)) picked = picked ? picked : &t;
  }
  if (!picked)
    return ReadFailure(name + ": " + (trackName.empty() ? std::string("no track has notes") : "no track is named \"" + trackName + "\"") +
                       " (tracks: " + (names.empty() ? std::string("none named") : names) + ")");
  if (picked->notes.empty()) return ReadFailure(name + ": track \"" + picked->name + "\" has no notes");

  ImportedChart chart;
  chart.title = tracks.front().name;
  chart.notices.push_back("took track " + (picked->name.empty() ? std::string("(unnamed)") : "\"" + picked->name + "\"") + " of " +
                          std::to_string(tracks.size()));
  std::stable_sort(tempo.begin(), tempo.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  const TickClock clock(header, tempo);
  chart.tempo.push_back({0, 120});
  for (const auto& [tick, perQuarter] : tempo) {
    if (perQuarter == 0) continue;
    const double seconds = clock.SecondsAt(tick);
    if (seconds <= 0) chart.tempo.front().bpm = 60e6 / perQuarter;
    else chart.tempo.push_back({seconds, 60e6 / perQuarter});
  }
  for (const auto& [tick, pitch] : picked->notes) chart.notes.push_back({clock.SecondsAt(tick), 0, pitch, Note::tap});
  return {true, std::move(chart), {}};
}

}  // namespace music::import
