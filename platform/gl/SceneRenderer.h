// Draws the 3D scene through every live camera (in depth order): the sky, opaque meshes, then
// transparent meshes, sprites and particles from back to front. It walks only active objects,
// once per frame, composing world placement with the animators' poses and passing their tints down;
// of a long parent (the road) it walks only the children the cameras can see (ChildWindows).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/MeshShape.h"
#include "platform/gl/ChildWindows.h"
#include "platform/gl/GlResources.h"
#include "platform/gl/Mat4.h"
#include "platform/gl/QuadBatch.h"

namespace engine {
class Camera;
class GameObject;
class ParticleSystem;
class SpriteRenderer;
class World;
}  // namespace engine

namespace desktop {

class ParticleSimulator;
class TextureCache;

struct SceneStats {
  int cameras = 0;
  int meshes = 0;
  int sprites = 0;
  int particles = 0;
  int drawCalls = 0;  // the scene's own; sprites and particles go through the shared quad batch
};

class SceneRenderer {
 public:
  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  bool Init(bool es, std::string* error);
  void Render(engine::World& world, int width, int height, TextureCache& textures, ParticleSimulator& particles,
              QuadBatch& batch, const ShaderProgram& quadProgram);
  const SceneStats& Stats() const { return stats_; }

 private:
  struct MeshItem {
    Mat4 model;
    const engine::MeshShape* shape;
    const engine::Material* material;  // null: plain white
    engine::Color color;
    engine::Vec3 center;
    bool transparent;
  };
  struct SpriteItem {
    engine::Vec3 corners[4];  // bottom-left, bottom-right, top-right, top-left
    const engine::SpriteRenderer* sprite;
    engine::Color color;
    engine::Vec3 center;
  };
  struct ParticleItem {
    const engine::ParticleSystem* system;
    Mat4 placement;
    engine::Color tint;
  };
  struct PointLight {
    engine::Vec3 position;
    float range;
    engine::Vec3 color;
  };
  // What a blending item is, and so how it is drawn.
  enum class DrawKind : int { mesh = 0, sprite = 1, particles = 2 };
  struct TransparentRef {
    DrawKind kind;
    int index;
    int order;
    float distance;
    int draw = -1;  // meshes: the instanced draw this one starts, or -1 when it joined the one before
  };
  // One instanced draw: meshes of one shape, texture and lighting (and blend, when transparent).
  struct MeshDraw {
    const GpuMesh* mesh;
    GLuint texture;
    bool unlit;
    engine::BlendMode blend;
    uint32_t first;  // into instances_
    uint32_t count;
  };
  // What the mesh shader reads per instance (attributes 3 to 10).
  struct Instance {
    float model[16];
    float normal[9];
    float color[4];
  };

  void Collect(engine::GameObject& object, const Mat4& parent, engine::Color tint);
  // The z range, in the space of `placement`, that holds every camera's view this frame.
  void ViewRangeIn(const Mat4& placement, float& lo, float& hi) const;
  void DrawCamera(engine::World& world, const engine::Camera& camera, int width, int height, TextureCache& textures,
                  ParticleSimulator& particles, QuadBatch& batch, const ShaderProgram& quadProgram, bool advanceParticles);
  void DrawSky(const engine::Material& sky, const Mat4& viewProj);
  // The passes of one camera's picture, in the order they run: clear and sky, opaque meshes in
  // instanced groups, blending items sorted and their meshes grouped, then the blending items.
  void ClearWithSky(engine::World& world, const engine::Camera& camera, const Mat4& viewProj);
  size_t BatchOpaqueMeshes(engine::World& world, const Mat4& viewProj, engine::Vec3 cameraPos, TextureCache& textures);
  void SortBlending(engine::Vec3 cameraPos, TextureCache& textures, size_t opaqueDraws);
  // What the blending pass draws with, and which program and blend it left in use.
  struct BlendingPass {
    engine::World& world;
    const Mat4& viewProj;
    engine::Vec3 cameraPos;
    engine::Quat cameraRot;
    TextureCache& textures;
    ParticleSimulator& particles;
    QuadBatch& batch;
    const ShaderProgram& quadProgram;
    bool advanceParticles;
    enum class Program { none, mesh, quads } program = Program::none;
    engine::BlendMode blend = engine::BlendMode::Opaque;
  };
  void DrawBlending(BlendingPass& pass);
  void UseQuads(BlendingPass& pass, engine::BlendMode mode);
  void QueueSprite(BlendingPass& pass, const SpriteItem& item);
  void QueueParticles(BlendingPass& pass, const ParticleItem& item);
  // What decides which meshes can share a draw.
  struct MeshKey {
    const GpuMesh* mesh;
    GLuint texture;
    bool unlit;
    friend bool operator==(const MeshKey&, const MeshKey&) = default;
  };
  MeshKey KeyOf(const MeshItem& item, TextureCache& textures);
  // Appends the instance of `item`, to the last draw when it has the same key and blend, else to a new one.
  void AddInstance(const MeshItem& item, const MeshKey& key, engine::BlendMode blend, bool mayJoinLast);
  void UploadInstances();
  void DrawMeshes(const MeshDraw& draw);
  const GpuMesh& MeshFor(const engine::MeshShape& shape, Mat4& extra);
  void UseMeshProgram(engine::World& world, const Mat4& viewProj, engine::Vec3 cameraPos);

  ShaderProgram meshProgram_;
  ShaderProgram skyProgram_;
  GLuint skyVao_ = 0;
  GpuMesh primitives_[8];
  std::deque<std::pair<engine::RingSegmentShape, GpuMesh>> rings_;  // a deque: draws hold pointers into it

  struct MeshUniforms {
    GLint viewProj, texture, unlit, cameraPos, ambient, sunDirection, sunColor;
    GLint pointCount, pointPositionRange, pointColor, fog, fogColor, fogRange, edgeShade;
  } mu_{};
  struct SkyUniforms {
    GLint inverseViewProj, top, horizon, bottom, exponent;
  } su_{};

  // Per-frame lists, kept between frames so their storage is reused.
  std::vector<MeshItem> meshes_;
  std::vector<SpriteItem> sprites_;
  std::vector<ParticleItem> particleSystems_;
  std::vector<PointLight> pointLights_;
  std::vector<TransparentRef> transparent_;
  std::vector<std::pair<MeshKey, uint32_t>> opaque_;  // key and index into meshes_
  std::vector<MeshDraw> draws_;
  std::vector<Instance> instances_;
  GLuint instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;  // bytes
  GLuint boundTexture_ = 0;      // what the mesh program last bound, to skip repeats
  int boundUnlit_ = -1;
  int boundEdgeShade_ = -1;
  bool haveSun_ = false;
  engine::Vec3 sunDirection_{}, sunColor_{};
  float dt_ = 0;
  std::vector<engine::Vec3> viewCorners_;  // world-space corners of every camera's view, this frame
  ChildWindows windows_;
  int framesSincePrune_ = 0;
  SceneStats stats_;
};

}  // namespace desktop
