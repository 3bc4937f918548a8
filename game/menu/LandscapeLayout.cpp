/*
 * Swaps the anchors, pivot, position and size of the listed widgets when the screen's shape
 * changes. Start and Update both go through Apply, which compares the current shape with m_shown.
 * It writes only when they differ, so changes made to a widget in between stay until the next
 * switch.
 */
#include "game/menu/LandscapeLayout.h"

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace Orvane::Velmora {

LandscapeLayout::Placement LandscapeLayout::Of(const engine::ui::RectTransform& r) {
  return {r.anchorMin, r.anchorMax, r.pivot, r.anchoredPosition, r.sizeDelta};
}

void LandscapeLayout::Put(engine::ui::RectTransform& r, const Placement& p) {
  r.anchorMin = p.anchorMin;
  r.anchorMax = p.anchorMax;
  r.pivot = p.pivot;
  r.anchoredPosition = p.anchoredPosition;
  r.sizeDelta = p.sizeDelta;
}

// Call this while the widget still has its portrait placement; an entry added after the first
// Apply is not placed until the shape next changes.
void LandscapeLayout::Add(engine::ui::RectTransform& rect, const Placement& landscape) {
  entries.push_back({rect, Of(rect), landscape});
}

void LandscapeLayout::Apply() {
  const engine::Vec2 screen = GetWorld().input().ScreenSize();
  // A square screen counts as portrait.
  const int shape = screen.x > screen.y ? 1 : 0;
  if (shape == m_shown) return;
  m_shown = shape;
  for (const Entry& e : entries)
    if (engine::ui::RectTransform* r = e.rect.Get()) Put(*r, shape ? e.landscape : e.portrait);
}

void LandscapeLayout::RemapRefs(const engine::RefRemap& map) {
  for (Entry& e : entries) e.rect.Remap(map);
}

}  // namespace Orvane::Velmora
