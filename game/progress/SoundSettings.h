// The player's sound and timing settings, stored in the preferences: the audio offset (how late
// the player's sound comes, from the calibration screen), the visual offset (how late the
// display shows a frame), and the music and effect volumes. Every write is saved at once.
#pragma once

namespace engine {
class World;
}

namespace Orvane::Velmora {

class SoundSettings {
 public:
  static constexpr int kMaxOffsetMs = 500;  // a calibration beyond half a second is a mistake

  // Milliseconds, positive when the sound comes late; 0 when never set.
  static int AudioOffsetMs();
  static void SetAudioOffsetMs(int ms);  // clamped to +-kMaxOffsetMs
  // Milliseconds, positive when the picture comes late; 0 when never set.
  static int VisualOffsetMs();
  static void SetVisualOffsetMs(int ms);
  // Percent, 0 to 100; 100 when never set.
  static int MusicVolume();
  static void SetMusicVolume(int percent);
  static int EffectsVolume();
  static void SetEffectsVolume(int percent);
  static int MasterVolume();
  static void SetMasterVolume(int percent);

  // Hands the audio offset to the world's mixer (heard positions move back by it); the game calls
  // it when a world starts and when the setting changes. `overrideMs` (the command line's
  // --audio-offset) wins over the stored value without being stored.
  static void ApplyAudioOffset(engine::World& world, const int* overrideMs = nullptr);
  // Hands the stored master volume to the world's mixer; called when a world starts.
  static void ApplyMasterVolume(engine::World& world);
};

}  // namespace Orvane::Velmora
