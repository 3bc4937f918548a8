/*
 * Plays a script's steps as the player's input and checks what the scene shows. BeforeFrame loops
 * over the steps and Advance hands the current one to its handler, which is called again for every
 * frame the step lasts. A handler returns true when it has used the coming frame, and false when
 * the step is over or has failed; failed_ tells the two apart. started_ and frame_ hold a step's
 * progress between calls and are cleared only when the next step is reached. After the first
 * failure the runner counts as finished and takes no more steps.
 */
#include "game/uiscript/UiScriptRunner.h"

#include <array>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/autoplay/AutoplayDriver.h"
#include "game/level/UI_Manager.h"
#include "game/scenes/LevelScene.h"
#include "game/uiscript/WidgetPaths.h"

namespace Orvane::Velmora {

namespace {

// Spelling and case must match exactly, and key is left alone when nothing does. PressKey's error
// message lists the same names by hand, so a key added here belongs there too.
bool KeyByName(const std::string& name, engine::Key& key) {
  static constexpr std::array<std::pair<const char*, engine::Key>, 11> kKeys{{{"A", engine::Key::A},
                                                                              {"R", engine::Key::R},
                                                                              {"Escape", engine::Key::Escape},
                                                                              {"Space", engine::Key::Space},
                                                                              {"Enter", engine::Key::Enter},
                                                                              {"Left", engine::Key::Left},
                                                                              {"Right", engine::Key::Right},
                                                                              {"Up", engine::Key::Up},
                                                                              {"Down", engine::Key::Down},
                                                                              {"F1", engine::Key::F1},
                                                                              {"Backspace", engine::Key::Backspace}}};
  for (const auto& [spelling, value] : kKeys)
    if (name == spelling) {
      key = value;
      return true;
    }
  return false;
}

// Exact, or a prefix when the expectation ends in '*'.
bool Matches(const std::string& actual, const std::string& expected) {
  // With "Sc*" only the first two characters are compared, so "Score" matches and "S" does not. A
  // lone "*" matches any text, the empty one included.
  if (!expected.empty() && expected.back() == '*')
    return actual.compare(0, expected.size() - 1, expected, 0, expected.size() - 1) == 0;
  return actual == expected;
}

// An object counts as within itself, because the walk up the parents starts at its own transform.
bool IsWithin(const engine::GameObject& object, const engine::GameObject& ancestor) {
  for (const engine::Transform* t = &object.transform(); t; t = t->Parent())
    if (&t->Object() == &ancestor) return true;
  return false;
}

}  // namespace

UiScriptRunner::UiScriptRunner(engine::World& world, UiScript script)
    : world_(world), script_(std::move(script)), pointer_(world.input()) {}

// Defined here because the header only declares AutoplayDriver, and deleting it through the
// unique_ptr needs the full type.
UiScriptRunner::~UiScriptRunner() = default;

void UiScriptRunner::BeforeFrame() {
  // Steps that need no frame (expectations, a finished wait) run back to back.
  while (!Finished()) {
    const UiScriptStep& step = script_.steps[next_];
    if (Advance(step)) return;
    // Checked before next_ moves on, so StepsDone leaves out the failed step.
    if (failed_) return;
    ++next_;
    started_ = false;
    frame_ = 0;
  }
}

// Returns false in every case, so a handler can end with "return Fail(...)" and BeforeFrame then
// stops on failed_.
bool UiScriptRunner::Fail(const UiScriptStep& step, const std::string& why) {
  failed_ = true;
  error_ = script_.file + ":" + std::to_string(step.line) + ": step " + std::to_string(next_ + 1) + " '" + step.source +
           "': " + why;
  return false;
}

bool UiScriptRunner::Target(const UiScriptStep& step, engine::Vec2& centre) {
  std::string why;
  engine::GameObject* object = FindByPath(world_, step.path, why);
  if (!object) return Fail(step, "unknown path: " + why);
  if (!object->ActiveInHierarchy()) return Fail(step, "'" + step.path + "' is hidden");
  auto& ui = world_.Service<engine::ui::UiSystem>();
  ui.Layout();
  centre = engine::ui::ScreenCenterOf(*object);
  // A hit on one of the widget's ancestors is accepted as well as one on its children: a label
  // passes when the button around it takes the touch. A sibling lying on top does not pass.
  const engine::ui::Graphic* hit = ui.Raycast(centre);
  // The touch must land on the widget itself (or something inside it), as a finger would.
  if (!hit || (!IsWithin(hit->Object(), *object) && !IsWithin(*object, hit->Object()))) {
    // Appended piece by piece: GCC 12's -Wrestrict misfires on literal + string in release builds.
    std::string why = "it is off screen or clipped";
    if (hit) why = std::string("'").append(PathOf(hit->Object())).append("' is on top of it");
    return Fail(step, "'" + step.path + "' cannot be touched at its centre: " + why);
  }
  return true;
}

// Fingers get IDs from 1 and stand in rows of three: the first at (0.3, 0.4) of the screen, the
// fourth at (0.3, 0.5), the tenth at (0.3, 0.7). A finger's ID and place depend only on its index,
// so they stay the same from one phase to the next.
void UiScriptRunner::SetFingers(int count, engine::TouchPhase phase) {
  std::vector<engine::Touch> touches;
  const engine::Vec2 screen = world_.input().ScreenSize();
  for (int i = 0; i < count; ++i)
    touches.push_back({i + 1, {screen.x * (0.3f + 0.2f * (i % 3)), screen.y * (0.4f + 0.1f * (i / 3))}, phase});
  world_.input().SetTouches(std::move(touches));
}

bool UiScriptRunner::Advance(const UiScriptStep& step) {
  using Kind = UiScriptStep::Kind;
  const bool first = !started_;
  started_ = true;
  switch (step.kind) {
    case Kind::WaitFrames:
      // "wait 2 frames" returns true at counts 0 and 1 and false at 2; "wait 0 frames" uses no
      // frame at all.
      return frame_++ < step.frames;
    case Kind::WaitSeconds:
      if (first) startTime_ = world_.time().time;
      // The small tolerance keeps rounding in the summed frame times from costing one more frame.
      return world_.time().time - startTime_ < step.seconds - 1e-9;
    case Kind::Key:
      return PressKey(step, first);
    case Kind::Type:
      // The text arrives in the coming frame, as a keyboard's would.
      if (!first) return false;
      pointer_.Type(step.text);
      return true;
    case Kind::Click:
    case Kind::Tap:
      return Click(step, first);
    case Kind::Drag:
      return Drag(step, first);
    case Kind::Scroll:
      return Scroll(step, first);
    case Kind::Fingers:
      return HoldFingers(step);
    case Kind::Play:
      return PlayLevel(step);
    case Kind::ExpectText:
    case Kind::ExpectSprite:
    case Kind::ExpectShown:
    case Kind::ExpectHidden:
      return Expect(step);
  }
  return false;
}

// The parser accepts any word as a key name, so an unknown one fails only when its step is
// reached.
bool UiScriptRunner::PressKey(const UiScriptStep& step, bool first) {
  engine::Key key{};
  if (!KeyByName(step.text, key)) return Fail(step, "unknown key '" + step.text + "' (A, R, Escape, Space, Enter, Left, Right, Up, Down, F1, Backspace)");
  if (!first) return false;
  pointer_.Key(key);
  return true;
}

// Takes two frames, the press and then the release; the third call returns false, and the next
// step starts within that same BeforeFrame.
bool UiScriptRunner::Click(const UiScriptStep& step, bool first) {
  if (first) return PressOnTarget(step);
  if (frame_++ == 0) return ReleasePointer();
  return false;
}

bool UiScriptRunner::PressOnTarget(const UiScriptStep& step) {
  if (step.kind == UiScriptStep::Kind::Tap) {
    // A tap lands at a fraction of the screen, not on a widget.
    const engine::Vec2 screen = world_.input().ScreenSize();
    // "tap 0.5 0.25" on a 1000 by 800 screen lands at (500, 200).
    from_ = {screen.x * step.delta.x, screen.y * step.delta.y};
  } else if (!Target(step, from_)) {
    return false;
  }
  pointer_.Press(from_);
  pointer_.Apply();
  return true;
}

bool UiScriptRunner::ReleasePointer() {
  pointer_.Release();
  pointer_.Apply();
  return true;
}

// "drag 100 0 10 PATH" presses, moves 10 pixels in each of ten frames, then releases: twelve
// frames in all. Each point is worked out from the start point, so rounding does not add up along
// the way.
bool UiScriptRunner::Drag(const UiScriptStep& step, bool first) {
  if (first) return PressOnTarget(step);
  if (++frame_ <= step.frames) {
    const float t = static_cast<float>(frame_) / step.frames;
    pointer_.MoveTo(from_ + step.delta * t);
    pointer_.Apply();
    return true;
  }
  if (frame_ == step.frames + 1) return ReleasePointer();
  return false;
}

bool UiScriptRunner::Scroll(const UiScriptStep& step, bool first) {
  // The mouse rests on the widget and its wheel turns once, in the coming frame.
  if (!first) return false;
  if (!Target(step, from_)) return false;
  pointer_.MoveTo(from_);
  pointer_.Apply();
  pointer_.Wheel(step.delta);
  return true;
}

// "fingers 2 3" sends Began once, Stationary twice and then Ended, four frames in all. The fifth
// call clears the touches before the next step begins.
bool UiScriptRunner::HoldFingers(const UiScriptStep& step) {
  if (frame_ < step.frames) {
    SetFingers(step.fingers, frame_ == 0 ? engine::TouchPhase::Began : engine::TouchPhase::Stationary);
    ++frame_;
    return true;
  }
  if (frame_++ == step.frames) {
    SetFingers(step.fingers, engine::TouchPhase::Ended);
    return true;
  }
  world_.input().SetTouches({});
  return false;
}

// Judged once, with no retry, so a script must wait first for anything that takes time to appear.
bool UiScriptRunner::Expect(const UiScriptStep& step) {
  using Kind = UiScriptStep::Kind;
  std::string why;
  engine::GameObject* object = FindByPath(world_, step.path, why);
  // A path that leads to no object counts as hidden, while the other expectations fail on it.
  if (step.kind == Kind::ExpectHidden) {
    if (object && object->ActiveInHierarchy()) return Fail(step, "'" + step.path + "' is shown");
    return false;
  }
  if (!object) return Fail(step, "unknown path: " + why);
  if (!object->ActiveInHierarchy()) return Fail(step, "'" + step.path + "' is hidden");
  if (step.kind == Kind::ExpectText) {
    const auto* text = object->GetComponent<engine::ui::Text>();
    if (!text) return Fail(step, "'" + step.path + "' has no text");
    if (!Matches(text->text, step.text))
      return Fail(step, "the text is \"" + text->text + "\", not \"" + step.text + "\"");
  }
  if (step.kind == Kind::ExpectSprite) {
    const auto* image = object->GetComponent<engine::ui::Image>();
    if (!image) return Fail(step, "'" + step.path + "' has no image");
    if (!Matches(image->sprite, step.text))
      return Fail(step, "the picture is \"" + image->sprite + "\", not \"" + step.text + "\"");
  }
  return false;
}

// Here frame_ is a stage rather than a count: 0 before the start, 1 while waiting or playing, 2
// once the finger has been lifted. Both time limits run from the first call, so the wait for the
// level also counts towards kLevelMaxSeconds.
bool UiScriptRunner::PlayLevel(const UiScriptStep& step) {
  const double now = world_.time().time;
  if (frame_ == 2) return false;  // the finger was lifted in the frame before: done
  if (frame_ == 0) {
    startTime_ = now;
    resultShownAt_ = -1;
    frame_ = 1;
  }
  if (world_.ActiveScene() != kLevelSceneIndex || !UI_Manager::instance) {
    // The driver is dropped whenever the level is not there, and a new one is made when it is.
    // Since the wait runs from the step's start, leaving the level after kLevelWaitSeconds fails
    // the step at once.
    autoplay_.reset();
    if (now - startTime_ > kLevelWaitSeconds)
      return Fail(step, "no level started within " + std::to_string(static_cast<int>(kLevelWaitSeconds)) +
                            " s (press a song's play button first)");
    return true;
  }
  if (!autoplay_) {
    AutoplayOptions options;
    // Turns 1, the first chip, into 0, and 0, which means no miss, into -1. plainEvery is an
    // interval, not a position, so it is passed on unchanged.
    options.missAt = step.missAt - 1;  // the script counts from 1
    options.pressContinue = step.pressContinue;
    options.plainEvery = step.plainEvery;
    autoplay_ = std::make_unique<AutoplayDriver>(world_, options);
  }
  if (UI_Manager* hud = UI_Manager::instance.Get(); hud && hud->ResultScreenShown()) {
    // Keeps the first time the screen was seen. Until kResultSettleSeconds have passed, the code
    // falls through and the driver goes on getting its frames.
    if (resultShownAt_ < 0) resultShownAt_ = now;
    if (now - resultShownAt_ >= kResultSettleSeconds) {
      autoplay_.reset();
      // The finger lifts for a frame, so the next step's click is a fresh press.
      pointer_.Release();
      pointer_.Apply();
      world_.input().SetTouches({});
      frame_ = 2;
      return true;
    }
  }
  if (now - startTime_ > kLevelMaxSeconds) return Fail(step, "the level's result screen did not show in time");
  autoplay_->BeforeFrame();
  return true;
}

}  // namespace Orvane::Velmora
