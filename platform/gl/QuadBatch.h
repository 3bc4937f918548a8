// Collects textured, coloured triangles that share one texture and blend mode, and draws them in
// one call. The vertex storage, on both sides, grows to the busiest frame and is then reused, so
// drawing allocates nothing in the steady state.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "platform/gl/GlApi.h"

namespace desktop {

struct QuadVertex {
  float x, y, z;
  float u, v;
  uint8_t r, g, b, a;
};

class QuadBatch {
 public:
  QuadBatch() = default;
  ~QuadBatch();
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;

  void Init();
  // Switches to `texture`, drawing what was collected for the previous one first.
  void SetTexture(GLuint texture);
  GLuint CurrentTexture() const { return texture_; }

  static QuadVertex Vertex(engine::Vec3 p, float u, float v, engine::Color c);
  // Corners in order around the quad (two triangles: 0-1-2, 0-2-3).
  void Quad(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c, const QuadVertex& d);
  void Triangle(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c);

  // Draws and empties the batch (the caller has bound the program and set the blend state).
  void Flush();
  bool Empty() const { return vertices_.empty(); }
  // Draw calls made since the last ResetDrawCount (the renderer counts them per frame).
  int DrawCount() const { return draws_; }
  void ResetDrawCount() { draws_ = 0; }

 private:
  GLuint vao_ = 0, vbo_ = 0;
  int draws_ = 0;
  GLuint texture_ = 0;
  size_t gpuCapacity_ = 0;
  std::vector<QuadVertex> vertices_;
};

}  // namespace desktop
