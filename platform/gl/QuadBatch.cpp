/*
 * Collects coloured, textured triangles in a CPU list and draws them together, one draw call per
 * run of equal texture. Init needs a current GL context and must come before the first draw.
 * Queued vertices wait until the texture changes or Flush is called, so a caller flushes before
 * changing the shader or blend state, and once at the end.
 */
#include "platform/gl/QuadBatch.h"

#include <cmath>
#include <cstddef>

namespace desktop {

namespace {
// Rounds to the nearest step, so 0.5 becomes 127.5 and then 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(engine::Clamp01(v) * 255.0f)); }
}  // namespace

QuadBatch::~QuadBatch() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
}

void QuadBatch::Init() {
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  // The buffer must be bound before the attribute calls, since each of them records the current
  // one in the vertex array.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, u)));
  glEnableVertexAttribArray(2);
  // GL_TRUE makes the shader see bytes 0..255 as 0..1.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, r)));
  glBindVertexArray(0);
  vertices_.reserve(4096);
}

QuadVertex QuadBatch::Vertex(engine::Vec3 p, float u, float v, engine::Color c) {
  return QuadVertex{p.x, p.y, p.z, u, v, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

void QuadBatch::SetTexture(GLuint texture) {
  if (texture == texture_) return;
  // Flush binds texture_, so queued vertices have to be drawn before it changes.
  Flush();
  texture_ = texture;
}

void QuadBatch::Quad(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c, const QuadVertex& d) {
  // The corners go round the quad in order, and both triangles share the a-c diagonal.
  vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

void QuadBatch::Triangle(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c) {
  vertices_.insert(vertices_.end(), {a, b, c});
}

void QuadBatch::Flush() {
  if (vertices_.empty()) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const size_t bytes = vertices_.size() * sizeof(QuadVertex);
  // A batch of 6000 bytes allocates 12000, so the store is next replaced when a batch exceeds
  // 12000.
  if (bytes > gpuCapacity_) {
    // The store grows (to twice the need) and is kept: later batches write into it.
    gpuCapacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gpuCapacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  ++draws_;
  vertices_.clear();
}

}  // namespace desktop
