#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/storage/Preferences.h"
#include "storage/TempFolder.h"

using engine::Preferences;
using testing_support::ReadText;
using testing_support::TempFolder;

// A held store: reads see every change, the file keeps every byte, and the release reads as before.
TEST(PreferencesHold, ChangesStayInMemoryAndGoOnRelease) {
  for (const bool background : {false, true}) {
    TempFolder folder;
    const auto file = folder / "prefs.json";
    Preferences prefs(file);
    prefs.SetInt("Gold", 40);
    prefs.SetInt("Stars", 2);
    ASSERT_TRUE(prefs.Save());
    const std::string before = ReadText(file);
    if (background) prefs.StartBackgroundSaving(std::chrono::milliseconds(1));

    prefs.HoldChanges();
    prefs.SetInt("Gold", 99);
    prefs.SetInt("NewKey", 1);
    prefs.DeleteKey("Stars");
    EXPECT_EQ(prefs.GetInt("Gold"), 99);
    EXPECT_TRUE(prefs.HasKey("NewKey"));
    EXPECT_FALSE(prefs.HasKey("Stars"));
    prefs.Flush();
    prefs.SaveSoon();
    EXPECT_TRUE(prefs.Save());  // nothing kept was pending
    prefs.DeleteAll();
    EXPECT_EQ(prefs.Count(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a background writer had its chance
    EXPECT_EQ(ReadText(file), before) << (background ? "background saving" : "saving at once");

    prefs.ReleaseHeldChanges();
    EXPECT_EQ(prefs.GetInt("Gold"), 40);
    EXPECT_EQ(prefs.GetInt("Stars"), 2);
    EXPECT_FALSE(prefs.HasKey("NewKey"));
    // Saving works again, with the kept values.
    prefs.SetInt("Gold", 41);
    EXPECT_TRUE(prefs.Save());
    prefs.StopBackgroundSaving();
    EXPECT_NE(ReadText(file).find("\"Gold\": 41"), std::string::npos);
  }
}
