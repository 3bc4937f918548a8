// The settings panel's sound rows: each +/- press moves its stored setting one step within its
// range, shows it, and takes effect where it applies at once (the menu's music, the heard offset).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menu/SettingsPanel.h"
#include "game/menu/SongPreview.h"
#include "game/progress/StoredKeys.h"
#include "menu/MenuRig.h"

namespace Keys = Orvane::Velmora::StoredKeys;

namespace {

// One case of the table test. The sign of presses picks the button and its size is the number of
// clicks; stored is the whole number kept under key, a percentage for the volume rows and
// milliseconds for the offset rows.
struct Row {
  const char* widget;  // SettingsPanel/Window/<widget>Up, Down and Value
  std::string_view key;
  int presses;  // positive: +, negative: -
  int stored;
  const char* shown;
};

// The volumes go from 100 in steps of 10, so four presses down leave 60, while twelve would reach
// -20 and must stop at 0. Two presses up on Effects stay at 100. The offsets go from 0 in steps of
// 5 ms and may be negative, and their text carries the sign.
constexpr Row kRows[] = {
    {"Volume", Keys::MasterVolume, -4, 60, "60%"},
    {"Volume", Keys::MasterVolume, -12, 0, "0%"},
    {"Music", Keys::MusicVolume, -3, 70, "70%"},
    {"Music", Keys::MusicVolume, -14, 0, "0%"},  // stops at silence
    {"Effects", Keys::EffectsVolume, 2, 100, "100%"},
    {"Effects", Keys::EffectsVolume, -4, 60, "60%"},
    {"AudioOffset", Keys::AudioOffsetMs, 3, 15, "+15 ms"},
    {"AudioOffset", Keys::AudioOffsetMs, -2, -10, "-10 ms"},
    {"VisualOffset", Keys::VisualOffsetMs, 4, 20, "+20 ms"},
    {"VisualOffset", Keys::VisualOffsetMs, -1, -5, "-5 ms"},
};

}  // namespace

TEST(SettingsPanel, EachSoundRowStepsStoresAndShowsItsSetting) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(std::string(row.widget) + " pressed " + std::to_string(row.presses));
    // A new rig for each row keeps the presses of one case out of the next, so every case counts
    // from the default settings.
    menu_test::MenuRig rig;
    rig.Open();
    rig.Run(1.0);  // the opening fade is over
    rig.Get<engine::ui::Button>("Column/TopBar/SettingsButton").Click();
    const std::string base = std::string("SettingsPanel/Window/") + row.widget;
    auto& button = rig.Get<engine::ui::Button>(base + (row.presses > 0 ? "Up" : "Down"));
    for (int i = 0; i < std::abs(row.presses); ++i) button.Click();
    rig.Step();
    EXPECT_EQ(rig.Get<engine::ui::Text>(base + "Value").text, row.shown);
    EXPECT_EQ(rig.OnDisk().GetInt(row.key), row.stored);

    const auto& preview = rig.world.FindComponent<Orvane::Velmora::SongPreview>()->Audio;
    // Only the Music row may move the preview's own volume. The other rows expect 1, so a master
    // or effects press that reached it would fail here.
    const float music = std::string(row.widget) == "Music" ? row.stored / 100.0f : 1.0f;
    EXPECT_FLOAT_EQ(preview->volume, music) << "the menu's music follows the music volume";
    // Stored milliseconds become seconds, so 15 gives 0.015. The VisualOffset rows expect 0,
    // because that setting must not shift what is heard.
    const double heardOffset = std::string(row.widget) == "AudioOffset" ? row.stored / 1000.0 : 0.0;
    EXPECT_DOUBLE_EQ(rig.world.Service<engine::AudioMixer>().HeardOffsetSeconds(), heardOffset);
    const float master = std::string(row.widget) == "Volume" ? row.stored / 100.0f : 1.0f;
    EXPECT_FLOAT_EQ(rig.world.Service<engine::AudioMixer>().masterVolume.Get(), master);
  }
}

TEST(SettingsPanel, TheStoredMasterVolumeHoldsWhenTheMenuStartsAgain) {
  menu_test::MenuRig rig;
  rig.Open();
  rig.Run(1.0);
  rig.Get<engine::ui::Button>("Column/TopBar/SettingsButton").Click();
  for (int i = 0; i < 3; ++i) rig.Get<engine::ui::Button>("SettingsPanel/Window/VolumeDown").Click();
  // Three presses stored 70. With the mixer put back to 1, the 0.7 expected below can only come
  // from the stored setting being applied by the second Open.
  rig.world.Service<engine::AudioMixer>().masterVolume = 1.0f;  // as in a new run of the game
  rig.Open();
  rig.Step();
  EXPECT_FLOAT_EQ(rig.world.Service<engine::AudioMixer>().masterVolume.Get(), 0.7f);
  EXPECT_EQ(rig.Get<engine::ui::Text>("SettingsPanel/Window/VolumeValue").text, "70%");
}

TEST(SettingsPanel, TheMenuMusicFadesUpToTheStoredMusicVolume) {
  menu_test::MenuRig rig;
  // Stored before the menu opens, so the opening fade has to end at 40 / 100 = 0.4 and not at full
  // volume.
  rig.prefs.SetInt(Keys::MusicVolume, 40);
  rig.Open();
  rig.Run(1.0);
  EXPECT_FLOAT_EQ(rig.world.FindComponent<Orvane::Velmora::SongPreview>()->Audio->volume, 0.4f);
}
