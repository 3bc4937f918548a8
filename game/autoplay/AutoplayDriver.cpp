#include "game/autoplay/AutoplayDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/catcher/CatcherController.h"
#include "game/level/Chip.h"
#include "game/level/KoreoManager.h"
#include "game/level/SpinDirection.h"
#include "game/level/SpinField.h"
#include "game/level/UI_Manager.h"

namespace {
// Road objects looked at for a spin zone: the zone is the nearest object when its body arrives.
constexpr size_t kZoneLookahead = 3;
// How long before a zone reaches the catcher the finger is put down at home for the swipe.
constexpr float kSwipeReadySeconds = 0.25f;

// The angle in (-45, 45] that turns `from` onto the nearest angle equal to `to` modulo 90.
float NearestTurn(float from, float to) {
  float d = std::fmod(to - from, 90.0f);
  if (d > 45.0f) d -= 90.0f;
  if (d <= -45.0f) d += 90.0f;
  return d;
}
}  // namespace

AutoplayDriver::AutoplayDriver(engine::World& world, AutoplayOptions options)
    : world_(world), options_(std::move(options)), input_(world.input()) {}

float AutoplayDriver::RingYawDegrees(const CatcherController& catcher) {
  const engine::Vec3 f = catcher.catcherRotatableTransform->Forward();
  return std::atan2(f.x, f.z) * engine::kRadToDeg;
}

int AutoplayDriver::ChipsMet() const {
  const KoreoManager* koreo = KoreoManager::instance.Get();
  return koreo ? totalChips_ - static_cast<int>(koreo->chips.size()) : 0;
}

bool AutoplayDriver::RoadCleared() const {
  const KoreoManager* koreo = KoreoManager::instance.Get();
  return koreo && koreo->allObj > 0 && koreo->allObjectsOnRoad.empty();
}

void AutoplayDriver::BeforeFrame() {
  KoreoManager* koreo = KoreoManager::instance.Get();
  CatcherController* catcher = CatcherController::instance.Get();
  // Until the level driver has laid the road out there is nothing to look at.
  if (!koreo || !catcher || !catcher->catcherRotatableTransform || koreo->allObj == 0) {
    input_.Apply();
    return;
  }
  if (!started_) {
    started_ = true;
    totalChips_ = static_cast<int>(koreo->chips.size());
  }
  if (catcher->spinning && !wasSpinning_) ++spinsStarted_;
  wasSpinning_ = catcher->spinning;

  if (koreo->death) {
    HandleDeath();
    return;
  }
  if (HandlePause()) return;
  deadFrames_ = 0;
  continueStep_ = 0;
  if (!koreo->playing) {
    // Waiting for the first tap, or for the tap that resumes after a continue. While the
    // tutorial is open a tap does not start the level: read it through, as a player would.
    const UI_Manager* hud = UI_Manager::instance.Get();
    if (hud && hud->tutorial && !koreo->firstStart) {
      PressTutorialStep(*hud);
    } else {
      Tap();
    }
    input_.Apply();
    return;
  }
  if (catcher->spinning) {
    HoldStill(*catcher);
  } else if (const int zone = SpinZoneInVolume(*koreo, *catcher); zone != 0) {
    Swipe(zone);
  } else if (SpinZoneInVolume(*koreo, *catcher, koreo->speed * kSwipeReadySeconds, true) != 0) {
    ReadyForSwipe(*catcher);
  } else {
    Align(*koreo, *catcher);
  }
  input_.Apply();
}

engine::Vec2 AutoplayDriver::Home() const {
  const engine::Vec2 screen = world_.input().ScreenSize();
  return {options_.home.x * screen.x, options_.home.y * screen.y};
}

void AutoplayDriver::Tap() {
  if (input_.Held()) {
    input_.Release();  // a tap needs a fresh press
    return;
  }
  input_.Press(Home());
  ++taps_;
}

void AutoplayDriver::HoldStill(const CatcherController& catcher) {
  // At the ring's last drag position: a spin ended by a road line keeps that position, and the
  // first drag step after it would otherwise turn the ring by the whole travel since.
  if (input_.Held()) input_.MoveTo({catcher.oldPosition.x, Home().y});
}

bool AutoplayDriver::MoveHeldTo(float x) {
  const float width = world_.input().ScreenSize().x;
  if (!input_.Held()) {
    input_.Press(Home());  // the press frame turns nothing
    return false;
  }
  if (x < options_.edgeMarginPixels || x > width - options_.edgeMarginPixels) {
    input_.Release();  // lift the finger; it goes down at home next frame
    return false;
  }
  input_.MoveTo({x, Home().y});
  return true;
}

void AutoplayDriver::Turn(const CatcherController& catcher, float degrees) {
  const float pixels = std::round(degrees * 10.0f / catcher.catcherSensitivity);
  if (input_.Held() && pixels == 0) {
    HoldStill(catcher);
    return;
  }
  MoveHeldTo(catcher.oldPosition.x + pixels);
}

void AutoplayDriver::Swipe(int direction) {
  MoveHeldTo(input_.Position().x + static_cast<float>(direction) * options_.swipeStepPixels);
}

void AutoplayDriver::Align(const KoreoManager& koreo, const CatcherController& catcher) {
  if (koreo.chips.empty()) {
    HoldStill(catcher);
    return;
  }
  const engine::GameObject* next = koreo.chips.front().Get();
  const Chip* chip = next ? next->GetComponent<Chip>() : nullptr;
  if (!chip) {
    HoldStill(catcher);
    return;
  }
  const int index = totalChips_ - static_cast<int>(koreo.chips.size());
  bool blue = chip->color == PartColor::blue;
  if (index == options_.missAt) blue = !blue;
  float target = blue ? 45.0f : 0.0f;  // a part of that colour faces the road
  if (options_.plainEvery > 0 && (index + 1) % options_.plainEvery == 0) target += options_.plainOffsetDegrees;
  Turn(catcher, NearestTurn(RingYawDegrees(catcher), target));
}

void AutoplayDriver::ReadyForSwipe(const CatcherController& catcher) {
  // The swipe is measured from wherever the finger is when the zone arrives: from near a side of
  // the screen it could not go far enough. Put it down at home before.
  if (input_.Held() && std::fabs(input_.Position().x - Home().x) > options_.swipeStepPixels)
    input_.Release();
  else if (!input_.Held())
    input_.Press(Home());
  else
    HoldStill(catcher);
}

int AutoplayDriver::SpinZoneInVolume(const KoreoManager& koreo, const CatcherController& catcher, float ahead,
                                     bool frontOnly) const {
  const auto* volume = catcher.Object().GetComponent<engine::Collider>();
  if (!volume) return 0;
  auto reach = volume->WorldBounds();
  reach.max.z += ahead;
  const size_t count = std::min(frontOnly ? size_t{1} : kZoneLookahead, koreo.allObjectsOnRoad.size());
  for (size_t i = 0; i < count; ++i) {
    const engine::GameObject* road = koreo.allObjectsOnRoad[i].Get();
    if (!road) continue;
    for (const engine::Transform* child : road->transform().Children()) {
      const engine::GameObject& object = child->Object();
      const SpinField* field = object.GetComponent<SpinField>();
      const auto* collider = object.GetComponent<engine::Collider>();
      if (!field || !field->spinOn || !collider || !object.ActiveInHierarchy()) continue;
      const auto body = collider->WorldBounds();
      if (body.min.z <= reach.max.z && body.max.z >= reach.min.z)
        return field->spinDir == SpinDirection::left ? -1 : 1;
    }
  }
  return 0;
}

void AutoplayDriver::HandleDeath() {
  if (!options_.pressContinue || ++deadFrames_ < options_.continueDelayFrames) {
    if (input_.Held()) input_.Release();
    input_.Apply();
    return;
  }
  if (options_.continueOverride) {
    if (continueStep_ == 0) {
      options_.continueOverride();
      ++continues_;
      continueStep_ = 2;
    }
    if (input_.Held()) input_.Release();
    input_.Apply();
    return;
  }
  PressContinueButton();
  input_.Apply();
}

bool AutoplayDriver::HandlePause() {
  const KoreoManager* koreo = KoreoManager::instance.Get();
  if (pauseStep_ == 0 && options_.pauseAtChip >= 0 && koreo && koreo->playing && ChipsMet() >= options_.pauseAtChip) {
    input_.Release();
    input_.Key(engine::Key::P);
    pauseStep_ = 1;
    pausedFrames_ = 0;
  } else if (pauseStep_ == 1 && ++pausedFrames_ >= options_.pauseFrames) {
    input_.Key(engine::Key::P);  // P again resumes; a tap does not while the pause panel shows its buttons
    pauseStep_ = 2;
  } else if (pauseStep_ != 1) {
    return false;
  }
  input_.Apply();
  return true;
}

void AutoplayDriver::PressTutorialStep(const UI_Manager& hud) {
  // The step on screen shows its button: press on it, and let go on the next frame (the click).
  const engine::ui::Button* step = nullptr;
  for (const engine::ui::Button* candidate : {hud.firstStep.Get(), hud.secondStep.Get()})
    if (candidate && candidate->Object().ActiveInHierarchy()) {
      step = candidate;
      break;
    }
  if (!step) return;
  if (input_.Held()) {
    input_.Release();
    return;
  }
  input_.Press(engine::ui::ScreenCenterOf(step->Object()));
}

void AutoplayDriver::PressContinueButton() {
  // The continue button is the button on the second-chance panel.
  const UI_Manager* hud = UI_Manager::instance.Get();
  const engine::GameObject* panel = hud ? hud->secondChancePanel.Get() : nullptr;
  if (!panel || !panel->ActiveInHierarchy()) return;
  const auto* button = panel->GetComponentInChildren<engine::ui::Button>();
  if (!button) return;
  const engine::Vec2 at = engine::ui::ScreenCenterOf(button->Object());
  switch (continueStep_) {
    case 0:  // lift any finger, then press on the button
      if (input_.Held()) {
        input_.Release();
        return;
      }
      input_.Press(at);
      continueStep_ = 1;
      return;
    case 1:  // the release on the button is the click
      input_.Release();
      ++continues_;
      continueStep_ = 2;
      return;
    default:  // clicked; if the run is still over (no video ready) try again a while later
      if (deadFrames_ > 3 * options_.continueDelayFrames) {
        deadFrames_ = 0;
        continueStep_ = 0;
      }
      return;
  }
}
