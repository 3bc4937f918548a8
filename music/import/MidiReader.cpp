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

}  // namespace

ReadResult ReadMidi(std::span<const uint8_t> bytes, const std::string& name, const std::string& trackName) {
  Cursor c{bytes};
  if (!c.Has(14) || c.Big(4) != 0x4d546864) return ReadFailure(name + ": byte 0: not a Standard MIDI file (no \"MThd\" header)");
  const uint32_t headerLength = c.Big(4);
  if (headerLength < 6 || !c.Has(headerLength)) return ReadFailure(name + ": byte 4: header length " + std::to_string(headerLength) + " does not fit the file");
  const uint32_t format = c.Big(2);
  const uint32_t trackCount = c.Big(2);
  const uint32_t division = c.Big(2);
  c.at += headerLength - 6;
  if (format > 2) return ReadFailure(name + ": byte 8: MIDI format " + std::to_string(format) + " is not 0, 1 or 2");
  if (division == 0) return ReadFailure(name + ": byte 12: a division of 0 ticks");
  // Ticks per second for SMPTE timing; 0 when the division counts ticks per quarter note.
  double smpteTicksPerSecond = 0;
  if (division & 0x8000) {
    const int fps = 256 - static_cast<int>(division >> 8);
    smpteTicksPerSecond = (fps == 29 ? 29.97 : fps) * static_cast<double>(division & 0xff);
    if (!(smpteTicksPerSecond > 0)) return ReadFailure(name + ": byte 12: a SMPTE division without frames or ticks");
  }

  std::vector<MidiTrack> tracks;
  std::vector<std::pair<uint64_t, uint32_t>> tempo;  // tick, microseconds per quarter
  for (uint32_t t = 0; t < trackCount && c.Has(8); ++t) {
    const size_t chunkAt = c.at;
    const uint32_t id = c.Big(4);
    const uint32_t length = c.Big(4);
    if (!c.Has(length)) return ReadFailure(name + ": byte " + std::to_string(chunkAt) + ": chunk length " + std::to_string(length) + " runs past the end of the file (truncated?)");
    if (id != 0x4d54726b) {  // not "MTrk": skipped, as the format asks
      c.at += length;
      --t;
      continue;
    }
    Cursor track{bytes.subspan(c.at, length)};
    const size_t base = c.at;
    c.at += length;
    MidiTrack out;
    uint64_t tick = 0;
    uint8_t status = 0;
    while (track.Has(1)) {
      const std::string at = name + ": byte " + std::to_string(base + track.at) + ": ";
      uint32_t delta = 0;
      if (!track.VarLen(delta)) return ReadFailure(at + "a delta time runs past the end of its track");
      tick += delta;
      if (!track.Has(1)) return ReadFailure(at + "an event is missing after its delta time");
      uint8_t b = track.bytes[track.at];
      if (b & 0x80) {
        status = b;
        ++track.at;
      } else if (!(status & 0x80)) {
        return ReadFailure(at + "a data byte without a status before it");
      }
      if (status == 0xff) {
        if (!track.Has(1)) return ReadFailure(at + "a meta event without a type");
        const uint8_t type = track.bytes[track.at++];
        uint32_t len = 0;
        if (!track.VarLen(len) || !track.Has(len)) return ReadFailure(at + "a meta event's length runs past the end of its track");
        if (type == 0x51 && len == 3) tempo.push_back({tick, (uint32_t{track.bytes[track.at]} << 16) | (uint32_t{track.bytes[track.at + 1]} << 8) | track.bytes[track.at + 2]});
        if (type == 0x03) out.name.assign(reinterpret_cast<const char*>(track.bytes.data() + track.at), len);
        track.at += len;
        status = 0;  // meta and system events cancel running status
        if (type == 0x2f) break;
      } else if (status == 0xf0 || status == 0xf7) {
        uint32_t len = 0;
        if (!track.VarLen(len) || !track.Has(len)) return ReadFailure(at + "a system-exclusive event's length runs past the end of its track");
        track.at += len;
        status = 0;
      } else {
        const int kind = status >> 4;
        const size_t dataBytes = (kind == 0xc || kind == 0xd) ? 1 : 2;
        if (!track.Has(dataBytes)) return ReadFailure(at + "a channel event runs past the end of its track");
        const uint8_t key = track.bytes[track.at];
        const uint8_t velocity = dataBytes == 2 ? track.bytes[track.at + 1] : 0;
        track.at += dataBytes;
        if (kind == 0x9 && velocity > 0) out.notes.push_back({tick, key});
      }
    }
    tracks.push_back(std::move(out));
  }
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
  // Seconds at each tempo change, summed once, so finding a tick's time is a binary search: a file
  // of many tempo events costs time in proportion to its size.
  std::vector<double> secondsAtChange(tempo.size());
  {
    double seconds = 0;
    uint64_t from = 0;
    uint32_t perQuarter = 500000;
    for (size_t i = 0; i < tempo.size(); ++i) {
      seconds += static_cast<double>(tempo[i].first - from) / division * perQuarter / 1e6;
      secondsAtChange[i] = seconds;
      from = tempo[i].first;
      perQuarter = tempo[i].second;
    }
  }
  auto secondsAt = [&](uint64_t tick) {
    if (smpteTicksPerSecond > 0) return static_cast<double>(tick) / smpteTicksPerSecond;
    // The last change at or before `tick`.
    const auto after = std::upper_bound(tempo.begin(), tempo.end(), tick, [](uint64_t t, const auto& change) { return t < change.first; });
    if (after == tempo.begin()) return static_cast<double>(tick) / division * 500000 / 1e6;
    const size_t i = static_cast<size_t>(after - tempo.begin()) - 1;
    return secondsAtChange[i] + static_cast<double>(tick - tempo[i].first) / division * tempo[i].second / 1e6;
  };
  chart.tempo.push_back({0, 120});
  for (const auto& [tick, perQuarter] : tempo) {
    if (perQuarter == 0) continue;
    const double seconds = secondsAt(tick);
    if (seconds <= 0) chart.tempo.front().bpm = 60e6 / perQuarter;
    else chart.tempo.push_back({seconds, 60e6 / perQuarter});
  }
  for (const auto& [tick, pitch] : picked->notes) chart.notes.push_back({secondsAt(tick), 0, pitch, Note::tap});
  return {true, std::move(chart), {}};
}

}  // namespace music::import
