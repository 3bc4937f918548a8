#include <algorithm>
#include <cstdint>
#include <iterator>

#include "import/ReaderCase.h"
#include "music/import/Readers.h"

namespace {

using import_test::ReaderCase;
using Bytes = std::vector<uint8_t>;

Bytes Header(int tracks, int division = 480) {
  return {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, static_cast<uint8_t>(tracks), static_cast<uint8_t>(division >> 8),
          static_cast<uint8_t>(division & 0xff)};
}
Bytes Track(const Bytes& body) {
  const auto n = static_cast<uint32_t>(body.size());
  // Sized once and filled in place: growing an 8-byte vector by insert trips GCC 12's
  // -Warray-bounds at -O2 (a false alarm that breaks the release build).
  Bytes out(8 + body.size());
  const uint8_t head[] = {'M', 'T', 'r', 'k', static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)};
  std::copy(std::begin(head), std::end(head), out.begin());
  std::copy(body.begin(), body.end(), out.begin() + 8);
  return out;
}
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// 120 BPM from the start, 60 BPM from tick 480 (half a second in; a delta of 0x83 0x60 is 480).
const Bytes kTempo = Track({0, 0xff, 0x51, 3, 0x07, 0xa1, 0x20, 0x83, 0x60, 0xff, 0x51, 3, 0x0f, 0x42, 0x40, 0, 0xff, 0x2f, 0});
// "Lead": notes at ticks 0, 480 (running status, the second note-on with velocity 0 as its off)
// and 1440 (two seconds after the tempo change).
const Bytes kLead = Track({0, 0xff, 0x03, 4, 'L', 'e', 'a', 'd', 0, 0x90, 60, 100, 0x83, 0x60, 60, 0, 0, 62, 100, 0x87, 0x40, 64, 100,
                           0, 0xff, 0x2f, 0});
const Bytes kBass = Track({0, 0xff, 0x03, 4, 'B', 'a', 's', 's', 0, 0x91, 40, 100, 0, 0xff, 0x2f, 0});

struct MidiCase {
  const char* label;
  Bytes bytes;
  std::string track;
  std::string error;
  import_test::Expected expected;
};

TEST(MidiReader, ReadsTheTableOfFiles) {
  const std::vector<MidiCase> cases = {
      {"a tempo map and the first track with notes", Join({Header(3), kTempo, kLead, kBass}), "", "",
       {{0, 0.5, 2.5}, {}, {{0, 120}, {0.5, 60}}, "\"Lead\""}},
      {"a track by name", Join({Header(3), kTempo, kLead, kBass}), "bass", "", {{0}, {}, {{0, 120}, {0.5, 60}}, "\"Bass\""}},
      // A note-off (with its release velocity), channel pressure (one data byte) and a pitch bend (two)
      // between two notes 192 ticks apart, at the default 120 BPM.
      {"events between the notes that are no notes",
       Join({Header(1), Track({0, 0x90, 60, 100, 0x60, 0x80, 60, 64, 0, 0xd0, 64, 0, 0xe0, 0, 64, 0x60, 0x90, 62, 100, 0, 0xff, 0x2f, 0})}),
       "", "", {{0, 0.2}, {}, {{0, 120}}}},
      {"no such track", Join({Header(3), kTempo, kLead, kBass}), "Drums", "no track is named \"Drums\" (tracks: \"Lead\", \"Bass\")", {}},
      {"not MIDI", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "", "not a Standard MIDI file", {}},
      {"a chunk longer than the file", Join({Header(1), Bytes{'M', 'T', 'r', 'k', 0x7f, 0xff, 0xff, 0xff, 0}}), "",
       "byte 14: chunk length 2147483647 runs past the end of the file", {}},
      {"a meta event longer than its track", Join({Header(1), Track({0, 0xff, 0x03, 0x7f, 'x'})}), "", "runs past the end of its track", {}},
      {"a data byte with no status", Join({Header(1), Track({0, 60, 100})}), "", "a data byte without a status", {}},
      {"a delta time that never ends", Join({Header(1), Track({0xff, 0xff, 0xff, 0xff, 0x7f})}), "", "a delta time runs past", {}},
      {"no notes anywhere", Join({Header(1), kTempo}), "", "no track has notes", {}},
      // Two changes at one tick: the last holds from there (0.5 s at 240 BPM: 1440 is at 1.0 s).
      {"two tempo changes at one tick",
       Join({Header(2),
             Track({0, 0xff, 0x51, 3, 0x07, 0xa1, 0x20, 0x83, 0x60, 0xff, 0x51, 3, 0x0f, 0x42, 0x40, 0, 0xff, 0x51, 3, 0x03, 0xd0, 0x90, 0,
                    0xff, 0x2f, 0}),
             kLead}),
       "", "", {{0, 0.5, 1.0}, {}, {{0, 120}, {0.5, 60}, {0.5, 240}}}},
  };
  for (const auto& c : cases) {
    const ReaderCase row{c.label, "", c.error, c.expected};
    import_test::Check(row, music::import::ReadMidi(c.bytes, "x.mid", c.track));
  }
}

}  // namespace
