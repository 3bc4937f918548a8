/*
 * Stores the sound settings straight in the bound preferences and clamps them both when writing
 * and when reading, so an out-of-range number already in the store never reaches a caller. The
 * setters only store; a mixer hears of a new master volume or audio offset when the matching Apply
 * function runs.
 */
#include "game/progress/SoundSettings.h"

#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"
#include "engine/storage/Preferences.h"
#include "game/progress/ProgressStore.h"
#include "game/progress/StoredKeys.h"

namespace Orvane::Velmora {

namespace Keys = StoredKeys;

namespace {
int Read(std::string_view key, int fallback) {
  engine::Preferences& prefs = ProgressStore::Preferences();
  // Presence is tested because 0 is a real setting: a stored music volume of 0 stays 0, while a
  // missing one becomes 100.
  return prefs.HasKey(key) ? prefs.GetInt(key) : fallback;
}
void Write(std::string_view key, int value) {
  engine::Preferences& prefs = ProgressStore::Preferences();
  prefs.SetInt(key, value);
  prefs.Save();
}
}  // namespace

int SoundSettings::AudioOffsetMs() { return std::clamp(Read(Keys::AudioOffsetMs, 0), -kMaxOffsetMs, kMaxOffsetMs); }
void SoundSettings::SetAudioOffsetMs(int ms) { Write(Keys::AudioOffsetMs, std::clamp(ms, -kMaxOffsetMs, kMaxOffsetMs)); }
int SoundSettings::VisualOffsetMs() { return std::clamp(Read(Keys::VisualOffsetMs, 0), -kMaxOffsetMs, kMaxOffsetMs); }
void SoundSettings::SetVisualOffsetMs(int ms) { Write(Keys::VisualOffsetMs, std::clamp(ms, -kMaxOffsetMs, kMaxOffsetMs)); }
int SoundSettings::MusicVolume() { return std::clamp(Read(Keys::MusicVolume, 100), 0, 100); }
void SoundSettings::SetMusicVolume(int percent) { Write(Keys::MusicVolume, std::clamp(percent, 0, 100)); }
int SoundSettings::EffectsVolume() { return std::clamp(Read(Keys::EffectsVolume, 100), 0, 100); }
void SoundSettings::SetEffectsVolume(int percent) { Write(Keys::EffectsVolume, std::clamp(percent, 0, 100)); }

int SoundSettings::MasterVolume() { return std::clamp(Read(Keys::MasterVolume, 100), 0, 100); }
void SoundSettings::SetMasterVolume(int percent) { Write(Keys::MasterVolume, std::clamp(percent, 0, 100)); }

void SoundSettings::ApplyMasterVolume(engine::World& world) {
  // The cast comes before the division: 75 gives 0.75, where integer division would give 0 for
  // everything below 100.
  world.Service<engine::AudioMixer>().masterVolume = static_cast<float>(MasterVolume()) / 100;
}

void SoundSettings::ApplyAudioOffset(engine::World& world, const int* overrideMs) {
  // A pointer lets an override of 0 differ from no override. It gets the same limits as a stored
  // offset, so 700 becomes 500.
  const int ms = overrideMs ? std::clamp(*overrideMs, -kMaxOffsetMs, kMaxOffsetMs) : AudioOffsetMs();
  world.Service<engine::AudioMixer>().SetHeardOffsetSeconds(ms / 1000.0);
}

}  // namespace Orvane::Velmora
