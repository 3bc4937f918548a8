/*
 * Fills the result screen's lesson from the level driver's run figures: counts, a timing line, a
 * bar chart of early and late hits, and a calibration hint. LateUpdate watches the HUD and calls
 * Fill once for each showing of the result screen. Start notes the song's high score, and Fill
 * compares the run with it to decide whether these figures are stored as the best run's.
 */
#include "game/level/ResultLesson.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/CalibrationRequest.h"
#include "game/level/KoreoManager.h"
#include "game/level/RunFigures.h"
#include "game/level/UI_Manager.h"
#include "game/progress/BestRunFigures.h"
#include "game/progress/Settings.h"
#include "game/progress/TrackScriptableObject.h"

namespace {
void SetText(const engine::Ref<engine::ui::Text>& ref, const std::string& text) {
  if (engine::ui::Text* t = ref.Get(); t && t->text != text) t->text = text;
}
void SetShown(engine::GameObject* object, bool shown) {
  if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}
}  // namespace

// Sorts offsets into equal columns from -rangeMs to +rangeMs. With 10 columns and a range of 100
// ms each is 20 ms wide: -100 lands in column 0, 0 in column 5, and 130 is counted in the last
// one. A column count below 1 is treated as 1, so the width never divides by zero.
std::vector<int> ResultLesson::Columns(const HitTiming& timing, int columns, double rangeMs) {
  std::vector<int> counts(static_cast<size_t>(std::max(columns, 1)), 0);
  const double width = 2 * rangeMs / static_cast<double>(counts.size());
  for (float offset : timing.OffsetsMs()) {
    const double at = std::floor((offset + rangeMs) / width);
    // Clamped while still a double, since converting a negative value to size_t would be
    // undefined.
    const auto column = static_cast<size_t>(std::clamp(at, 0.0, static_cast<double>(counts.size() - 1)));
    ++counts[column];
  }
  return counts;
}

std::string ResultLesson::TimingLine(const HitTiming& timing) {
  // The word follows the rounded mean, so 0.4 ms reads as on time and never as "0 ms late". A
  // negative mean is early, and labs drops its sign.
  const long mean = std::lround(timing.MeanMs());
  char line[96];
  std::snprintf(line, sizeof(line), "mean %ld ms %s  \xC2\xB7  unstable rate %.0f", std::labs(mean),
                mean > 0 ? "late" : mean < 0 ? "early" : "(on time)", timing.UnstableRate());
  return line;
}

void ResultLesson::Start() {
  if (auto* button = hintButton.Get()) button->onClick.AddPersistentListener(*this, &ResultLesson::Calibrate);
  const auto track = Orvane::Velmora::Settings::GetTargetTrack();
  // Taken before the run is scored, so a record this run sets itself does not change what Fill
  // compares against. Without a target track it stays 0.
  bestBefore_ = track ? track->GetHighScore() : 0;
}

void ResultLesson::LateUpdate() {
  const UI_Manager* hud = UI_Manager::instance.Get();
  if (!hud || !hud->ResultScreenShown()) return;
  // The HUD's count tells one showing from the next, so a result screen that comes up again is
  // filled again. It is noted before Fill, so a Fill that finds no driver is not retried for that
  // showing.
  if (shownFor_ != hud->ResultScreenCount()) {
    shownFor_ = hud->ResultScreenCount();
    Fill();
  }
}

void ResultLesson::Fill() {
  const KoreoManager* koreo = KoreoManager::instance.Get();
  if (!koreo) return;
  const RunFigures& figures = koreo->figures;
  SetText(perfectText, std::to_string(figures.perfect));
  SetText(plainText, std::to_string(figures.plain));
  SetText(missesText, std::to_string(figures.misses));
  SetText(streakText, std::to_string(figures.longestStreak));
  SetText(timingText, figures.timing.Count() > 0 ? TimingLine(figures.timing) : noTimingText);
  // The chart has as many columns as the layout has bars, so every bar index is valid in the
  // counts.
  const std::vector<int> columns = Columns(figures.timing, static_cast<int>(bars.size()), chartRangeMs);
  const int tallest = columns.empty() ? 0 : *std::max_element(columns.begin(), columns.end());
  for (size_t i = 0; i < bars.size(); ++i)
    if (engine::ui::RectTransform* bar = bars[i].Get()) {
      // An empty column keeps a sliver, so the chart's span reads even without catches.
      const float share = tallest > 0 ? static_cast<float>(columns[i]) / static_cast<float>(tallest) : 0.0f;
      // Heights are relative to the tallest column: with 8 hits there, a column of 2 gets a
      // quarter of barsMaxHeight.
      bar->sizeDelta.y = std::max(4.0f, share * barsMaxHeight);
    }
  const auto hint = CalibrationHint(figures.timing);
  if (hint) SetText(hintText, *hint);
  // Without a hint the button is hidden, and the old hint text is left as it is.
  if (auto* button = hintButton.Get()) SetShown(&button->Object(), hint.has_value());

  // A run that reaches the song's best keeps its figures beside it (a watched run plays on a
  // sandbox, so this keeps nothing of its own).
  const auto track = Orvane::Velmora::Settings::GetTargetTrack();
  // A tie with the old best replaces the kept figures too, but a score of 0 never does. bestKept_
  // limits this to one write, even if the result screen is shown again.
  if (!bestKept_ && track && koreo->scores > 0 && koreo->scores >= bestBefore_) {
    bestKept_ = true;
    Orvane::Velmora::StoredRunFigures kept;
    kept.perfect = figures.perfect;
    kept.plain = figures.plain;
    kept.misses = figures.misses;
    kept.longestStreak = figures.longestStreak;
    // Stored as whole numbers in finer units to keep some precision: a mean of 12.3 ms becomes
    // 12300, and an unstable rate of 84.6 becomes 846.
    kept.meanUs = static_cast<int>(std::lround(figures.timing.MeanMs() * 1000));
    kept.unstableRateX10 = static_cast<int>(std::lround(figures.timing.UnstableRate() * 10));
    Orvane::Velmora::BestRunFigures::Write(*track, kept);
  }
}

void ResultLesson::Calibrate() {
  // The request is set before leaving, so it is already in place when the menu comes up.
  GetWorld().Service<CalibrationRequest>().openOnMenu = true;
  if (UI_Manager* hud = UI_Manager::instance.Get()) hud->ReturnToMenu();
}

void ResultLesson::RemapRefs(const engine::RefRemap& map) {
  for (auto* ref : {&perfectText, &plainText, &missesText, &streakText, &timingText, &hintText}) ref->Remap(map);
  hintButton.Remap(map);
  for (auto& bar : bars) bar.Remap(map);
}
