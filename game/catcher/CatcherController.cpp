// The catcher's creation, start-up and per-frame motion: drag rotation, spin step, camera follow and
// the easing of the middle sprite. Colours live in CatcherColors.cpp, trigger handling in
// CatcherTriggers.cpp.
#include "game/catcher/CatcherController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/Chip.h"
#include "game/level/EffectManager.h"
#include "game/level/KoreoManager.h"
#include "game/level/Linked.h"
#include "game/level/UI_Manager.h"
#include "game/progress/Settings.h"

using engine::Quat;
using engine::Vec3;

namespace {
// The main camera's node. The camera registers itself when it wakes; a camera that has not woken
// yet (made after the catcher) is found by a walk over the scene instead.
engine::Transform* MainCameraNode(engine::World& world) {
  if (engine::Camera* camera = engine::Camera::Main(world)) return &camera->GetTransform();
  for (auto& object : world.Objects())
    if (object && !object->IsTemplate() && object->ActiveInHierarchy())
      if (auto* camera = object->GetComponent<engine::Camera>(); camera && camera->isMain) return &object->transform();
  return nullptr;
}
}  // namespace

void CatcherController::Awake() {
  instance = *this;
  CatcherBase::instance = *this;
  baseColorID = engine::Material::PropertyId("_BaseColor");
  cameraTransform = MainCameraNode(GetWorld());
  if (cameraTransform && catcherRotatableTransform)
    cameraOffset = catcherRotatableTransform->Position().z - cameraTransform->Position().z;
  for (auto& aim : aimTransforms)
    if (aim) aim->SetRotation(Quat::Identity());
}

void CatcherController::Start() {
  _effectManager = EffectManager::instance;
  _koreo = KoreoManager::instance;
  _uiManager = UI_Manager::instance;

  const StagesSettings& stage = CurrentStage();
  if (stage.coloredEQ) WallSetup();
  if (catcherMiddle) middleAlpha = catcherMiddle->color.a;
  CheckPartState();

  spaceShip = nullptr;
  if (engine::GameObject* ship = GetWorld().Find("Spaceship")) {
    ship->SetActive(stage.withSpaceship);
    if (stage.withSpaceship) spaceShip = ship->transform();
  }
  leftTurbine = nullptr;
  rightTurbine = nullptr;
  if (spaceShip) {
    leftTurbine = spaceShip->GetChild(2).Object().GetComponent<engine::ParticleSystem>();
    rightTurbine = spaceShip->GetChild(3).Object().GetComponent<engine::ParticleSystem>();
  }
}

const StagesSettings& CatcherController::CurrentStage() const {
  // A bad song ID stops the calling step (out_of_range), as every bad designer index does.
  return Linked(_effectManager, "CatcherController", "_effectManager").stages.at(static_cast<size_t>(Orvane::Velmora::Settings::GetTargetTrackID()));
}

bool CatcherController::NextChipIsBlue(bool& isBlue) const {
  if (!_koreo || _koreo->chips.empty()) return false;
  engine::GameObject* first = _koreo->chips.front().Get();
  if (!first) return false;
  isBlue = first->RequireComponent<Chip>().color == PartColor::blue;
  return true;
}

engine::Transform& CatcherController::Ring() const {
  return Linked(catcherRotatableTransform, "CatcherController", "catcherRotatableTransform");
}

KoreoManager& CatcherController::Koreo() const { return Linked(_koreo, "CatcherController", "_koreo"); }

UI_Manager& CatcherController::Hud() const { return Linked(_uiManager, "CatcherController", "_uiManager"); }

void CatcherController::FixedUpdate() { RotateOncePerFrame(); }

void CatcherController::Update() { RotateOncePerFrame(); }

void CatcherController::RotateOncePerFrame() {
  const int64_t frame = GetWorld().time().frameCount;
  if (frame == rotatedFrame_) return;
  rotatedFrame_ = frame;
  RotateControl();
}

void CatcherController::RotateControl() {
  const engine::Input& input = GetWorld().input();
  if (!spinning) {
    if (input.PointerDown()) {
      oldPosition = input.PointerPosition();
    } else if (input.PointerHeld()) {
      // Pixels straight to degrees: no clamp, smoothing or time scaling, so the ring follows the finger.
      const Vec3 now = input.PointerPosition();
      Ring().Rotate(Vec3::Up(), (now.x - oldPosition.x) / 10.0f * catcherSensitivity);
      oldPosition = now;
    }
  }
  // The aims keep one orientation while the ring turns beneath them.
  for (auto& aim : aimTransforms)
    if (aim) aim->SetRotation(Quat::Identity());
}

namespace {
constexpr float kSpinStepsPerSecond = 60;
}  // namespace

void CatcherController::LateUpdate() {
  CameraControl();
  const float dt = GetWorld().time().deltaTime;
  if (spinning) {
    // The designed step is whole degrees per frame of the 60 Hz the level was tuned at; other
    // frame rates turn the same angle per second (the truncation stays per 60 Hz step).
    Ring().Rotate(Vec3::Up(), std::trunc(spinDir * spinSpeed) * dt * kSpinStepsPerSecond);
    return;
  }
  if (catcherMiddle) {
    const engine::Color now = catcherMiddle->color;
    catcherMiddle->color = engine::Color::Lerp(now, {now.r, now.g, now.b, middleAlpha}, 4.0f * dt);
  }
}

void CatcherController::CameraControl() {
  if (!cameraTransform || !catcherRotatableTransform) return;
  const Vec3 camera = cameraTransform->Position();
  const Vec3 target{camera.x, camera.y, catcherRotatableTransform->Position().z - cameraOffset};
  cameraTransform->SetPosition(Vec3::Lerp(camera, target, cameraLerpSpeed * GetWorld().time().deltaTime));
}

bool CatcherController::LeftSwipe() const {
  return fingerDownPos.x < fingerUpPos.x && std::fabs(fingerDownPos.x - fingerUpPos.x) > minSwipeDistForSpin;
}

bool CatcherController::RightSwipe() const {
  return fingerDownPos.x > fingerUpPos.x && std::fabs(fingerDownPos.x - fingerUpPos.x) > minSwipeDistForSpin;
}
