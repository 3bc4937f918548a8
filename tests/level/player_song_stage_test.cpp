// A song from the player's song folders has no stage in stages.json: it gets one by rule.
#include <gtest/gtest.h>

#include "game/scenes/level/StageBuilder.h"

namespace {

TEST(PlayerSongStage, LooksTakeTurnsByIdAndTheSpaceshipComesWithItsLook) {
  level_scene::StagesData data;
  for (const char* name : {"Dawn", "Night", "Neon"}) {
    level_scene::LookData look;
    look.name = name;
    data.looks.push_back(look);
  }
  // Dawn flies without the spaceship and Neon with it, while Night has no stage to copy from and
  // is expected to go without.
  data.stages = {{0, "Dawn", "Chips", "SpecialEffect", false}, {1, "Neon", "Chips", "SpecialEffect", true}};
  struct Case {
    int song;
    const char* look;
    bool spaceship;
  };
  // The id modulo the three looks picks the look: 5 gives index 2, Neon; 6 gives 0, Dawn; 7 gives
  // 1, Night. All three ids lie outside the stages listed above.
  for (const Case c : {Case{5, "Neon", true}, Case{6, "Dawn", false}, Case{7, "Night", false}}) {
    const level_scene::StageData stage = level_scene::StageForPlayerSong(data, c.song);
    EXPECT_EQ(stage.song, c.song);
    EXPECT_EQ(stage.look, c.look) << c.song;
    EXPECT_EQ(stage.withSpaceship, c.spaceship) << c.song;
    EXPECT_EQ(stage.eventID, "Chips");
    EXPECT_EQ(stage.specialEffectID, "SpecialEffect");
  }
}

}  // namespace
