// Runs a UI script against a world, one frame at a time: call BeforeFrame before every frame
// (backend.SetBeforeFrame) until Finished(). It writes only the player's input (pointer, keys,
// wheel, touches) and, for "play", hands the frames to the autoplay driver until the level's result
// screen has shown. A step that cannot be done stops the run with Error() naming it.
#pragma once

#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "game/uiscript/UiScript.h"

namespace engine {
class World;
}
class AutoplayDriver;

namespace Orvane::Velmora {

class UiScriptRunner {
 public:
  // A level must show up this soon after "play" starts, and reach its result screen in time.
  static constexpr double kLevelWaitSeconds = 10;
  static constexpr double kLevelMaxSeconds = 900;
  static constexpr double kResultSettleSeconds = 2;  // the result screen's star chain

  UiScriptRunner(engine::World& world, UiScript script);
  ~UiScriptRunner();

  void BeforeFrame();
  bool Finished() const { return failed_ || next_ >= script_.steps.size(); }
  bool Failed() const { return failed_; }
  // "FILE:LINE: step N 'click X': why".
  const std::string& Error() const { return error_; }
  int StepsDone() const { return static_cast<int>(next_); }

 private:
  // Starts or continues the current step for the coming frame; true when the frame is used.
  bool Advance(const UiScriptStep& step);
  // Each kind of step, one frame at a time.
  bool PressKey(const UiScriptStep& step, bool first);
  bool Click(const UiScriptStep& step, bool first);
  bool Drag(const UiScriptStep& step, bool first);
  bool Scroll(const UiScriptStep& step, bool first);
  bool HoldFingers(const UiScriptStep& step);
  bool Expect(const UiScriptStep& step);
  bool PressOnTarget(const UiScriptStep& step);
  bool ReleasePointer();
  bool Fail(const UiScriptStep& step, const std::string& why);
  // The widget at the step's path, on screen and not covered (for clicks and drags).
  bool Target(const UiScriptStep& step, engine::Vec2& centre);
  bool PlayLevel(const UiScriptStep& step);
  void SetFingers(int count, engine::TouchPhase phase);

  engine::World& world_;
  UiScript script_;
  size_t next_ = 0;
  bool failed_ = false;
  std::string error_;
  engine::ScriptedInput pointer_;
  // The step under way.
  bool started_ = false;
  int frame_ = 0;
  double startTime_ = 0;
  engine::Vec2 from_{};
  std::unique_ptr<AutoplayDriver> autoplay_;
  double resultShownAt_ = -1;
};

}  // namespace Orvane::Velmora
