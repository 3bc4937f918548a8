// Owners of GL objects (programs, textures, meshes). Each deletes its object when destroyed, so
// they must go before the GL context does; the renderer that holds them is torn down first.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gl/GlApi.h"
#include "platform/gl/MeshGeometry.h"
#include "platform/gl/StbCodecs.h"

namespace desktop {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links; the sources carry no #version line (it is chosen for the context: 330
  // core or 300 es). `name` is for error messages.
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource, bool es, std::string* error);
  void Use() const { glUseProgram(id_); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
  GLuint Id() const { return id_; }

 private:
  GLuint id_ = 0;
};

class Texture {
 public:
  Texture() = default;
  ~Texture();
  Texture(Texture&& other) noexcept;
  Texture& operator=(Texture&& other) noexcept;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Uploads RGBA pixels (first row on top = texture coordinate v 0). Mipmaps when asked.
  void Upload(const RgbaImage& image, bool mipmaps);
  void Bind(int unit = 0) const;
  GLuint Id() const { return id_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  GLuint id_ = 0;
  int width_ = 0, height_ = 0;
};

class GpuMesh {
 public:
  GpuMesh() = default;
  ~GpuMesh();
  GpuMesh(GpuMesh&& other) noexcept;
  GpuMesh& operator=(GpuMesh&& other) noexcept;
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  void Upload(const MeshData& data);
  void Draw() const;
  // Draws `count` copies with per-instance attributes 3 to 10 (model matrix, normal matrix,
  // colour; see the mesh shader) read from `instances`, starting `offset` bytes in, `stride` apart.
  void DrawInstanced(GLuint instances, size_t offset, GLsizei stride, GLsizei count) const;
  bool Empty() const { return count_ == 0; }

 private:
  void Release();
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  GLsizei count_ = 0;
};

}  // namespace desktop
