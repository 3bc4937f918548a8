#include "game/menu/SettingsPanel.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Orvane::Velmora {

void SettingsPanel::Start() { ShowVolume(); }

void SettingsPanel::Open() {
  if (Panel) Panel->SetActive(true);
  if (CalibrationNote) CalibrationNote->Object().SetActive(false);
  ShowVolume();
}

void SettingsPanel::Close() {
  if (Panel) Panel->SetActive(false);
}

float SettingsPanel::Volume() const { return GetWorld().Service<engine::AudioMixer>().masterVolume; }

void SettingsPanel::SetVolume(float volume) {
  // Whole steps, so ten presses down always reach silence.
  const float stepped = std::round(engine::Clamp01(volume) / kVolumeStep) * kVolumeStep;
  GetWorld().Service<engine::AudioMixer>().masterVolume = stepped;
  ShowVolume();
  onVolumeChanged.Invoke("volume", stepped);
}

void SettingsPanel::VolumeUp() { SetVolume(Volume() + kVolumeStep); }
void SettingsPanel::VolumeDown() { SetVolume(Volume() - kVolumeStep); }

void SettingsPanel::ShowVolume() {
  const float v = Volume();
  if (auto* fill = VolumeFill.Get()) fill->SetFillAmount(v);
  if (auto* text = VolumeText.Get()) text->text = std::to_string(std::lround(v * 100)) + "%";
}

void SettingsPanel::OpenCalibration() {
  if (onOpenCalibration.ListenerCount() > 0) {
    onOpenCalibration.Invoke("calibration");
    return;
  }
  if (CalibrationNote) CalibrationNote->Object().SetActive(true);
}

void SettingsPanel::RemapRefs(const engine::RefRemap& map) {
  Panel.Remap(map);
  VolumeFill.Remap(map);
  VolumeText.Remap(map);
  CalibrationNote.Remap(map);
  onVolumeChanged.RemapRefs(map);
  onOpenCalibration.RemapRefs(map);
}

}  // namespace Orvane::Velmora
