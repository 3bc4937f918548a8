// A part of the ring: its start-up, the aim fade-in and colour easing, and the judgement of every
// chip that enters its trigger volume (caught, wrong colour, or the end of a spin).
#include "game/catcher/CatcherPart.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/catcher/CatcherController.h"
#include "game/level/Chip.h"
#include "game/catcher/DeveloperSwitches.h"
#include "game/level/KoreoManager.h"

using engine::Vec3;

namespace {
constexpr float kCatchRayLength = 1.5f;
}  // namespace

void CatcherPart::Start() {
  engine::Transform& self = GetTransform();
  middle = self.GetChild(1).Object().GetComponent<engine::Animator>();
  host = CatcherController::instance;
  engine::GameObject& aimSprite = self.GetChild(0).GetChild(0).Object();
  graphic = aimSprite.GetComponent<engine::SpriteRenderer>();
  aimAnimator = aimSprite.GetComponent<engine::Animator>();
  // The renderer's own copy, the same one through which the level driver painted this part.
  engine::MeshRenderer& renderer = Object().RequireComponent<engine::MeshRenderer>();
  partMaterial = renderer.OwnMaterial();
  startColor = partMaterial->GetColor(CatcherController::baseColorID);
}

void CatcherPart::LateUpdate() {
  if (currentColor && aimAnimator && aimAnimator->CurrentStateName(0) == "Aim_Fade_Out")
    aimAnimator->CrossFade("Aim_Fade_in", 0.01f, 0);
  if (!host || !partMaterial || host->spinning) return;
  // The easing runs on every sixth frame only: the flash fades in steps, as the scene always did.
  const int64_t frame = GetWorld().time().frameCount;
  if (frame % 2 != 0 || frame % 3 != 0) return;
  const float dt = GetWorld().time().deltaTime;
  partMaterial->SetColor(CatcherController::baseColorID,
                         engine::Color::Lerp(partMaterial->GetColor(CatcherController::baseColorID), startColor, 8.0f * dt));
}

void CatcherPart::OnTriggerEnter(engine::Collider& other) {
  Chip* chip = other.Object().GetComponent<Chip>();
  if (!chip || !host) return;
  const bool immortal = catcher_dev::Immortal();
  if (host->spinning) {
    EndSpinByChip(*chip);
    TrueChip(other);
    host->oldPosition = GetWorld().input().PointerPosition();  // the drag resumes without a jump
    PerfectCatch();
    return;
  }
  if (immortal) {
    TrueChip(other);
    CatchScoring(other);
    return;
  }
  if (chip->catched) return;
  if (chip->color == partColor) {
    TrueChip(other);
    CatchScoring(other);
  } else {
    FalseChip(other);
  }
}

void CatcherPart::EndSpinByChip(const Chip& chip) {
  CatcherController& c = *host;
  // Red faces the road at 0 degrees, blue at 45.
  c.Ring().SetRotation(
      engine::Quat::AngleAxis(chip.color != PartColor::red ? 45.0f : 0.0f, Vec3::Up()));
  c.SwitchAimState(true);
  if (c.leftSpinPS) c.leftSpinPS->Object().SetActive(false);
  if (c.rightSpinPS) c.rightSpinPS->Object().SetActive(false);
  if (c.endSpinPS) c.endSpinPS->Play();
  c.spinning = false;
  c.SwitchPartsColor(true);
  c.ShakeCamera();
}

void CatcherPart::TrueChip(engine::Collider& other) {
  CatcherController& c = *host;
  KoreoManager& koreo = c.Koreo();
  engine::GameObject& chipObject = other.Object();

  chipObject.RequireComponent<Chip>().catched = true;
  other.SetEnabled(false);
  if (c.chipParticle) {
    c.chipParticle->transform().SetPosition(chipObject.transform().Position());
    if (auto* burst = c.chipParticle->GetComponent<engine::ParticleSystem>()) {
      burst->Play();
      burst->SetStartColor(chipObject.transform().GetChild(0).Object().RequireComponent<engine::SpriteRenderer>().color);
    }
  }
  if (auto* touch = Object().GetComponent<engine::Animator>()) touch->Play("Touch_Section", 0, 0.0f);
  // Without a material the part's start-up stopped early (its error is logged); the catch still counts.
  if (partMaterial) partMaterial->SetColor(CatcherController::baseColorID, startColor * 1.4f);
  koreo.ChipCaught(chipObject);
  if (!koreo.chips.empty()) c.CheckPartState();
  c.MiddleAlphaUp();
}

void CatcherPart::FalseChip(engine::Collider& other) {
  KoreoManager& koreo = host->Koreo();
  // Its collider stays on, and it gets no burst or flash.
  other.Object().RequireComponent<Chip>().catched = true;
  koreo.ChipMissed(other.Object());
  if (!koreo.chips.empty()) host->CheckPartState();
  koreo.EndRunByMiss(KoreoManager::Miss::wrongChip);
}

void CatcherPart::CatchScoring(engine::Collider& other) {
  TimeCatch(other);
  if (catcher_dev::AlwaysPerfect()) {
    PerfectCatch();
    return;
  }
  // The chip's own collider is already off, so the ray sees the part (or what lies beyond it).
  const engine::Transform& chip = other.GetTransform();
  const Vec3 forward = chip.Forward();
  auto hit = GetWorld().Service<engine::Physics>().Raycast(chip.Position() - forward, forward, kCatchRayLength);
  if (!hit) return;  // no points, no streak change, no effect
  const float x = hit->point.x;
  const Vec3 c = Object().RequireComponent<engine::MeshRenderer>().WorldBounds().center;
  const Vec3 r = GetTransform().Right();
  // The band lies between the centre shifted a fifth of the right axis either way; it is empty
  // unless the right axis points toward -x.
  if (x >= (c + r / 5.0f).x && x <= (c - r / 5.0f).x)
    PerfectCatch();
  else
    host->Koreo().UpdateScores(1, false);
}

void CatcherPart::TimeCatch(const engine::Collider& chip) {
  // The road is laid out so that a chip's front face meets the catching position (the front
  // part's front face) when the music plays its event; how far past it the chip came before the
  // catch is how late the catch was. Contacts are seen at physics steps, on average half a step
  // after they happen, so half a step is taken off: a ring held in place scores 0 on average.
  KoreoManager& koreo = host->Koreo();
  if (koreo.speed <= 0) return;
  const double past = koreo.overDistance - chip.WorldBounds().min.z;
  const double halfStep = 0.5 * GetWorld().time().fixedDeltaTime;
  koreo.figures.timing.Add((past / koreo.speed - halfStep) * 1000.0);
}

void CatcherPart::PerfectCatch() {
  if (middle) middle->Play("Middle_Point", 0, 0.0f);
  if (host->middlePS) host->middlePS->Play();
  host->Koreo().UpdateScores(1, true);
}
