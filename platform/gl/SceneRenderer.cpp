/*
 * Turns the world's object tree into GL draws. Render works out what the live cameras can see,
 * walks the tree once with Collect to fill flat lists of meshes, sprites, particle systems and
 * lights, then hands those lists to DrawCamera for each live camera. There, opaque and blending
 * meshes become ranges of one shared instance list, which is uploaded before the first mesh draw,
 * while sprites and particles go through the quad batch. The lists hold pointers into the world's
 * components and materials, so these must stay put until Render returns. Init has to succeed
 * before the first Render.
 */
#include "platform/gl/SceneRenderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/gl/ParticleSimulator.h"
#include "platform/gl/Shaders.h"
#include "platform/gl/TextureCache.h"

namespace desktop {

using engine::Color;
using engine::Vec3;

namespace {

// Alpha is multiplied along with the colour, so nested fades compound: 0.5 under 0.5 gives 0.25.
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

bool ContainsNoCase(const std::string& text, std::string_view word) {
  return std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
           // The casts matter because std::tolower is undefined for negative values, which a plain
           // char may hold for non-ASCII text.
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         }) != text.end();
}

void SetBlend(engine::BlendMode mode) {
  switch (mode) {
    case engine::BlendMode::Opaque:
      glDisable(GL_BLEND);
      break;
    case engine::BlendMode::Transparent:
      glEnable(GL_BLEND);
      // Alpha gets its own factors so that coverage adds up in the target: 0.5 drawn over 0.5
      // gives 0.5 + 0.5 * 0.5 = 0.75. With the colour factors it would be 0.5 * 0.5 + 0.5 * 0.5 =
      // 0.5.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case engine::BlendMode::Additive:
      glEnable(GL_BLEND);
      // Colour is added in proportion to source alpha, while the target's own alpha stays as it
      // was (0 * source + 1 * target).
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      break;
  }
}

// The first colour a sky material has among `names`.
bool FindColor(const engine::Material& m, std::initializer_list<const char*> names, Color& out) {
  // The order of the names is their priority. When none is present, `out` is left untouched, and
  // DrawSky counts on that to keep its starting top colour.
  for (const char* name : names)
    if (m.HasColor(engine::Material::PropertyId(name))) {
      out = m.GetColor(engine::Material::PropertyId(name));
      return true;
    }
  return false;
}

// Where a particle system of the default (sun) light comes from when the scene has no light.
const Vec3 kDefaultSunDirection = Vec3{0.35f, -0.8f, 0.5f}.Normalized();

// Render uses this matrix to find what is in view and DrawCamera uses it to draw, so both must
// keep calling it with the same size or objects could be skipped that are on screen.
Mat4 ViewProjectionOf(const engine::Camera& camera, int width, int height) {
  const engine::Transform& ct = camera.GetTransform();
  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
  // Keeps the two planes apart and in front of the camera whatever the settings: near 0 and far 0
  // become 0.001 and 0.002. Equal planes would make the projection divide by zero.
  const float nearClip = std::max(camera.nearClip, 1e-3f), farClip = std::max(camera.farClip, nearClip * 2);
  const Mat4 projection =
      camera.orthographic
          ? Mat4::Orthographic(-camera.orthographicSize * aspect, camera.orthographicSize * aspect,
                               -camera.orthographicSize, camera.orthographicSize, nearClip, farClip)
          : Mat4::Perspective(camera.fieldOfView, aspect, nearClip, farClip);
  return projection * Mat4::ViewFromCamera(ct.Position(), ct.Rotation());
}

}  // namespace

// The names are still 0 if Init failed or never ran. Otherwise the GL context has to be current
// here.
SceneRenderer::~SceneRenderer() {
  if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

// A program that fails to build ends this early, before any buffer, vertex array or mesh is made.
bool SceneRenderer::Init(bool es, std::string* error) {
  if (!meshProgram_.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, es, error)) return false;
  if (!skyProgram_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, es, error)) return false;
  const ShaderProgram& m = meshProgram_;
  // Placement and colour come per instance (see the mesh shader); the rest per camera or draw.
  mu_ = {m.Uniform("uViewProj"),  m.Uniform("uTexture"),    m.Uniform("uUnlit"),
         m.Uniform("uCameraPos"), m.Uniform("uAmbient"),    m.Uniform("uSunDirection"),
         m.Uniform("uSunColor"),  m.Uniform("uPointCount"), m.Uniform("uPointPositionRange"),
         m.Uniform("uPointColor"), m.Uniform("uFog"),       m.Uniform("uFogColor"),
         m.Uniform("uFogRange"),  m.Uniform("uEdgeShade")};
  // The values are matched to the struct's fields by position, here and for mu_ above. All fields
  // are GLint, so a swapped pair compiles and quietly sets the wrong uniform.
  su_ = {skyProgram_.Uniform("uInverseViewProj"), skyProgram_.Uniform("uTop"), skyProgram_.Uniform("uHorizon"),
         skyProgram_.Uniform("uBottom"), skyProgram_.Uniform("uExponent")};
  glGenVertexArrays(1, &skyVao_);  // core profiles draw nothing without a vertex array bound
  glGenBuffers(1, &instanceBuffer_);
  using engine::PrimitiveKind;
  // The enum value is the index into primitives_, so a kind added here must stay below its 8
  // slots. Ring segments and assets are not uploaded here because MeshFor handles them before it
  // indexes the array.
  for (PrimitiveKind kind : {PrimitiveKind::Cube, PrimitiveKind::Quad, PrimitiveKind::Plane, PrimitiveKind::Sphere,
                             PrimitiveKind::Cylinder})
    primitives_[static_cast<int>(kind)].Upload(BuildMesh(engine::MeshShape::Primitive(kind)));
  meshes_.reserve(1024);
  sprites_.reserve(256);
  transparent_.reserve(1024);
  opaque_.reserve(1024);
  instances_.reserve(1024);
  return true;
}

// Finds the GPU mesh for a shape, building a ring segment on first use. `extra` is written for
// assets alone, which is why AddInstance applies it just for them. The address returned serves as
// a grouping key, so equal shapes must give the same object.
const GpuMesh& SceneRenderer::MeshFor(const engine::MeshShape& shape, Mat4& extra) {
  using engine::PrimitiveKind;
  if (shape.kind == PrimitiveKind::RingSegment) {
    for (auto& [ring, mesh] : rings_)
      if (ring == shape.ring) return mesh;
    // A new ring shape: the catcher has a handful, made once.
    rings_.emplace_back(shape.ring, GpuMesh{});
    rings_.back().second.Upload(BuildMesh(shape));
    return rings_.back().second;
  }
  // Extents are half sizes, so extents of (1, 2, 0.5) become a scale of (2, 4, 1). Since the cube
  // mesh itself is returned, assets can share draws with ordinary boxes.
  if (shape.kind == PrimitiveKind::Asset) {
    // Mesh files are not read yet: a box fills the asset's declared bounds.
    extra = Mat4::Translation(shape.assetBounds.center) * Mat4::Scaling(shape.assetBounds.extents * 2.0f);
    return primitives_[static_cast<int>(PrimitiveKind::Cube)];
  }
  return primitives_[static_cast<int>(shape.kind)];
}

// Walks depth first, passing each object's world matrix and tint down to its children. An inactive
// or dying object cuts off its whole subtree, whereas a disabled component drops out alone and the
// children are still visited.
void SceneRenderer::Collect(engine::GameObject& object, const Mat4& parent, Color tint) {
  if (!object.ActiveSelf() || object.IsDestroyPending()) return;
  const engine::Transform& t = object.transform();
  const engine::AnimatedPose pose = engine::LocalPoseOf(object);
  const bool posed = !(pose == engine::AnimatedPose{});
  Mat4 world;
  // The pose is laid over the local transform rather than replacing it: position is added, scale
  // multiplied, and rotation applied on the right, so it turns about the object's own axes.
  if (posed) {
    const engine::Quat rotation =
        pose.rotation == Vec3{} ? t.LocalRotation() : t.LocalRotation() * engine::Quat::Euler(pose.rotation);
    world = parent * Mat4::Placement(t.LocalPosition() + pose.position, rotation,
                                     Vec3::Scale(t.LocalScale(), pose.scale));
    // Done before the components and children are read, so an animated fade reaches this object's
    // meshes, sprites and particles and the whole subtree below.
    tint = Multiply(tint, {pose.tint.x, pose.tint.y, pose.tint.z, pose.alpha});
  } else {
    world = parent * Mat4::Placement(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
  }

  for (const auto& component : object.Components()) {
    engine::Component* c = component.get();
    if (!c->Enabled()) continue;
    if (auto* mr = engine::ComponentAs<engine::MeshRenderer>(c)) {
      if (mr->Mesh().kind == engine::PrimitiveKind::None) continue;
      const engine::Material* material = mr->SharedMaterial().get();
      const Color base = material ? material->MainColor() : Color::White();
      const Color color = Multiply(base, tint);
      // An opaque material still has to blend once it fades: alpha 1 under a tint of 0.5 gives 0.5
      // and moves the mesh to the blending pass. The limit just under 1 keeps rounding in the
      // multiplied alphas from doing the same.
      const bool transparent =
          color.a < 0.999f || (material && material->Blend() != engine::BlendMode::Opaque);
      meshes_.push_back(MeshItem{world, &mr->Mesh(), material, color,
                                 world.TransformPoint(mr->Mesh().LocalBounds().center), transparent});
    } else if (auto* sr = engine::ComponentAs<engine::SpriteRenderer>(c)) {
      const float hx = sr->size.x * 0.5f, hy = sr->size.y * 0.5f;
      // Corners are fixed in world space here, once for all cameras, so a sprite keeps its
      // object's orientation, unlike particles, which are turned to face each camera.
      SpriteItem item{{world.TransformPoint({-hx, -hy, 0}), world.TransformPoint({hx, -hy, 0}),
                       world.TransformPoint({hx, hy, 0}), world.TransformPoint({-hx, hy, 0})},
                      sr,
                      Multiply(sr->color, tint),
                      world.TransformPoint({0, 0, 0})};
      sprites_.push_back(item);
    } else if (auto* ps = engine::ComponentAs<engine::ParticleSystem>(c)) {
      particleSystems_.push_back(ParticleItem{ps, world, tint});
    } else if (auto* light = engine::ComponentAs<engine::Light>(c)) {
      const Vec3 color = Vec3{light->color.r, light->color.g, light->color.b} * light->intensity;
      if (light->kind == engine::LightKind::Directional) {
        // The first enabled directional light met in the walk becomes the sun; later ones are
        // ignored. Its direction is the object's local +z axis.
        if (!haveSun_) {
          haveSun_ = true;
          sunDirection_ = world.TransformDirection({0, 0, 1}).Normalized();
          sunColor_ = color;
        }
      } else if (pointLights_.size() < 4) {
        // Four is what UseMeshProgram has array room for. Further point lights are dropped in walk
        // order, not by distance or brightness.
        pointLights_.push_back(PointLight{world.TransformPoint({}), std::max(light->range, 1e-3f), color});
      }
    }
  }
  const auto& children = t.Children();
  // Long child lists are narrowed to the z range in view, measured in this object's space. With no
  // view corners there is no range to test, and when Visit returns false the plain loop below
  // walks all the children.
  if (children.SlotCount() >= ChildWindows::kMinChildren && !viewCorners_.empty()) {
    float lo = 0, hi = 0;
    ViewRangeIn(world, lo, hi);
    if (windows_.Visit(t, lo, hi, [&](engine::Transform& child) { Collect(child.Object(), world, tint); })) return;
  }
  for (engine::Transform* child : children) Collect(child->Object(), world, tint);
}

// Brings the view corners into the local space of `placement` and takes their lowest and highest
// z. A view volume is convex, so its extremes lie at its corners: local z values from -2 to 30
// give exactly that range. Several cameras yield one range that also spans any gap between them.
void SceneRenderer::ViewRangeIn(const Mat4& placement, float& lo, float& hi) const {
  const Mat4 inverse = placement.Inverse();
  lo = std::numeric_limits<float>::infinity();
  hi = -std::numeric_limits<float>::infinity();
  for (const Vec3& corner : viewCorners_) {
    const float z = inverse.TransformPoint(corner).z;
    lo = std::min(lo, z);
    hi = std::max(hi, z);
  }
  // A placement that cannot be inverted properly, such as one with zero scale, can give useless
  // corners. std::min and std::max keep the old value when z is NaN, so if all are NaN the limits
  // stay infinite and are caught here. The range then opens to everything instead of hiding the
  // children.
  if (!std::isfinite(lo) || !std::isfinite(hi)) {
    lo = -std::numeric_limits<float>::infinity();
    hi = std::numeric_limits<float>::infinity();
  }
}

// The order matters: lists are cleared, then view corners computed, then the tree walked, because
// Collect reads the corners to skip children out of view. Drawing starts once the lists are
// complete.
void SceneRenderer::Render(engine::World& world, int width, int height, TextureCache& textures,
                           ParticleSimulator& particles, QuadBatch& batch, const ShaderProgram& quadProgram) {
  meshes_.clear();
  sprites_.clear();
  particleSystems_.clear();
  pointLights_.clear();
  haveSun_ = false;
  stats_ = {};
  dt_ = world.time().deltaTime;

  const auto& cameras = engine::Camera::All(world);
  viewCorners_.clear();
  for (const engine::Camera* camera : cameras) {
    if (camera->Object().IsDestroyPending()) continue;
    const Mat4 inverse = ViewProjectionOf(*camera, width, height).Inverse();
    // The three bits of `corner` pick the x, y and z side of the clip cube: 5 is binary 101 and
    // gives (1, -1, 1). The inverse matrix carries each one back to world space.
    for (int corner = 0; corner < 8; ++corner)
      viewCorners_.push_back(inverse.Project({corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f,
                                              corner & 4 ? 1.0f : -1.0f}));
  }

  // Starts from roots alone, since Collect reaches the children itself; starting from a child too
  // would draw it twice. Empty slots and templates are passed over.
  for (const auto& object : world.Objects())
    if (object && !object->IsTemplate() && !object->transform().Parent()) Collect(*object, Mat4{}, Color::White());
  windows_.EndFrame();

  glViewport(0, 0, width, height);
  if (cameras.empty()) {
    // Nothing looks at the scene: show black rather than last frame's leftovers.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  bool first = true;
  for (engine::Camera* camera : cameras) {
    if (camera->Object().IsDestroyPending()) continue;
    // `first` is true for the first live camera, not simply the first in the list, so particles
    // still advance when the leading camera is being destroyed.
    DrawCamera(world, *camera, width, height, textures, particles, batch, quadProgram, first);
    first = false;
    ++stats_.cameras;
  }
  // Pruning runs on every 120th call, about every two seconds at 60 frames a second.
  if (++framesSincePrune_ >= 120) {
    particles.Prune();
    framesSincePrune_ = 0;
  }
}

void SceneRenderer::UseMeshProgram(engine::World& world, const Mat4& viewProj, Vec3 cameraPos) {
  meshProgram_.Use();
  glUniformMatrix4fv(mu_.viewProj, 1, GL_FALSE, viewProj.m);
  glUniform1i(mu_.texture, 0);
  // Other programs and the quad batch may have changed the texture binding since the last mesh
  // draw. GL hands out no texture named 0, and -1 matches neither flag value, so the next
  // DrawMeshes sends all three afresh.
  boundTexture_ = 0;
  boundUnlit_ = -1;
  boundEdgeShade_ = -1;
  glUniform3f(mu_.cameraPos, cameraPos.x, cameraPos.y, cameraPos.z);
  const auto* settings = world.FindService<engine::RenderSettings>();
  const Color ambient = settings ? settings->ambientColor * settings->ambientIntensity : Color{0.4f, 0.4f, 0.45f, 1};
  glUniform3f(mu_.ambient, ambient.r, ambient.g, ambient.b);
  // A scene without a directional light still gets a fixed direction and a soft, near-white sun.
  const Vec3 sunDir = haveSun_ ? sunDirection_ : kDefaultSunDirection;
  const Vec3 sunColor = haveSun_ ? sunColor_ : Vec3{0.75f, 0.75f, 0.72f};
  glUniform3f(mu_.sunDirection, sunDir.x, sunDir.y, sunDir.z);
  glUniform3f(mu_.sunColor, sunColor.x, sunColor.y, sunColor.z);
  // Light i fills four floats from i * 4 and three from i * 3, so light 1 uses positions[4..7] and
  // colors[3..5]. Unused slots stay zero, and the count sent below says how many are filled.
  float positions[16] = {}, colors[12] = {};
  for (size_t i = 0; i < pointLights_.size(); ++i) {
    const PointLight& p = pointLights_[i];
    positions[i * 4 + 0] = p.position.x, positions[i * 4 + 1] = p.position.y, positions[i * 4 + 2] = p.position.z;
    positions[i * 4 + 3] = p.range;
    colors[i * 3 + 0] = p.color.x, colors[i * 3 + 1] = p.color.y, colors[i * 3 + 2] = p.color.z;
  }
  glUniform1i(mu_.pointCount, static_cast<GLint>(pointLights_.size()));
  glUniform4fv(mu_.pointPositionRange, 4, positions);
  glUniform3fv(mu_.pointColor, 4, colors);
  const bool fog = settings && settings->fog;
  glUniform1i(mu_.fog, fog ? 1 : 0);
  if (fog) {
    glUniform3f(mu_.fogColor, settings->fogColor.r, settings->fogColor.g, settings->fogColor.b);
    glUniform2f(mu_.fogRange, settings->fogStart, settings->fogEnd);
  }
}

// Colour and placement are left out of the key because they travel per instance, so differently
// tinted boxes can share a draw. Without a material or texture path the white texture stands in,
// and lighting is switched off by finding "unlit" in the shader name in any letter case.
SceneRenderer::MeshKey SceneRenderer::KeyOf(const MeshItem& item, TextureCache& textures) {
  Mat4 extra;
  const GpuMesh& mesh = MeshFor(*item.shape, extra);
  const bool unlit = item.material && ContainsNoCase(item.material->ShaderName(), "unlit");
  const std::string* texturePath = item.material ? &item.material->TexturePath() : nullptr;
  const GLuint texture = (texturePath && !texturePath->empty() ? textures.Sprite(*texturePath) : textures.White()).Id();
  return MeshKey{&mesh, texture, unlit};
}

void SceneRenderer::AddInstance(const MeshItem& item, const MeshKey& key, engine::BlendMode blend, bool mayJoinLast) {
  MeshDraw* last = mayJoinLast && !draws_.empty() ? &draws_.back() : nullptr;
  // A draw covers one unbroken run of instances, so it can grow only while its run ends at the
  // list's end. With first 10 and count 3 the size must be 13; the new instance takes index 13 and
  // the count becomes 4.
  if (last && MeshKey{last->mesh, last->texture, last->unlit} == key && last->blend == blend &&
      last->first + last->count == instances_.size()) {
    ++last->count;
  } else {
    draws_.push_back(MeshDraw{key.mesh, key.texture, key.unlit, blend, static_cast<uint32_t>(instances_.size()), 1});
  }
  Mat4 extra;
  MeshFor(*item.shape, extra);
  // The box fit goes on the right, so it shapes the cube in the asset's own space before the
  // object's placement applies.
  const Mat4 model = item.shape->kind == engine::PrimitiveKind::Asset ? item.model * extra : item.model;
  Instance& instance = instances_.emplace_back();
  std::copy(std::begin(model.m), std::end(model.m), instance.model);
  model.NormalMatrix(instance.normal);
  instance.color[0] = item.color.r, instance.color[1] = item.color.g, instance.color[2] = item.color.b;
  instance.color[3] = item.color.a;
}

// Must run after both opaque and blending instances are in the list and before the camera's first
// mesh draw. Each camera overwrites the buffer from the start; GL runs commands in order, so
// earlier draws still use the earlier data.
void SceneRenderer::UploadInstances() {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const size_t bytes = instances_.size() * sizeof(Instance);
  // Doubling leaves headroom: 100 instances of 116 bytes need 11600, so 23200 are reserved and up
  // to 200 fit before the next growth. The null data pointer only allocates; the call below fills
  // it.
  if (bytes > instanceCapacity_) {
    // Grows to the busiest frame and is then reused.
    instanceCapacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  }
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
}

// Expects the mesh program in use and the instances uploaded. State is sent only where it differs
// from the last mesh draw, which is what makes sorting by texture and lighting pay off.
void SceneRenderer::DrawMeshes(const MeshDraw& draw) {
  if (boundUnlit_ != (draw.unlit ? 1 : 0)) {
    boundUnlit_ = draw.unlit ? 1 : 0;
    glUniform1i(mu_.unlit, boundUnlit_);
  }
  // Boxes only: a sphere's or ring's UV seams are no edges.
  if (const int edges = draw.mesh == &primitives_[static_cast<int>(engine::PrimitiveKind::Cube)] ? 1 : 0;
      boundEdgeShade_ != edges) {
    boundEdgeShade_ = edges;
    glUniform1i(mu_.edgeShade, edges);
  }
  if (boundTexture_ != draw.texture) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, draw.texture);
    boundTexture_ = draw.texture;
  }
  // The draw's first instance is given as a byte offset into the buffer: instance 3 starts at 3 *
  // 116 = 348.
  draw.mesh->DrawInstanced(instanceBuffer_, draw.first * sizeof(Instance), static_cast<GLsizei>(sizeof(Instance)),
                           static_cast<GLsizei>(draw.count));
  ++stats_.drawCalls;
}

void SceneRenderer::DrawSky(const engine::Material& sky, const Mat4& viewProj) {
  Color top = sky.MainColor(), horizon, bottom;
  FindColor(sky, {"_TopColor", "_SkyColor", "_SkyTint", "_Color1", "_BaseColor"}, top);
  if (!FindColor(sky, {"_BottomColor", "_GroundColor", "_Color2"}, bottom)) bottom = top;
  // Comes after the bottom colour is settled, because the fallback is the midpoint of top and
  // bottom. With neither found, all three are the same and the sky is one flat colour.
  if (!FindColor(sky, {"_HorizonColor", "_MiddleColor"}, horizon)) horizon = Color::Lerp(top, bottom, 0.5f);
  const int exponentId = engine::Material::PropertyId("_Exponent");
  // A missing, zero or negative exponent falls back to 1.
  const float exponent = sky.HasFloat(exponentId) && sky.GetFloat(exponentId) > 0 ? sky.GetFloat(exponentId) : 1.0f;
  const Mat4 inverse = viewProj.Inverse();
  skyProgram_.Use();
  glUniformMatrix4fv(su_.inverseViewProj, 1, GL_FALSE, inverse.m);
  glUniform4f(su_.top, top.r, top.g, top.b, 1);
  glUniform4f(su_.horizon, horizon.r, horizon.g, horizon.b, 1);
  glUniform4f(su_.bottom, bottom.r, bottom.g, bottom.b, 1);
  glUniform1f(su_.exponent, exponent);
  // The sky is painted first and leaves no depth behind, so all scene geometry can cover it.
  // BatchOpaqueMeshes turns the depth test and depth writes back on.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  SetBlend(engine::BlendMode::Opaque);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
}

// The steps depend on each other. BatchOpaqueMeshes empties the shared lists and leaves the mesh
// program in use for the opaque loop; SortBlending appends to those lists; the upload then covers
// both. Draws below opaqueDraws are opaque, the rest belong to the blending pass.
void SceneRenderer::DrawCamera(engine::World& world, const engine::Camera& camera, int width, int height,
                               TextureCache& textures, ParticleSimulator& particles, QuadBatch& batch,
                               const ShaderProgram& quadProgram, bool advanceParticles) {
  const engine::Transform& ct = camera.GetTransform();
  const Vec3 cameraPos = ct.Position();
  const Mat4 viewProj = ViewProjectionOf(camera, width, height);
  ClearWithSky(world, camera, viewProj);
  const size_t opaqueDraws = BatchOpaqueMeshes(world, viewProj, cameraPos, textures);
  SortBlending(cameraPos, textures, opaqueDraws);
  UploadInstances();
  for (size_t d = 0; d < opaqueDraws; ++d) DrawMeshes(draws_[d]);
  BlendingPass pass{world, viewProj, cameraPos, ct.Rotation(), textures, particles, batch, quadProgram, advanceParticles};
  DrawBlending(pass);
}

void SceneRenderer::ClearWithSky(engine::World& world, const engine::Camera& camera, const Mat4& viewProj) {
  // Clear, then the sky where the camera asks for it and the scene has one.
  const auto* settings = world.FindService<engine::RenderSettings>();
  const Color bg = camera.backgroundColor;
  // glClear leaves the depth buffer alone while depth writes are off, so they are enabled first.
  glDepthMask(GL_TRUE);
  glClearColor(bg.r, bg.g, bg.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (camera.clear == engine::CameraClear::Skybox && settings && settings->skybox) DrawSky(*settings->skybox, viewProj);
}

size_t SceneRenderer::BatchOpaqueMeshes(engine::World& world, const Mat4& viewProj, Vec3 cameraPos, TextureCache& textures) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  SetBlend(engine::BlendMode::Opaque);
  UseMeshProgram(world, viewProj, cameraPos);
  transparent_.clear();
  opaque_.clear();
  for (size_t i = 0; i < meshes_.size(); ++i) {
    const MeshItem& item = meshes_[i];
    if (item.transparent) {
      const Vec3 d = item.center - cameraPos;
      // Squared distance is enough for ordering and saves a root: an offset of (3, 0, 4) gives 25.
      transparent_.push_back(TransparentRef{DrawKind::mesh, static_cast<int>(i), 0, Vec3::Dot(d, d)});
      continue;
    }
    opaque_.emplace_back(KeyOf(item, textures), static_cast<uint32_t>(i));
  }
  // Opaque meshes in groups of one shape, texture and lighting (the depth test makes their order
  // free): one instanced draw per group, however many bars, chips and pillars are in view.
  std::stable_sort(opaque_.begin(), opaque_.end(), [](const auto& a, const auto& b) {
    // Meshes are compared by address through std::less, since a plain < on unrelated pointers has
    // no guaranteed order. Sorting turns keys A, B, A into A, A, B, so two draws do instead of
    // three.
    const MeshKey& x = a.first;
    const MeshKey& y = b.first;
    if (x.mesh != y.mesh) return std::less<const GpuMesh*>()(x.mesh, y.mesh);
    if (x.texture != y.texture) return x.texture < y.texture;
    return x.unlit < y.unlit;
  });
  instances_.clear();
  draws_.clear();
  for (const auto& [key, i] : opaque_) AddInstance(meshes_[i], key, engine::BlendMode::Opaque, true);
  // Added up over the cameras, so a mesh drawn by two of them counts twice.
  stats_.meshes += static_cast<int>(opaque_.size());
  return draws_.size();
}

void SceneRenderer::SortBlending(Vec3 cameraPos, TextureCache& textures, size_t opaqueDraws) {
  // Everything that blends, sorted by sorting order, then from far to near.
  for (size_t i = 0; i < sprites_.size(); ++i) {
    const Vec3 d = sprites_[i].center - cameraPos;
    transparent_.push_back(TransparentRef{DrawKind::sprite, static_cast<int>(i), sprites_[i].sprite->sortingOrder, Vec3::Dot(d, d)});
  }
  for (size_t i = 0; i < particleSystems_.size(); ++i) {
    const Vec3 d = particleSystems_[i].placement.TransformPoint({}) - cameraPos;
    transparent_.push_back(TransparentRef{DrawKind::particles, static_cast<int>(i), 0, Vec3::Dot(d, d)});
  }
  // Sorting order outranks distance: a sprite of order 1 is drawn after an order 0 mesh even when
  // it is farther away. Kind and index settle ties, so equal distances cannot swap between frames
  // and flicker, although std::sort is not stable.
  std::sort(transparent_.begin(), transparent_.end(), [](const TransparentRef& a, const TransparentRef& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.distance != b.distance) return a.distance > b.distance;
    return a.kind != b.kind ? a.kind < b.kind : a.index < b.index;
  });
  // Blending meshes keep that order: only neighbours in it that match share a draw.
  for (size_t r = 0; r < transparent_.size(); ++r) {
    TransparentRef& ref = transparent_[r];
    if (ref.kind != DrawKind::mesh) continue;
    const MeshItem& item = meshes_[static_cast<size_t>(ref.index)];
    // An opaque material gets here when its colour has faded, and is then drawn with ordinary
    // transparency.
    const engine::BlendMode mode = item.material && item.material->Blend() == engine::BlendMode::Additive
                                       ? engine::BlendMode::Additive
                                       : engine::BlendMode::Transparent;
    // Joining across a sprite or particle system would draw this mesh too early. For mesh A, A,
    // sprite, A the first two share a draw and the last starts its own. The size test keeps
    // blending meshes out of the opaque draws.
    const bool follows = r > 0 && transparent_[r - 1].kind == DrawKind::mesh && draws_.size() > opaqueDraws;
    const size_t before = draws_.size();
    AddInstance(item, KeyOf(item, textures), mode, follows);
    // If the list grew from 5 to 6, this mesh starts draw 5. If it stayed the same, the mesh
    // joined its neighbour's draw, and -1 tells DrawBlending to skip it.
    ref.draw = draws_.size() > before ? static_cast<int>(before) : -1;
  }
}

void SceneRenderer::DrawBlending(BlendingPass& pass) {
  // Depth is still tested, so opaque meshes hide what lies behind them, but blending items do not
  // block one another.
  glDepthMask(GL_FALSE);
  for (const TransparentRef& ref : transparent_) {
    if (ref.kind == DrawKind::mesh) {
      // Quads queued so far lie behind this mesh, so they must be drawn first, while their program
      // and blend state are still set.
      pass.batch.Flush();
      if (pass.program != BlendingPass::Program::mesh) {
        UseMeshProgram(pass.world, pass.viewProj, pass.cameraPos);
        pass.program = BlendingPass::Program::mesh;
      }
      ++stats_.meshes;
      if (ref.draw < 0) continue;  // drawn with the one before
      const MeshDraw& draw = draws_[static_cast<size_t>(ref.draw)];
      SetBlend(draw.blend);
      pass.blend = draw.blend;
      DrawMeshes(draw);
    } else if (ref.kind == DrawKind::sprite) {
      QueueSprite(pass, sprites_[static_cast<size_t>(ref.index)]);
    } else {
      QueueParticles(pass, particleSystems_[static_cast<size_t>(ref.index)]);
    }
  }
  // The last quads are still waiting here. They have to go out before the depth and blend state is
  // put back.
  pass.batch.Flush();
  glDepthMask(GL_TRUE);
  SetBlend(engine::BlendMode::Opaque);
}

void SceneRenderer::UseQuads(BlendingPass& pass, engine::BlendMode mode) {
  if (pass.program != BlendingPass::Program::quads) {
    pass.quadProgram.Use();
    glUniformMatrix4fv(pass.quadProgram.Uniform("uViewProj"), 1, GL_FALSE, pass.viewProj.m);
    glUniform1i(pass.quadProgram.Uniform("uTexture"), 0);
    pass.program = BlendingPass::Program::quads;
    // Callers ask for a blending mode, not Opaque, so this forces the check below to set the blend
    // state again after a mesh draw may have changed it.
    pass.blend = engine::BlendMode::Opaque;
  }
  if (mode != pass.blend) {
    // Queued quads must be drawn under the mode they were added with, so this comes before the
    // switch.
    pass.batch.Flush();
    SetBlend(mode);
    pass.blend = mode;
  }
}

void SceneRenderer::QueueSprite(BlendingPass& pass, const SpriteItem& item) {
  UseQuads(pass, engine::BlendMode::Transparent);
  pass.batch.SetTexture(pass.textures.Sprite(item.sprite->sprite).Id());
  float u0 = 0, u1 = 1, vTop = 0, vBottom = 1;
  // Flips exchange texture coordinates and leave the corners in place: with flipX the left corners
  // sample u = 1 and the right ones u = 0.
  if (item.sprite->flipX) std::swap(u0, u1);
  if (item.sprite->flipY) std::swap(vTop, vBottom);
  pass.batch.Quad(QuadBatch::Vertex(item.corners[0], u0, vBottom, item.color),
                  QuadBatch::Vertex(item.corners[1], u1, vBottom, item.color),
                  QuadBatch::Vertex(item.corners[2], u1, vTop, item.color),
                  QuadBatch::Vertex(item.corners[3], u0, vTop, item.color));
  ++stats_.sprites;
}

void SceneRenderer::QueueParticles(BlendingPass& pass, const ParticleItem& item) {
  const engine::ParticleSystem& ps = *item.system;
  // Each system advances once per frame, however many cameras draw it.
  const std::vector<Particle>& live = pass.advanceParticles ? pass.particles.Advance(ps, item.placement, dt_)
                                                            : pass.particles.Advance(ps, item.placement, 0.0f);
  // Leaves before touching program, blend or texture, so an empty system does not split the batch.
  if (live.empty()) return;
  UseQuads(pass, ps.blend == engine::BlendMode::Opaque ? engine::BlendMode::Transparent : ps.blend);
  pass.batch.SetTexture(pass.textures.Sprite(ps.sprite).Id());
  const float half = ps.startSize * 0.5f;
  // Half-length steps along the camera's right and up axes make each quad face the camera. A
  // startSize of 2 gives steps of 1 and a quad 2 units wide, whatever the scale of the placement.
  const Vec3 r = pass.cameraRot * Vec3{1, 0, 0} * half, u = pass.cameraRot * Vec3{0, 1, 0} * half;
  for (const Particle& p : live) {
    const Vec3 at = ps.worldSpace ? p.position : item.placement.TransformPoint(p.position);
    // Age over lifetime is the blend position: 0.5 of 2 gives 0.25, a quarter of the way from
    // start to end colour, before the inherited tint is applied.
    const Color c = Multiply(Color::Lerp(ps.startColor, ps.endColor, p.age / p.lifetime), item.tint);
    pass.batch.Quad(QuadBatch::Vertex(at - r - u, 0, 1, c), QuadBatch::Vertex(at + r - u, 1, 1, c),
                    QuadBatch::Vertex(at + r + u, 1, 0, c), QuadBatch::Vertex(at - r + u, 0, 0, c));
  }
  stats_.particles += static_cast<int>(live.size());
}

}  // namespace desktop
