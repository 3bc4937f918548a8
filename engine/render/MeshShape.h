// What a mesh renderer draws: a built-in primitive (with the parameters that shape it) or a mesh
// asset by name, and the local bounds of that shape.
#pragma once

#include <cstdint>
#include <string>

#include "engine/render/Bounds.h"

namespace engine {

enum class PrimitiveKind : uint8_t {
  None,         // draws nothing; bounds are a point
  Cube,         // 1 x 1 x 1, centred
  Quad,         // 1 x 1 in the x-y plane, facing -z
  Plane,        // 10 x 10 in the x-z plane, facing +y
  Sphere,       // diameter 1
  Cylinder,     // diameter 1 along x and z, height 2 along y
  RingSegment,  // part of a flat ring around the z axis (see RingSegmentShape)
  Asset,        // a mesh asset the desktop loads by name; bounds are given with it
};

// A slice of a ring lying in the x-y plane around the local z axis: the space between two radii,
// from startDegrees (measured from +x toward +y) over arcDegrees, depth thick along z (centred).
struct RingSegmentShape {
  float innerRadius = 0.8f;
  float outerRadius = 1.0f;
  float startDegrees = 0.0f;
  float arcDegrees = 45.0f;
  float depth = 0.2f;
  friend bool operator==(const RingSegmentShape&, const RingSegmentShape&) = default;
};

struct MeshShape {
  PrimitiveKind kind = PrimitiveKind::None;
  std::string asset;    // Asset: the mesh's name under assets/
  RingSegmentShape ring;  // RingSegment
  Bounds assetBounds;   // Asset: its local bounds (headless never loads the mesh)

  static MeshShape Primitive(PrimitiveKind kind) {
    MeshShape s;
    s.kind = kind;
    return s;
  }
  static MeshShape Ring(RingSegmentShape ring) {
    MeshShape s;
    s.kind = PrimitiveKind::RingSegment;
    s.ring = ring;
    return s;
  }
  static MeshShape FromAsset(std::string name, Bounds localBounds) {
    MeshShape s;
    s.kind = PrimitiveKind::Asset;
    s.asset = std::move(name);
    s.assetBounds = localBounds;
    return s;
  }

  // Bounds of the shape in its own (local) space.
  Bounds LocalBounds() const;
};

// Parses "cube", "quad", "plane", "sphere", "cylinder", "ring", "none"; false for anything else.
bool ParsePrimitiveKind(std::string_view text, PrimitiveKind& out);

}  // namespace engine
