// Places a few widgets differently on a screen wider than tall (a desktop window): each keeps its
// designer placement for portrait and another for landscape, and the screen's shape picks one
// before the first frame (ahead of the lists that size their rows from a viewport) and again
// whenever the shape changes.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class RectTransform;
}

namespace Orvane::Velmora {

class LandscapeLayout : public engine::ComponentOf<LandscapeLayout> {
 public:
  static constexpr int kExecutionOrder = -20;

  struct Placement {
    engine::Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  };
  struct Entry {
    engine::Ref<engine::ui::RectTransform> rect;
    Placement portrait;
    Placement landscape;
  };
  std::vector<Entry> entries;

  // Remembers the widget's current placement as its portrait one.
  void Add(engine::ui::RectTransform& rect, const Placement& landscape);
  static Placement Of(const engine::ui::RectTransform& rect);
  static void Put(engine::ui::RectTransform& rect, const Placement& placement);

  void Start() override { Apply(); }
  void Update() override { Apply(); }
  void RemapRefs(const engine::RefRemap& map) override;

 private:
  void Apply();
  int m_shown = -1;  // 0 portrait, 1 landscape, -1 not yet
};

}  // namespace Orvane::Velmora
