// The road an imported chart gets, at the edges of its rules and in its background effect: the
// effect fires at the first object, at each spin zone and then every 32 beats of the tempo of the
// moment (not every 32 seconds), and notes right at a rule's limit fall on the side it names.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "music/Song.h"
#include "music/check/ChartRules.h"
#include "music/import/RoadBuilder.h"

namespace {

using music::import::Note;
constexpr int kRate = 1000;  // one sample a millisecond
constexpr int kAudio = 60 * kRate;

Note Tap(double s, int lane = 0) { return {s, 0, lane, Note::tap, -1}; }
Note Spin(double from, double to) { return {from, to, 0, Note::spin, -1}; }

music::import::RoadSettings Settings() {
  music::import::RoadSettings settings;
  settings.rules.chipsOnScreen = 8;
  settings.rules.endAfterLastSpinZone = true;
  return settings;
}

std::vector<int> Starts(const music::EventTrack& track) {
  std::vector<int> out;
  for (const music::Event& e : track.Events()) out.push_back(e.startSample);
  return out;
}

struct EffectCase {
  const char* name;
  std::vector<music::import::TempoPoint> tempo;
  std::vector<Note> notes;
  std::vector<int> effects;  // samples
};

std::vector<Note> TapsEvery(double from, double to, double apart) {
  std::vector<Note> notes;
  for (int i = 0; from + i * apart <= to + 1e-9; ++i) notes.push_back(Tap(from + i * apart, i % 2));
  return notes;
}

TEST(ImportedRoad, TheBackgroundEffectFiresEvery32BeatsAtEachSpinZoneAndAtTheFirstObject) {
  std::vector<Note> withZone = TapsEvery(10, 29, 0.5);
  withZone.push_back(Spin(30, 35));
  for (Note n : TapsEvery(37, 56, 0.5)) withZone.push_back(n);
  const std::vector<EffectCase> cases = {
      // 32 beats at 120 BPM are 16 s.
      {"120 BPM", {{0, 120}}, TapsEvery(10, 56, 0.5), {10000, 26000, 42000}},
      // 32 beats at 60 BPM are 32 s.
      {"60 BPM", {{0, 60}}, TapsEvery(10, 56, 1), {10000, 42000}},
      // A zone fires at once and starts the count again from itself.
      {"a spin zone", {{0, 120}}, withZone, {10000, 26000, 30000, 46000}},
      // The beats are counted at the tempo where the count starts: 60 BPM at 10 s, 120 at 42 s.
      {"a tempo change", {{0, 60}, {30, 120}}, TapsEvery(10, 59, 0.5), {10000, 42000, 58000}},
      // The count runs from the object that fired; the first chip at or after 32 beats fires.
      {"chips off the beat", {{0, 120}}, TapsEvery(10.3, 45, 0.7), {10300, 26400, 42500}},
  };
  for (const EffectCase& c : cases) {
    SCOPED_TRACE(c.name);
    music::import::ImportedChart chart;
    chart.tempo = c.tempo;
    chart.notes = c.notes;
    const auto build = music::import::BuildRoad(chart, kRate, kAudio, Settings());
    ASSERT_TRUE(build.ok) << build.error;
    ASSERT_EQ(build.tracks.size(), 2u);
    EXPECT_EQ(build.tracks[1].Id(), "SpecialEffect");
    EXPECT_EQ(Starts(build.tracks[1]), c.effects);
    for (const music::Event& e : build.tracks[1].Events()) EXPECT_FALSE(e.hasPayload);
  }
}

struct EdgeCase {
  const char* name;
  std::vector<Note> extra;  // beside ten chips a beat apart from 10 s, at 60 BPM
  std::vector<int> road;    // every road event's start, in samples, apart from the ten
};

TEST(ImportedRoad, ObjectsAtARulesLimitFallOnTheSideItNames) {
  const std::vector<EdgeCase> cases = {
      {"a chip at the intro's end is kept", {Tap(2.0)}, {2000}},
      {"a chip a sample inside the intro is dropped", {Tap(1.999)}, {}},
      {"a chip on the audio's last sample is kept", {Tap(59.0), Tap(60.0)}, {59000, 60000}},
      {"a chip a sample after the audio is dropped", {Tap(59.0), Tap(60.001)}, {59000}},
      // The zone must be 3 s, and 0.25 s more so rounding cannot break the rule.
      {"a zone exactly as long as it must be is kept", {Spin(30, 33.25), Tap(40)}, {30000, 40000}},
      {"a zone a sample shorter is dropped", {Spin(30, 33.249), Tap(40)}, {40000}},
      // A zone starting a whole beat after the last one's end is a zone of its own.
      {"zones a beat apart stay two", {Spin(30, 34), Spin(35, 39), Tap(41)}, {30000, 35000, 41000}},
      {"zones closer than a beat are one", {Spin(30, 34), Spin(34.999, 39), Tap(41)}, {30000, 41000}},
      // The run needs an object after the last zone: one and a half beats after its end.
      {"a closing zone gets a chip 1.5 beats after it", {Spin(30, 35)}, {30000, 36500}},
      {"a closing zone whose chip would be a sample before the end keeps it", {Spin(50, 58.499)}, {50000, 59999}},
      {"a closing zone whose chip would fall on the end goes", {Spin(50, 58.5)}, {}},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    music::import::ImportedChart chart;
    chart.tempo = {{0, 60}};
    for (int i = 0; i < 10; ++i) chart.notes.push_back(Tap(10 + i, i % 2));
    chart.notes.insert(chart.notes.end(), c.extra.begin(), c.extra.end());
    const auto build = music::import::BuildRoad(chart, kRate, kAudio, Settings());
    ASSERT_TRUE(build.ok) << build.error;
    std::vector<int> expected = c.road;
    for (int i = 0; i < 10; ++i) expected.push_back(10000 + 1000 * i);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Starts(build.tracks[0]), expected);
  }
}

// Tempo points given for one moment make one tempo section: the sections' starts always rise.
TEST(ImportedRoad, TempoPointsAtOneMomentMakeOneSection) {
  music::import::ImportedChart chart;
  chart.tempo = {{0, 60}, {20, 120}, {20, 90}, {20.0001, 100}, {35, 80}};
  for (int i = 0; i < 10; ++i) chart.notes.push_back(Tap(10 + i, i % 2));
  const auto build = music::import::BuildRoad(chart, kRate, kAudio, Settings());
  ASSERT_TRUE(build.ok) << build.error;
  std::vector<int> starts;
  for (const auto& section : build.tempo) starts.push_back(section.startSample);
  EXPECT_EQ(starts, (std::vector<int>{0, 20000, 35000})) << "20.0001 s is the same sample as 20 s at 1000 a second";
}

}  // namespace
