// The menu's settings: the master volume in steps, and the entry points of the audio settings
// that come with music synchronisation (audio offset, calibration). OpenCalibration raises
// onOpenCalibration for whoever provides the calibration screen; without one it says so.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiEvent.h"
#include "game/menu/MenuEvents.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace Orvane::Velmora {

class SettingsPanel : public engine::ComponentOf<SettingsPanel> {
 public:
  static constexpr float kVolumeStep = 0.1f;

  // Designer-set.
  engine::Ref<engine::GameObject> Panel;
  engine::Ref<engine::ui::Image> VolumeFill;
  engine::Ref<engine::ui::Text> VolumeText;
  engine::Ref<engine::ui::Text> CalibrationNote;

  EventFloat onVolumeChanged;
  engine::ui::Event<> onOpenCalibration;

  void Start() override;
  void Open();
  void Close();
  void VolumeUp();
  void VolumeDown();
  void SetVolume(float volume);
  float Volume() const;
  void OpenCalibration();
  void RemapRefs(const engine::RefRemap& map) override;

 private:
  void ShowVolume();
};

}  // namespace Orvane::Velmora
