// The result screen's headline, so a clear never looks like a failed run: a clear (the end of the
// road reached, its third star) shows the clear's words and colour; a run that ended by a miss
// shows how far it came. Designer words and colours in hud.json ("outcome").
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class ResultOutcome : public engine::ComponentOf<ResultOutcome> {
 public:
  engine::Ref<engine::ui::Text> headline;   // designer
  engine::Ref<engine::ui::Image> panel;     // designer: the result panel, tinted by the outcome
  std::string clearText = "SONG CLEAR!", failFormat = "RUN OVER AT {}%";
  engine::Color clearColor{1, 0.85f, 0.3f, 1}, failColor{1, 0.45f, 0.4f, 1};
  engine::Color clearPanel{0.12f, 0.2f, 0.16f, 0.92f}, failPanel{0.22f, 0.1f, 0.12f, 0.92f};

  void LateUpdate() override;
  void RemapRefs(const engine::RefRemap& map) override;

  static std::string FailText(const std::string& format, float progress);
};
