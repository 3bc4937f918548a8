// Feedback in play: each verdict's word, sound and streak, and the death's flash; the sounds are
// synthesised within their level and without clicks at either end.
#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "game/level/FeedbackSounds.h"
#include "game/level/PlayFeedback.h"
#include "hud/HudRig.h"

using namespace hud_test;

namespace {
// Drives a started level through its scoring calls and reads back what the player would see and
// hear: the word, the streak line, the flash and the clips. The synthesis check needs no level and
// works directly on sample buffers. The other tests fetch the feedback instance only after
// StartLevel, because it comes up with the level's HUD.
class PlayFeedbackTest : public HudRig {};
}  // namespace

TEST(FeedbackSounds, ToneStaysWithinItsLevelStartsAndEndsSilentAndRepeatsExactly) {
  struct Case {
    const char* name;
    level_feedback::ToneSpec spec;
  };
  // The second case mixes in a sweep and noise, so the level bound and the exact repeat are also
  // checked on a signal that is not a plain tone.
  for (const Case& c : {Case{"bell", {.hz = {988, 1319}, .seconds = 0.16f, .decay = 0.06f, .volume = 0.4f}},
                        Case{"sweep with noise", {.hz = {220}, .sweepTo = 0.25f, .seconds = 0.6f, .decay = 0.3f,
                                                  .noise = 0.35f, .volume = 0.45f}}}) {
    SCOPED_TRACE(c.name);
    const auto clip = level_feedback::Synthesize(c.name, c.spec, 44100);
    const std::vector<float>& s = clip->Samples();
    // The length is cut to whole samples: 0.16 s at 44100 Hz gives 7056.
    ASSERT_EQ(s.size(), static_cast<size_t>(c.spec.seconds * 44100));
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, c.spec.volume + 1e-6f);
    // With the lower bound, the bell's peak at volume 0.4 has to lie between 0.12 and 0.4.
    EXPECT_GT(peak, c.spec.volume * 0.3f) << "audible";
    EXPECT_LT(std::fabs(s.front()), 0.01f);
    EXPECT_LT(std::fabs(s.back()), 0.01f);
    // Sample-for-sample equality needs the same noise on both calls; a generator seeded afresh
    // each time would fail the second case.
    EXPECT_EQ(level_feedback::Synthesize(c.name, c.spec, 44100)->Samples(), s);
  }
}

TEST_F(PlayFeedbackTest, EachVerdictShowsItsWordAndTheStreakCountsCatchesInARow) {
  StartLevel();
  PlayFeedback* feedback = PlayFeedback::instance.Get();
  ASSERT_NE(feedback, nullptr) << "hud.json has a feedback section";
  engine::ui::Text& word = *feedback->judgement;
  engine::ui::Text& streak = *feedback->streak;

  koreo->UpdateScores(1, true);
  EXPECT_TRUE(word.Object().ActiveSelf());
  EXPECT_EQ(word.text, "PERFECT");
  EXPECT_FALSE(streak.Object().ActiveSelf()) << "one catch is no streak yet";
  koreo->UpdateScores(1, false);
  EXPECT_EQ(word.text, "GOOD");
  // Third catch in a row: one perfect and two good ones count alike towards the streak.
  koreo->UpdateScores(1, false);
  EXPECT_TRUE(streak.Object().ActiveSelf());
  EXPECT_EQ(streak.text, "3 IN A ROW");
  koreo->UpdateScores(10);  // a spin zone: no word of its own, the streak stands
  EXPECT_EQ(feedback->Streak(), 3);

  RunFor(1.0);
  EXPECT_FALSE(word.Object().ActiveSelf()) << "the word fades away";

  // Zero points make this a miss. Word, streak and flash all change within the call itself, as no
  // frame runs before the checks.
  koreo->UpdateScores(0, false);  // the miss that ends the run
  EXPECT_EQ(word.text, "MISS");
  EXPECT_FALSE(streak.Object().ActiveSelf());
  EXPECT_TRUE(feedback->flash->Object().ActiveSelf());
  RunFor(0.5);
  EXPECT_FALSE(feedback->flash->Object().ActiveSelf()) << "the flash is short";
}

TEST_F(PlayFeedbackTest, TheSoundsPlayAtTheEffectsVolume) {
  // A percentage, set before the level starts: 40 becomes 0.4 on the source. A change during play
  // is not covered here.
  prefs.SetInt(Keys::EffectsVolume, 40);
  StartLevel();
  PlayFeedback* feedback = PlayFeedback::instance.Get();
  ASSERT_NE(feedback, nullptr);
  for (const auto* clip : {&feedback->catchSound, &feedback->perfectSound, &feedback->missSound, &feedback->deathSound})
    EXPECT_TRUE(*clip) << "every sound is made";
  const auto* source = feedback->Object().GetComponent<engine::AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_FLOAT_EQ(source->volume.Get(), 0.4f);
}
