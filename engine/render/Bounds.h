// An axis-aligned box given by its centre and half-sizes, as renderers report where they are.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct Bounds {
  Vec3 center{};
  Vec3 extents{};  // half the size along each axis, never negative

  static Bounds FromMinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
  Vec3 Min() const { return center - extents; }
  Vec3 Max() const { return center + extents; }
  Vec3 Size() const { return extents * 2.0f; }
  bool Contains(Vec3 p) const {
    const Vec3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  // Grows the box just enough to hold p.
  void Encapsulate(Vec3 p);
  friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace engine
