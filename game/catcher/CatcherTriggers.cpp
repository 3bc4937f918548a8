// What happens in the catcher's own trigger volume: swipes inside spin zones start spins, road lines
// end spins and pay gold and points, and a spin zone that leaves unspun ends the run.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "game/catcher/CatcherController.h"
#include "game/catcher/DeveloperSwitches.h"
#include "game/level/KoreoManager.h"
#include "game/level/RoadLine.h"
#include "game/level/SpinDirection.h"
#include "game/level/SpinField.h"
#include "game/progress/Settings.h"

namespace {
void PlayFromStart(const engine::Ref<engine::Animator>& animator, const char* state) {
  if (animator) animator->Play(state, 0, 0.0f);
}
}  // namespace

void CatcherController::ShakeCamera() {
  if (!cameraTransform) return;
  if (auto* animator = cameraTransform->Object().GetComponent<engine::Animator>()) animator->Play("CameraShake", 0, 0.0f);
}

void CatcherController::OnTriggerStay(engine::Collider& other) {
  SpinField* field = other.Object().GetComponent<SpinField>();
  if (!field || !field->spinOn || spinning) return;
  if (catcher_dev::Immortal()) {
    StartSpin(field->spinDir, other.GetTransform());
    return;
  }
  const engine::Input& input = GetWorld().input();
  const engine::Vec3 pointer = input.PointerPosition();
  // The swipe is measured from where the pointer was in the first step of this contact that found it down.
  if (input.PointerHeld() && !detecting) {
    fingerDownPos = {pointer.x, pointer.y};
    fingerUpPos = {pointer.x, pointer.y};
    detecting = true;
  }
  if (!input.PointerHeld()) return;
  fingerDownPos = {pointer.x, pointer.y};
  if (field->spinDir == SpinDirection::left && LeftSwipe())
    StartSpin(SpinDirection::left, other.GetTransform());
  else if (field->spinDir == SpinDirection::right && RightSwipe())
    StartSpin(SpinDirection::right, other.GetTransform());
}

void CatcherController::StartSpin(SpinDirection direction, const engine::Transform& field) {
  const bool left = direction == SpinDirection::left;
  spinning = true;
  spinDir = left ? -1.0f : 1.0f;
  spinPartsColor = left ? left_spinPartsColor : right_spinPartsColor;
  if (const auto& effect = left ? leftSpinPS : rightSpinPS) {
    effect->Object().SetActive(true);
    effect->Play();
  }
  SwitchAimState(false);
  SwitchPartsColor(false);
  ShakeCamera();
  KoreoManager& koreo = Koreo();
  koreo.SpinStarted(field.Position());
  koreo.UpdateScores(10);
  // A stage without the spaceship has no turbines: the step quietly does nothing, and the first
  // missing turbine ends it, as a failed call would.
  try {
    if (!leftTurbine) return;
    leftTurbine->Play();
    if (!rightTurbine) return;
    rightTurbine->Play();
  } catch (...) {
  }
}

void CatcherController::OnTriggerEnter(engine::Collider& other) {
  if (!other.Object().GetComponent<RoadLine>()) return;
  if (spinning) EndSpinByRoadLine();
  TakeRoadLine(other);
}

void CatcherController::EndSpinByRoadLine() {
  SwitchAimState(true);
  if (leftSpinPS) leftSpinPS->Object().SetActive(false);
  if (rightSpinPS) rightSpinPS->Object().SetActive(false);
  if (endSpinPS) endSpinPS->Play();
  spinning = false;
  // The ring keeps its angle and oldPosition stays: the parts ease back to their own colours.
  CheckPartState();
}

void CatcherController::TakeRoadLine(engine::Collider& roadLine) {
  if (roadLineEffectAnimator) {
    roadLineEffectAnimator->Object().SetActive(true);
    PlayFromStart(roadLineEffectAnimator, "RoadLine_Catch_effect");
  }
  ShakeCamera();
  KoreoManager& koreo = Koreo();
  koreo.RoadLineTaken(roadLine.Object());
  Orvane::Velmora::Settings::SetGold(Orvane::Velmora::Settings::GetGold() + 2);
  koreo.currentMoney += 2;
  koreo.UpdateScores(10);
}

void CatcherController::OnTriggerExit(engine::Collider& other) {
  detecting = false;
  if (!other.Object().GetComponent<SpinField>() || spinning) return;
  EndRunBySpinZone(other);
}

void CatcherController::EndRunBySpinZone(engine::Collider& field) {
  KoreoManager& koreo = Koreo();
  if (engine::Transform* zone = field.GetTransform().Parent()) koreo.SpinZoneMissed(zone->Object());
  koreo.EndRunByMiss(KoreoManager::Miss::unspunZone);
}
