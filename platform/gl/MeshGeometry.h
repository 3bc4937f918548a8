// Triangle meshes for the engine's primitive shapes, built on the CPU in the shapes' own local
// space (the sizes MeshShape::LocalBounds reports). No GL here, so tests can check the geometry.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/MeshShape.h"

namespace desktop {

struct MeshVertex {
  float px, py, pz;
  float nx, ny, nz;
  float u, v;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // triangles
};

// The geometry of `shape`. None gives an empty mesh; an Asset (whose file format the desktop does
// not read yet) gives a box filling its declared bounds, so it is still seen where it is.
MeshData BuildMesh(const engine::MeshShape& shape);

}  // namespace desktop
