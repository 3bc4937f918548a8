/*
 * Wraps GL programs, textures and indexed meshes in objects that own the GL names, with 0 meaning
 * nothing is held. Build and the Upload methods create or replace the GL side; the other methods
 * bind it and draw. Moving takes the names out of the source, so one owner deletes each object.
 * The context must be current for all of this, including the destruction of an object that still
 * holds a name.
 */
#include "platform/gl/GlResources.h"

#include <cstddef>
#include <utility>

#include "platform/gl/DriverLeakScope.h"

namespace desktop {

namespace {
// GL joins the two strings, which keeps the #version line first, as GLSL requires. ES fragment
// shaders have no default float precision, hence the longer header there. Returns 0 on failure,
// with the shader already deleted.
GLuint Compile(GLenum type, const char* name, const char* body, bool es, std::string* error) {
  const char* header = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
  const char* sources[2] = {header, body};
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 2, sources, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
    if (error)
      *error = std::string("shader '") + name + "' (" + (type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
               ") does not compile: " + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}
}  // namespace

ShaderProgram::~ShaderProgram() {
  if (id_) glDeleteProgram(id_);
}

bool ShaderProgram::Build(const char* name, const char* vs, const char* fs, bool es, std::string* error) {
  const GLuint v = Compile(GL_VERTEX_SHADER, name, vs, es, error);
  if (!v) return false;
  const GLuint f = Compile(GL_FRAGMENT_SHADER, name, fs, es, error);
  if (!f) {
    // No program holds the vertex shader yet, so it has to be deleted by hand.
    glDeleteShader(v);
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, v);
  glAttachShader(program, f);
  glLinkProgram(program);
  // Deleting an attached shader only marks it; GL frees it along with the program, so neither path
  // below has shaders to clean up.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof(log) - 1, nullptr, log);
    if (error) *error = std::string("shader '") + name + "' does not link: " + log;
    glDeleteProgram(program);
    return false;
  }
  // The old program goes only after the new one has linked, so a failed rebuild leaves it usable.
  // Uniform locations taken from it must be looked up again after a successful one.
  if (id_) glDeleteProgram(id_);
  id_ = program;
  return true;
}

Texture::~Texture() {
  if (id_) glDeleteTextures(1, &id_);
}

Texture::Texture(Texture&& o) noexcept
    : id_(std::exchange(o.id_, 0)), width_(o.width_), height_(o.height_) {}

Texture& Texture::operator=(Texture&& o) noexcept {
  // Without this check, a self-move would delete the texture and then keep its dead name.
  if (this != &o) {
    if (id_) glDeleteTextures(1, &id_);
    id_ = std::exchange(o.id_, 0);
    width_ = o.width_;
    height_ = o.height_;
  }
  return *this;
}

void Texture::Upload(const RgbaImage& image, bool mipmaps) {
  // Repeated uploads reuse the same name, so Id() stays the same while size and pixels change.
  if (!id_) glGenTextures(1, &id_);
  width_ = image.width;
  height_ = image.height;
  glBindTexture(GL_TEXTURE_2D, id_);
  // Rows are read without padding; the setting belongs to the context and stays in force after
  // this call.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (mipmaps) {
    {
      // Mesa builds its mipmap machinery on first use and keeps it until the process ends.
      DriverLeakScope driverAllocations;
      glGenerateMipmap(GL_TEXTURE_2D);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  } else {
    // GL's default minifying filter expects mipmaps, and without them the texture would be
    // incomplete and not show its pixels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
}

// The unit stays active, so later texture binds affect it until another is chosen.
void Texture::Bind(int unit) const {
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  glBindTexture(GL_TEXTURE_2D, id_);
}

GpuMesh::~GpuMesh() { Release(); }

GpuMesh::GpuMesh(GpuMesh&& o) noexcept
    : vao_(std::exchange(o.vao_, 0)), vbo_(std::exchange(o.vbo_, 0)), ibo_(std::exchange(o.ibo_, 0)),
      count_(std::exchange(o.count_, 0)) {}

GpuMesh& GpuMesh::operator=(GpuMesh&& o) noexcept {
  if (this != &o) {
    Release();
    vao_ = std::exchange(o.vao_, 0);
    vbo_ = std::exchange(o.vbo_, 0);
    ibo_ = std::exchange(o.ibo_, 0);
    count_ = std::exchange(o.count_, 0);
  }
  return *this;
}

void GpuMesh::Release() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  vao_ = vbo_ = ibo_ = 0;
  count_ = 0;
}

// Data without indices leaves the mesh empty with no GL objects, and both draw methods then return
// early.
void GpuMesh::Upload(const MeshData& data) {
  Release();
  count_ = static_cast<GLsizei>(data.indices.size());
  if (count_ == 0) return;
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &ibo_);
  // The vertex array records this binding, so it must be made while that array is bound and left
  // in place until the array is unbound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, px)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, nx)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, u)));
  glBindVertexArray(0);
}

// An instance is 29 floats: 16 for the model matrix, 9 for the normal matrix and 4 for the colour.
// The normal matrix's last column, for example, is attribute 9 at float 22, byte 88. The pointers
// are set on every call because buffer, offset and stride may differ.
void GpuMesh::DrawInstanced(GLuint instances, size_t offset, GLsizei stride, GLsizei count) const {
  if (count_ == 0 || count <= 0) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, instances);
  const auto attribute = [&](GLuint location, GLint floats, size_t at) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, floats, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset + at));
    // A divisor of 1 advances the attribute once per instance instead of once per vertex.
    glVertexAttribDivisor(location, 1);
  };
  for (GLuint column = 0; column < 4; ++column) attribute(3 + column, 4, column * 4 * sizeof(float));
  for (GLuint column = 0; column < 3; ++column) attribute(7 + column, 3, (16 + column * 3) * sizeof(float));
  attribute(10, 4, 25 * sizeof(float));
  glDrawElementsInstanced(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr, count);
}

void GpuMesh::Draw() const {
  if (count_ == 0) return;
  glBindVertexArray(vao_);
  glDrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr);
}

}  // namespace desktop
