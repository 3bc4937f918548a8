/*
 * Grows a box through its corners, because taking in an outside point changes both centre and
 * half-sizes.
 */
#include "engine/render/Bounds.h"

#include <algorithm>

namespace engine {

void Bounds::Encapsulate(Vec3 p) {
  const Vec3 lo = Min(), hi = Max();
  *this = FromMinMax({std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)},
                     {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)});
}

}  // namespace engine
