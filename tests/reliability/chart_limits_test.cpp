// A chart past the size the game promises to read (events, tracks) is refused with one line that
// says the limit, before any event is checked: 100,000 tracks or a million chips that break the
// spacing rule are one message, not a quadratic check or a million.
#include <gtest/gtest.h>

#include <string>

#include "music/SongLoader.h"

namespace {

std::string Chart(size_t tracks, size_t eventsPerTrack) {
  std::string text = R"({"version": 1, "title": "Big", "audio": "music.wav", "sampleRate": 44100,
    "tempo": [{"start": 0, "bpm": 120}], "tracks": [)";
  for (size_t t = 0; t < tracks; ++t) {
    text += (t ? ",{\"id\":\"t" : "{\"id\":\"t") + std::to_string(t) + "\",\"events\":[";
    for (size_t e = 0; e < eventsPerTrack; ++e) text += (e ? ",{\"start\":" : "{\"start\":") + std::to_string(e) + "}";
    text += "]}";
  }
  return text + "]}";
}

}  // namespace

TEST(ChartLimits, ChartsPastTheLimitsAreOneLineNamingTheLimit) {
  const struct {
    const char* what;
    std::string chart;
    std::string expected;
  } cases[] = {
      {"too many tracks", Chart(music::kMaxChartTracks + 1, 1),
       "tracks: holds " + std::to_string(music::kMaxChartTracks + 1) + " tracks, more than the " +
           std::to_string(music::kMaxChartTracks)},
      {"too many events in one track", Chart(1, music::kMaxChartEvents + 1),
       "more than the " + std::to_string(music::kMaxChartEvents)},
      {"too many events over all tracks", Chart(10, music::kMaxChartEvents / 10 + 1),
       "more than the " + std::to_string(music::kMaxChartEvents)},
      {"too many bytes", Chart(1, 1) + std::string(music::kMaxChartBytes, ' '), "bytes, more than the"},
  };
  music::SongLoadOptions options;
  options.decodeAudio = false;
  for (const auto& c : cases) {
    const auto result = music::ParseSong(c.chart, "/songs/big/chart.json", options);
    EXPECT_FALSE(result) << c.what;
    EXPECT_EQ(result.error.rfind("/songs/big/chart.json: ", 0), 0u) << c.what << ": " << result.error;
    EXPECT_NE(result.error.find(c.expected), std::string::npos) << c.what << ": " << result.error;
  }
  // Within the limits the chart is read on (here to its audio, which this folder lacks).
  const auto within = music::ParseSong(Chart(1, 10), "/songs/big/chart.json", options);
  EXPECT_EQ(within.error.find("more than the"), std::string::npos) << within.error;
}
