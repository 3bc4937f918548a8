/*
 * Intersects per axis; rectangles that do not meet give a max below min.
 */
#include "engine/ui/UiRect.h"

#include <algorithm>

namespace engine::ui {

UiRect UiRect::Intersect(const UiRect& o) const {
  return {{std::max(min.x, o.min.x), std::max(min.y, o.min.y)}, {std::min(max.x, o.max.x), std::min(max.y, o.max.y)}};
}

}  // namespace engine::ui
