// A plain click track (120 BPM, an accent every fourth beat), a minute of it and a long one: the
// tempo found is the click's, at any length. An hour of it once came out at a third (40 BPM),
// the tracker having locked onto every third click.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "music/autochart/BeatAnalysis.h"

namespace {

engine::AudioClip ClickTrack(double bpm, double seconds, int rate) {
  std::vector<float> samples(static_cast<size_t>(seconds * rate), 0.0f);
  // Digital silence between the clicks, as a generator (sox synth) writes them.
  const double beat = 60.0 / bpm;
  const int clickFrames = rate / 100;  // 10 ms
  for (int k = 0; k * beat < seconds; ++k) {
    const size_t at = static_cast<size_t>(std::llround(k * beat * rate));
    const float level = k % 4 == 0 ? 0.9f : 0.5f;
    const double hz = k % 4 == 0 ? 1500 : 1000;
    for (int i = 0; i < clickFrames && at + static_cast<size_t>(i) < samples.size(); ++i)
      samples[at + static_cast<size_t>(i)] =
          level * static_cast<float>(std::sin(2 * M_PI * hz * i / rate) * (1.0 - static_cast<double>(i) / clickFrames));
  }
  return engine::AudioClip("click", 1, rate, std::move(samples));
}

TEST(ClickTrackTempo, AMinuteAndALongOneOfA120BpmClickAreBothFoundAt120) {
  // The long one at a telephone rate keeps the test's memory small; the tracker's frames keep
  // their length in time at every rate.
  const long minutes = std::getenv("VELMORA_LONG_CLICK_MINUTES") ? std::atol(std::getenv("VELMORA_LONG_CLICK_MINUTES")) : 20;
  const struct {
    double seconds;
    int rate;
  } cases[] = {{60, 44100}, {60.0 * static_cast<double>(minutes), 8000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.seconds) + " s");
    const auto analysis = music::autochart::Analyse(ClickTrack(120, c.seconds, c.rate));
    EXPECT_NEAR(analysis.bpm, 120, 0.5) << analysis.trackedBeats << " beats tracked, " << analysis.onsets.size() << " onsets";
  }
}

}  // namespace
