// The menu's settings: the master volume in steps, the music and effect volumes and the audio and
// visual offsets (stored in SoundSettings, read by the level when it starts; the menu's own music
// follows the music volume at once), and the calibration entry. OpenCalibration raises
// onOpenCalibration for whoever provides the calibration screen; without one it says so.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiEvent.h"
#include "game/menu/MenuEvents.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace Orvane::Velmora {

class MainMenuTransitionActions;

class SettingsPanel : public engine::ComponentOf<SettingsPanel> {
 public:
  static constexpr float kVolumeStep = 0.1f;
  static constexpr int kPercentStep = 10;
  static constexpr int kOffsetStepMs = 5;

  // Designer-set.
  engine::Ref<engine::GameObject> Panel;
  engine::Ref<engine::ui::Image> VolumeFill;
  engine::Ref<engine::ui::Text> VolumeText;
  engine::Ref<engine::ui::Text> CalibrationNote;
  engine::Ref<engine::ui::Text> MusicText, EffectsText, AudioOffsetText, VisualOffsetText;
  engine::Ref<engine::AudioSource> MenuMusic;  // its volume follows the music volume
  engine::Ref<MainMenuTransitionActions> MenuMusicFades;  // and so do its fades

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

  void MusicUp() { SetMusicVolume(MusicVolume() + kPercentStep); }
  void MusicDown() { SetMusicVolume(MusicVolume() - kPercentStep); }
  void EffectsUp() { SetEffectsVolume(EffectsVolume() + kPercentStep); }
  void EffectsDown() { SetEffectsVolume(EffectsVolume() - kPercentStep); }
  void AudioOffsetUp() { SetAudioOffsetMs(AudioOffsetMs() + kOffsetStepMs); }
  void AudioOffsetDown() { SetAudioOffsetMs(AudioOffsetMs() - kOffsetStepMs); }
  void VisualOffsetUp() { SetVisualOffsetMs(VisualOffsetMs() + kOffsetStepMs); }
  void VisualOffsetDown() { SetVisualOffsetMs(VisualOffsetMs() - kOffsetStepMs); }
  // Percent in whole steps, 0 to 100.
  void SetMusicVolume(int percent);
  void SetEffectsVolume(int percent);
  // Milliseconds, positive when the sound (the picture) comes late.
  void SetAudioOffsetMs(int ms);
  void SetVisualOffsetMs(int ms);
  static int MusicVolume();
  static int EffectsVolume();
  static int AudioOffsetMs();
  static int VisualOffsetMs();

  void Update() override;
  void RemapRefs(const engine::RefRemap& map) override;

 private:
  void ShowVolume();
  void ShowSoundSettings();
  void ApplyMusicVolume(int percent);
};

}  // namespace Orvane::Velmora
