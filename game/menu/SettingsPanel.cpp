/*
 * Connects the settings panel's controls to the sound settings. Start applies the stored master
 * and music volumes, and each setter then stores its value, applies it where the menu can hear it,
 * and redraws the labels. The master volume is read back from the audio mixer, while the other
 * four values are read from SoundSettings each time, so the panel keeps no copy that could go
 * stale.
 */
#include "game/menu/SettingsPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/MainMenuTransitionActions.h"
#include "game/progress/SoundSettings.h"

namespace Orvane::Velmora {

namespace {

// Rounds to the nearest step, halves up, then clamps: 44 gives 40, 45 gives 50, and 110 gives 100.
// A press down at 0 passes -10 and stays at 0.
int SteppedPercent(int percent) {
  const int step = SettingsPanel::kPercentStep;
  return std::clamp((percent + step / 2) / step * step, 0, 100);
}

std::string Percent(int percent) { return std::to_string(percent) + "%"; }

// Only positive values need a sign added: "+15 ms", "0 ms", "-5 ms".
std::string Milliseconds(int ms) { return (ms > 0 ? "+" : "") + std::to_string(ms) + " ms"; }

void Show(engine::Ref<engine::ui::Text>& label, const std::string& text) {
  // Update comes here every frame while the panel is open, so the text is written only when it
  // differs.
  if (auto* t = label.Get(); t && t->text != text) t->text = text;
}

}  // namespace

void SettingsPanel::Start() {
  // Must come before ShowVolume, which reads the mixer and not the stored setting.
  SoundSettings::ApplyMasterVolume(GetWorld());
  ApplyMusicVolume(MusicVolume());
  ShowVolume();
  ShowSoundSettings();
}

// The calibration screen can change the audio offset while the panel is open.
void SettingsPanel::Update() {
  if (Panel && Panel->ActiveSelf()) ShowSoundSettings();
}

void SettingsPanel::Open() {
  if (Panel) Panel->SetActive(true);
  // Hides the note that an earlier OpenCalibration may have left showing.
  if (CalibrationNote) CalibrationNote->Object().SetActive(false);
  ShowVolume();
  ShowSoundSettings();
}

void SettingsPanel::Close() {
  if (Panel) Panel->SetActive(false);
}

float SettingsPanel::Volume() const { return GetWorld().Service<engine::AudioMixer>().masterVolume; }

// Takes any value: 0.34 becomes 0.3 and is stored as 30, and values outside 0 to 1 are clamped
// first. Listeners are called last, with the stepped value, when the mixer, the store and the
// display already agree.
void SettingsPanel::SetVolume(float volume) {
  // Whole steps, so ten presses down always reach silence.
  const float stepped = std::round(engine::Clamp01(volume) / kVolumeStep) * kVolumeStep;
  GetWorld().Service<engine::AudioMixer>().masterVolume = stepped;
  SoundSettings::SetMasterVolume(static_cast<int>(std::lround(stepped * 100)));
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

int SettingsPanel::MusicVolume() { return SoundSettings::MusicVolume(); }
int SettingsPanel::EffectsVolume() { return SoundSettings::EffectsVolume(); }
int SettingsPanel::AudioOffsetMs() { return SoundSettings::AudioOffsetMs(); }
int SettingsPanel::VisualOffsetMs() { return SoundSettings::VisualOffsetMs(); }

void SettingsPanel::SetMusicVolume(int percent) {
  const int stepped = SteppedPercent(percent);
  SoundSettings::SetMusicVolume(stepped);
  ApplyMusicVolume(stepped);
  ShowSoundSettings();
}

// Takes a percentage already in steps, so 40 becomes 0.4. The source and the fades' full volume
// change together; otherwise a fade would work from the old level.
void SettingsPanel::ApplyMusicVolume(int percent) {
  const float volume = static_cast<float>(percent) / 100;
  if (auto* music = MenuMusic.Get()) music->volume = volume;
  if (auto* fades = MenuMusicFades.Get()) fades->fullVolume = volume;
}

// Only stored: unlike the music volume, nothing in the menu is adjusted here.
void SettingsPanel::SetEffectsVolume(int percent) {
  SoundSettings::SetEffectsVolume(SteppedPercent(percent));
  ShowSoundSettings();
}

void SettingsPanel::SetAudioOffsetMs(int ms) {
  // Stored first, since ApplyAudioOffset is given only the world and not the new value. The offset
  // is neither rounded nor limited here.
  SoundSettings::SetAudioOffsetMs(ms);
  // Heard positions move at once, as after a calibration.
  SoundSettings::ApplyAudioOffset(GetWorld());
  ShowSoundSettings();
}

void SettingsPanel::SetVisualOffsetMs(int ms) {
  SoundSettings::SetVisualOffsetMs(ms);
  ShowSoundSettings();
}

void SettingsPanel::ShowSoundSettings() {
  Show(MusicText, Percent(MusicVolume()));
  Show(EffectsText, Percent(EffectsVolume()));
  Show(AudioOffsetText, Milliseconds(AudioOffsetMs()));
  Show(VisualOffsetText, Milliseconds(VisualOffsetMs()));
}

void SettingsPanel::OpenCalibration() {
  // With a listener the note stays as it is; the note is the answer only when nobody provides the
  // screen.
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
  MusicText.Remap(map);
  EffectsText.Remap(map);
  AudioOffsetText.Remap(map);
  VisualOffsetText.Remap(map);
  MenuMusic.Remap(map);
  MenuMusicFades.Remap(map);
  // The events are remapped too, along with the plain references.
  onVolumeChanged.RemapRefs(map);
  onOpenCalibration.RemapRefs(map);
}

}  // namespace Orvane::Velmora
