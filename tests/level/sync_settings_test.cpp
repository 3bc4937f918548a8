// The player's timing settings in a level: the visual offset puts the road ahead of the heard
// music, the audio offset moves what counts as heard, and the volumes reach the sources.
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "game/progress/SoundSettings.h"
#include "game/progress/StoredKeys.h"
#include "level/LevelRig.h"

using namespace level_test;
using Orvane::Velmora::SoundSettings;
namespace Keys = Orvane::Velmora::StoredKeys;

namespace {
// The only event lies far along the song, at 18000, so there is no earlier chip to catch or miss
// while the clocks are compared.
RigOptions LongSong() {
  RigOptions o;
  o.events = {Point(600 * 30, kRed)};
  return o;
}
}  // namespace

// A positive offset puts the road ahead and a negative one behind: -20 ms must give a lead of
// -0.020 s. The setting is stored before the level loads, and each value gets a fresh rig.
TEST(SyncSettings, TheVisualOffsetPutsTheRoadThatFarAheadOfTheHeardMusic) {
  for (const int ms : {0, 30, -20}) {
    LevelRig rig(LongSong());
    rig.prefs.SetInt(Keys::VisualOffsetMs, ms);
    rig.Load();
    rig.Tap();
    rig.StepSeconds(5);
    ASSERT_TRUE(rig.koreo->HeardSongSeconds());
    const double lead = *rig.koreo->Clock().RoadSongSeconds() - *rig.koreo->HeardSongSeconds();
    EXPECT_NEAR(lead, ms / 1000.0, 0.002) << ms << " ms";
  }
}

TEST(SyncSettings, TheAudioOffsetMovesTheHeardPositionBack) {
  LevelRig rig(LongSong());
  rig.Load();
  rig.Tap();
  rig.StepSeconds(4);
  const double before = *rig.koreo->HeardSongSeconds();
  const int offset = 40;
  // No frame runs between the two readings, so their difference is the offset alone and can be
  // held to a microsecond. The two seconds after it let the road settle on the moved position.
  SoundSettings::ApplyAudioOffset(rig.world, &offset);
  EXPECT_NEAR(before - *rig.koreo->HeardSongSeconds(), 0.040, 1e-6);
  rig.StepSeconds(2);
  EXPECT_NEAR(*rig.koreo->Clock().RoadSongSeconds() - *rig.koreo->HeardSongSeconds(), 0, 0.002)
      << "the road follows the sound as the player hears it";
}

TEST(SyncSettings, StoredValuesAreClampedAndVolumesDefaultToFull) {
  LevelRig rig(LongSong());
  EXPECT_EQ(SoundSettings::MusicVolume(), 100);
  EXPECT_EQ(SoundSettings::AudioOffsetMs(), 0);
  SoundSettings::SetAudioOffsetMs(9000);
  EXPECT_EQ(SoundSettings::AudioOffsetMs(), SoundSettings::kMaxOffsetMs);
  // Volumes are stored as percentages and reach the sources as fractions, 40 becoming 0.4. The
  // music volume drives audioSource and the effects volume drives counterAS, where -5 ends up as
  // silence.
  SoundSettings::SetMusicVolume(40);
  SoundSettings::SetEffectsVolume(-5);
  rig.Load();
  EXPECT_FLOAT_EQ(rig.koreo->audioSource->volume, 0.4f);
  EXPECT_FLOAT_EQ(rig.koreo->counterAS->volume, 0.0f);
}
