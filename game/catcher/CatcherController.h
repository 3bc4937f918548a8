// The player's ring: drag rotation, spins, camera follow, the colours that announce the next chip,
// and the catcher's own trigger volume (spin zones, road lines).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/level/CatcherBase.h"

namespace engine {
class Animator;
class Material;
class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;
class Transform;
class GameObject;
}  // namespace engine
class EffectManager;
class KoreoManager;
class UI_Manager;
class SpinField;
struct StagesSettings;
enum class SpinDirection : int;

// The fields the level paints and reads (colour set, aims, spin, star burst, turbines) are its
// CatcherBase.
class CatcherController : public engine::ComponentOf<CatcherController, CatcherBase> {
 public:
  // Start-up reads the chips and colour set that the level driver's start-up (order -100) made, and
  // the parts' aim sprites that their own start-up (CatcherPart, order -60) finds.
  static constexpr int kExecutionOrder = -50;

  // The scene's catcher; CatcherBase::instance names the same one for the level.
  static inline engine::Ref<CatcherController> instance;
  engine::Ref<EffectManager> _effectManager;
  engine::Ref<KoreoManager> _koreo;
  engine::Ref<UI_Manager> _uiManager;
  engine::Vec3 oldPosition{};
  engine::Ref<engine::Transform> catcherRotatableTransform;  // designer
  float catcherSensitivity = 10;                             // designer may override
  engine::Ref<engine::SpriteRenderer> catcherMiddle;         // designer
  float middleAlpha = 1;
  float spinSpeed = 12;                                      // designer, degrees per frame
  float minSwipeDistForSpin = 50;                            // designer, pixels
  engine::Ref<engine::ParticleSystem> leftSpinPS, rightSpinPS, endSpinPS;  // designer
  engine::Vec2 fingerDownPos{}, fingerUpPos{};
  float cameraLerpSpeed = 5;                                 // designer
  engine::Ref<engine::Transform> cameraTransform;
  float cameraOffset = 0;
  engine::Ref<engine::MeshRenderer> wallMesh;
  engine::Ref<engine::SpriteRenderer> leftRoadLine, rightRoadLine;  // designer
  std::vector<std::shared_ptr<engine::Material>> wallMaterials;
  unsigned char cageIndex = 0, alphaIndex = 1;
  engine::Ref<engine::Animator> roadLineEffectAnimator;      // designer
  engine::Ref<engine::Transform> spaceShip;
  engine::Color left_spinPartsColor, right_spinPartsColor;   // designer
  engine::Color spinPartsColor;
  engine::Ref<engine::GameObject> chipParticle;              // designer
  engine::Ref<engine::ParticleSystem> middlePS;              // designer
  bool detecting = false;
  float spinDir = 1;

  void Awake() override;
  void Start() override;
  // The drag is applied once per frame, before the frame's first physics step when it has one, so
  // the ring a chip meets is the one the finger set in this frame.
  void FixedUpdate() override;
  void Update() override;
  void LateUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  void RotateControl();
  void CameraControl();
  bool LeftSwipe() const;
  bool RightSwipe() const;
  void CheckPartState();
  void SwitchAimState(bool state);
  void SwitchPartsColor(bool startColor);
  void MiddleAlphaUp();
  void StartSpin(SpinDirection direction, const engine::Transform& field);
  // Plays the main camera's "CameraShake" state from its start.
  void ShakeCamera() override;
  // The links the scene must give, or a logic_error naming the missing one (the hook stops).
  engine::Transform& Ring() const;
  KoreoManager& Koreo() const;
  UI_Manager& Hud() const;

 private:
  void WallSetup();
  // The stage of the chosen song, looked up again at each use as the level driver does.
  const StagesSettings& CurrentStage() const;
  // Next-chip colour, or nothing while no chip is left.
  bool NextChipIsBlue(bool& isBlue) const;
  void SetRoadLinesOpaque(engine::Color color);
  void EndSpinByRoadLine();
  void EndRunBySpinZone(engine::Collider& field);
  void TakeRoadLine(engine::Collider& roadLine);
  void RotateOncePerFrame();

  int64_t rotatedFrame_ = -1;
};
