// The audio calibration screen, reached from the menu's settings: the player taps along with 16
// clicks, the screen shows the median of how late the taps came and saves it as the audio offset
// on confirm (SoundSettings). While it runs, heard positions are measured without any offset; a
// screen left without confirming puts the previous offset back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/menu/OffsetCalibration.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine
namespace engine::ui {
class Text;
}

namespace Orvane::Velmora {

class CalibrationScreen : public engine::ComponentOf<CalibrationScreen> {
 public:
  // Designer-set.
  engine::Ref<engine::GameObject> Panel;
  engine::Ref<engine::ui::Text> Message;
  engine::Ref<engine::GameObject> ConfirmButton;
  engine::Ref<engine::GameObject> RetryButton;  // shown when a run gave a result or too few taps
  engine::Ref<engine::GameObject> Beat;         // pulses on every click, so the beat is seen too
  engine::Ref<engine::ui::Text> BeatCounter;    // "click N of 16"
  engine::Ref<engine::AudioSource> Clicks;  // carries the click track

  void Open();
  void Close();
  void Confirm();
  bool IsOpen() const { return open_; }
  std::optional<int> Result() const { return result_; }

  // Opens at once when the level asked for it (CalibrationRequest: the result screen's timing hint).
  void Start() override;
  void Update() override;
  void RemapRefs(const engine::RefRemap& map) override;

 private:
  void Show(const std::string& text);
  void ShowBeat(double heardSeconds);

  OffsetCalibration calibration_;
  std::optional<int> result_;
  double previousOffsetSeconds_ = 0;
  bool open_ = false;
  bool started_ = false;
  int64_t openedFrame_ = -1;  // the press that opened (or retried) is no tap
};

}  // namespace Orvane::Velmora
