#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// The world's cameras, so that finding the main one looks at a handful of components instead of
// every object. Weak handles: a destroyed camera simply drops out.
class CameraRegistry : public WorldService {
 public:
  explicit CameraRegistry(World& /*world*/) {}
  std::vector<Ref<Camera>> cameras;
  std::vector<Camera*> live;  // scratch for All(), reused every call

  void Prune() {
    std::erase_if(cameras, [](const Ref<Camera>& c) { return !c; });
  }
};
}  // namespace

void Camera::Awake() { GetWorld().Service<CameraRegistry>().cameras.emplace_back(this); }

Camera* Camera::Main(World& world) {
  auto* registry = world.FindService<CameraRegistry>();
  if (!registry) return nullptr;
  registry->Prune();
  for (const Ref<Camera>& ref : registry->cameras) {
    Camera* camera = ref.Get();
    if (camera->isMain && camera->IsLive() && !camera->Object().IsDestroyPending()) return camera;
  }
  return nullptr;
}

const std::vector<Camera*>& Camera::All(World& world) {
  auto& registry = world.Service<CameraRegistry>();
  registry.Prune();
  registry.live.clear();
  for (const Ref<Camera>& ref : registry.cameras) {
    Camera* camera = ref.Get();
    if (!camera->IsLive()) continue;
    // Insertion by depth keeps creation order among equal depths (and never allocates a sort buffer).
    auto at = registry.live.end();
    while (at != registry.live.begin() && (*(at - 1))->depth > camera->depth) --at;
    registry.live.insert(at, camera);
  }
  return registry.live;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, Vec2 screen) const {
  const Transform& t = GetTransform();
  const Vec3 local = t.Rotation().Inverse() * (world - t.Position());
  const float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
  float nx, ny;
  if (orthographic) {
    nx = local.x / (orthographicSize * aspect);
    ny = local.y / orthographicSize;
  } else {
    const float h = std::tan(fieldOfView * 0.5f * kDegToRad);
    const float z = std::fabs(local.z) > 1e-6f ? local.z : 1e-6f;
    nx = local.x / (z * h * aspect);
    ny = local.y / (z * h);
  }
  return {(nx + 1) * 0.5f * screen.x, (ny + 1) * 0.5f * screen.y, local.z};
}

}  // namespace engine
