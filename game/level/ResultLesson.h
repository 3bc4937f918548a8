// What the result screen teaches beside score and stars: perfect and plain catches, misses, the
// longest streak, a chart of how early or late the catches came (each against its chip's moment
// in the song), their mean and unstable rate, and a hint that leads to the calibration screen when
// the mean says the audio offset is off; and it keeps the figures of a new best for the song
// (BestRunFigures). Designer widgets and words in hud.json ("lesson"). The screen's replay
// buttons are ReplayWidgets, which the replays drive.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui
class HitTiming;

class ResultLesson : public engine::ComponentOf<ResultLesson> {
 public:
  // Designer.
  engine::Ref<engine::ui::Text> perfectText, plainText, missesText, streakText, timingText, hintText;
  engine::Ref<engine::ui::Button> hintButton;
  std::vector<engine::Ref<engine::ui::RectTransform>> bars;  // the chart's columns, early to late
  float barsMaxHeight = 160;
  float chartRangeMs = 80;  // the chart spans -range..+range; offsets beyond land in the end columns
  std::string noTimingText = "no catches timed";

  void Start() override;
  void LateUpdate() override;
  void RemapRefs(const engine::RefRemap& map) override;

  // How many of `timing`'s offsets fall in each of `columns` columns over -range..+range ms.
  static std::vector<int> Columns(const HitTiming& timing, int columns, double rangeMs);
  // "mean 23 ms late · unstable rate 142" (or "early", "on time").
  static std::string TimingLine(const HitTiming& timing);

 private:
  void Fill();
  void Calibrate();

  int shownFor_ = 0;  // the result screen count the figures were filled for
  int bestBefore_ = 0;
  bool bestKept_ = false;
};
