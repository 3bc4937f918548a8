/*
 * Checks that gold, chosen song and ball, song records and ball ownership survive in a preferences
 * file, and that the song and ball catalogues load properly from JSON assets. The fixture binds a
 * temporary preferences file and asset folder to the static ProgressStore, and the static Settings
 * and the song and ball objects then work through that binding. Catalogues are read on first
 * access and kept until the next Bind, so a test must write its asset files, and start its log
 * capture, before it first asks for Tracks or Balls. Disk contents are checked by opening the
 * preferences file a second time.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Resources.h"
#include "game/progress/ProgressStore.h"
#include "game/progress/Settings.h"
#include "game/progress/StoredKeys.h"
#include "storage/TempFolder.h"

using engine::LogCapture;
using engine::LogChannel;
using Orvane::BallScriptableObject;
using Orvane::Velmora::ProgressStore;
using Orvane::Velmora::Settings;
using Orvane::Velmora::TrackScriptableObject;
using testing_support::TempFolder;

namespace {

// The title goes into the JSON unescaped, so it must not contain quotes or backslashes. The file
// name decides load order, not the ID given here.
std::string TrackJson(int id, const std::string& title, int cost = 0) {
  return "{\"ID\": " + std::to_string(id) + ", \"Title\": \"" + title + "\", \"Preview\": \"Previews/p.png\", " +
         "\"AudioClip\": \"Songs/s/audio.wav\", \"Cost\": " + std::to_string(cost) + "}";
}

std::string BallJson(int id, int cost = 0) {
  return "{\"ID\": " + std::to_string(id) + ", \"Preview\": \"Previews/Balls/b.png\", \"Material\": \"BallM\", " +
         "\"Cost\": " + std::to_string(cost) + "}";
}

// Builds a song in memory without the catalogue, which is enough for record tests because the
// record keys need only ID and Title.
TrackScriptableObject Track(int id, std::string title) {
  TrackScriptableObject track;
  track.ID = id;
  track.Title = std::move(title);
  return track;
}

// Keeps the list's order, so one comparison checks both which songs were loaded and how they were
// sorted.
std::vector<std::string> TitlesOf(const Settings::TrackList& tracks) {
  std::vector<std::string> titles;
  for (const auto& t : tracks) titles.push_back(t->Title);
  return titles;
}

}  // namespace

// Each test gets its own preferences file and asset folder, bound as the app binds them.
class ProgressTest : public ::testing::Test {
 protected:
  // The members declared further down are already constructed when this body runs, so Bind gets
  // usable preferences and resources.
  ProgressTest() { Bind(); }
  // The binding is static and would outlive the test. This body runs before the members are
  // destroyed, so the store is released while prefs and resources still exist.
  ~ProgressTest() override { ProgressStore::Unbind(); }

  // Also called in mid-test to stand for a restart, since binding again discards the loaded
  // catalogues.
  void Bind() { ProgressStore::Bind(prefs, resources, "Velmora"); }
  // What a later run of the game would read from disk.
  engine::Preferences OnDisk() const { return engine::Preferences(prefsFile); }

  // Declaration order matters: the folders must exist before prefsFile, prefs and resources are
  // initialised from them, and they are destroyed last.
  TempFolder data, assets;
  std::filesystem::path prefsFile = data / "prefs.json";
  engine::Preferences prefs{prefsFile};
  engine::Resources resources{{assets.Path()}};
};

TEST_F(ProgressTest, TheShippedCatalogueLoadsAndAFirstRunHasNoProgress) {
  engine::Resources shipped({VELMORA_SOURCE_ASSETS});
  LogCapture log;
  // Replaces the fixture's empty asset folder with the shipped one but keeps the temporary
  // preferences, so every record is still unset.
  ProgressStore::Bind(prefs, shipped, "Velmora");

  const auto& tracks = Settings::Tracks();
  ASSERT_EQ(Settings::TracksCount(), 5);
  EXPECT_EQ(TitlesOf(tracks),
            (std::vector<std::string>{"First Light", "Night Drive", "Neon Tide", "Slow Bloom", "Storm Run"}));
  const int costs[] = {0, 0, 150, 300, -1};
  // Each ID must equal its position in the list, and a record that was never stored must read as
  // false or 0.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(tracks[i]->ID, i);
    EXPECT_EQ(tracks[i]->Cost, costs[i]);
    EXPECT_FALSE(tracks[i]->GetIsPurchased());
    EXPECT_FALSE(tracks[i]->GetIsFavourite());
    EXPECT_EQ(tracks[i]->GetStars(), 0);
    EXPECT_EQ(tracks[i]->GetHighScore(), 0);
  }
  EXPECT_EQ(tracks[4]->AudioClip, "Songs/storm-run/music.ogg");
  EXPECT_EQ(tracks[0]->Preview, "Previews/first-light.png");

  const auto& balls = BallScriptableObject::Balls();
  ASSERT_EQ(balls.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(balls[i]->ID, i);
    EXPECT_FALSE(balls[i]->GetIsPurchased());
  }
  EXPECT_EQ(balls[0]->Cost, 0);

  EXPECT_EQ(Settings::GetGold(), 0);
  EXPECT_EQ(Settings::GetTargetTrackID(), 0);
  EXPECT_EQ(Settings::GetTargetBallID(), 0);
  // With nothing stored the target ID reads 0, which picks the first entry. The comparison is of
  // pointers, so it must be the very object in the list.
  EXPECT_EQ(Settings::GetTargetTrack(), tracks[0]);
  EXPECT_EQ(Settings::GetTargetBall(), balls[0]);
  EXPECT_TRUE(log.Entries().empty());
  EXPECT_FALSE(std::filesystem::exists(prefsFile)) << "reading progress writes nothing";
}

TEST_F(ProgressTest, EveryWriteLandsUnderItsKeyAndOnDiskAtOnce) {
  auto song = Track(3, "Slow Bloom");
  BallScriptableObject ball;
  ball.ID = 2;
  const struct {
    std::function<void()> write;
    const char* key;
    int stored;
  } cases[] = {
      {[] { Settings::SetGold(-40); }, "Velmora.Gold", -40},
      {[] { Settings::SetTargetTrackID(4); }, "Velmora.TargetTrackID", 4},
      {[] { Settings::SetTargetBallID(3); }, "Velmora.TargetBallID", 3},
      {[&] { song.SetIsPurchased(true); }, "IsPurchased3Slow Bloom", 1},
      {[&] { song.SetIsFavourite(false); }, "IsFavourite3Slow Bloom", 0},
      {[&] { song.SetStars(2); }, "Stars3Slow Bloom", 2},
      {[&] { song.SetHighScore(1234); }, "HighScore3Slow Bloom", 1234},
      {[&] { ball.SetIsPurchased(true); }, "Velmora.IsBallPurchased.2", 1},
  };
  // Each write is checked through a newly opened file, so a value held only in memory would fail.
  // The fallback 999 tells a missing key from a stored 0, as for the favourite flag set to false.
  // Gold of -40 shows that negative amounts are stored unclamped.
  for (const auto& c : cases) {
    c.write();
    EXPECT_EQ(OnDisk().GetInt(c.key, 999), c.stored) << c.key;
  }
  EXPECT_EQ(Settings::GetGold(), -40);
  EXPECT_EQ(Settings::GetTargetTrackID(), 4);
  EXPECT_EQ(Settings::GetTargetBallID(), 3);
  EXPECT_TRUE(song.GetIsPurchased());
  EXPECT_EQ(song.GetStars(), 2);
  EXPECT_EQ(song.GetHighScore(), 1234);
  EXPECT_TRUE(ball.GetIsPurchased());
}

// Pins the key format, in which ID and title are joined without a separator. ID 1 with "2X" and ID
// 12 with "X" both give "12X", so these two songs share all their records. Changing the format
// would orphan progress already saved.
TEST_F(ProgressTest, SongRecordsAreKeyedByIdAndTitleTogether) {
  auto oneTwoX = Track(1, "2X");
  auto twelveX = Track(12, "X");
  oneTwoX.SetIsPurchased(true);
  oneTwoX.SetStars(3);
  EXPECT_TRUE(prefs.HasKey("IsPurchased12X"));
  EXPECT_TRUE(twelveX.GetIsPurchased()) << "IsPurchased12X is one key for both songs";
  EXPECT_EQ(twelveX.GetStars(), 3);

  // Equal titles with different IDs stay apart: the keys are HighScore0Echo and HighScore5Echo.
  auto first = Track(0, "Echo");
  auto second = Track(5, "Echo");
  first.SetHighScore(50);
  first.SetIsFavourite(true);
  EXPECT_EQ(second.GetHighScore(), 0);
  EXPECT_FALSE(second.GetIsFavourite());

  first.Title = "Echo (remix)";  // keys are built anew: a renamed song starts with empty records
  EXPECT_EQ(first.GetHighScore(), 0);
}

TEST_F(ProgressTest, OnlyAStoredOneReadsAsOwnedOrFavourite) {
  const auto song = Track(2, "Neon Tide");
  BallScriptableObject ball;
  ball.ID = 1;
  // Writes the raw numbers past the setters, which store only 0 or 1. A plain non-zero test in the
  // getters would wrongly accept 2 and -1.
  for (const int stored : {2, -1, 0, 1}) {
    prefs.SetInt("IsPurchased2Neon Tide", stored);
    prefs.SetInt("IsFavourite2Neon Tide", stored);
    prefs.SetInt("Velmora.IsBallPurchased.1", stored);
    EXPECT_EQ(song.GetIsPurchased(), stored == 1) << stored;
    EXPECT_EQ(song.GetIsFavourite(), stored == 1) << stored;
    EXPECT_EQ(ball.GetIsPurchased(), stored == 1) << stored;
  }
}

TEST_F(ProgressTest, BallKeysCarryTheProductName) {
  BallScriptableObject ball;
  ball.ID = 3;
  ball.SetIsPurchased(true);
  engine::Resources none({});
  // Only the product name matters here, as the preferences stay the same. The lookup moves to
  // "Velmora Beta.IsBallPurchased.3", while the old record remains under its own key.
  ProgressStore::Bind(prefs, none, "Velmora Beta");
  EXPECT_FALSE(ball.GetIsPurchased());
  EXPECT_TRUE(prefs.HasKey("Velmora.IsBallPurchased.3"));
}

TEST_F(ProgressTest, EachGoldWriteRaisesOneEventAfterTheValueIsSaved) {
  std::vector<std::pair<int, int>> seen;  // (Gold as read in the listener, gold in the file on disk)
  // The listener opens the file itself, so an event raised before saving would record the previous
  // amount, or -999 if the key is not there yet.
  const int id = Settings::OnGoldValueChanged().Add(
      [&] { seen.emplace_back(Settings::GetGold(), OnDisk().GetInt("Velmora.Gold", -999)); });
  Settings::SetGold(100);
  // Writing the same amount again must still raise an event; the listener is not limited to real
  // changes.
  Settings::SetGold(100);
  Settings::SetGold(Settings::GetGold() - 150);
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{100, 100}, {100, 100}, {-50, -50}}));

  Settings::SetTargetTrackID(1);
  Settings::SetTargetBallID(1);
  EXPECT_EQ(seen.size(), 3u) << "only gold raises the event";

  Settings::OnGoldValueChanged().Remove(id);
  Settings::SetGold(7);
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(ProgressTest, TracksAreOrderedByIdAndARepeatedIdKeepsTheFirstInLoadOrder) {
  assets.Write("Tracks/a.json", TrackJson(2, "A"));
  assets.Write("Tracks/b.json", TrackJson(0, "B"));
  assets.Write("Tracks/c.json", TrackJson(1, "C"));
  assets.Write("Tracks/d.json", TrackJson(0, "D"));
  LogCapture log;
  // The first access loads all four files. B and D both claim ID 0, and B stays because b.json
  // comes before d.json; sorting by ID then gives B, C, A.
  EXPECT_EQ(TitlesOf(Settings::Tracks()), (std::vector<std::string>{"B", "C", "A"}))
      << "a repeated ID would break ID == position for every later song";
  EXPECT_EQ(log.Count(LogChannel::Error), 1);

  // Loaded once per binding, however the folder changes.
  assets.Write("Tracks/e.json", TrackJson(3, "E"));
  EXPECT_EQ(Settings::TracksCount(), 3);
}

TEST_F(ProgressTest, TracksIsWritableAndTheTargetIsLookedUpInIt) {
  assets.Write("Tracks/a.json", TrackJson(0, "A"));
  Settings::SetTargetTrackID(1);
  // The stored target is kept even though the catalogue holds only ID 0, and the lookup answers
  // with null, so callers must check for it.
  EXPECT_EQ(Settings::GetTargetTrack(), nullptr) << "no song has the stored ID";

  const auto replacement = std::make_shared<TrackScriptableObject>(Track(1, "Z"));
  // Tracks returns a reference to the live list, so this assignment replaces what TracksCount and
  // GetTargetTrack see. The stored target 1 now finds "Z".
  Settings::Tracks() = {std::make_shared<TrackScriptableObject>(Track(0, "Y")), replacement};
  EXPECT_EQ(Settings::TracksCount(), 2);
  EXPECT_EQ(Settings::GetTargetTrack(), replacement);

  Settings::SetTargetBallID(9);
  EXPECT_EQ(Settings::GetTargetBall(), nullptr);
}

TEST_F(ProgressTest, BallsIsLoadedOnceAndTheSameListEveryTime) {
  assets.Write("Balls/z.json", BallJson(1, 50));
  assets.Write("Balls/y.json", BallJson(0));
  const auto& first = BallScriptableObject::Balls();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0]->ID, 0);
  EXPECT_EQ(first[1]->Cost, 50);

  assets.Write("Balls/x.json", BallJson(2));
  const auto& second = BallScriptableObject::Balls();
  // Compares addresses, not contents: callers may hold on to the reference between calls under one
  // binding.
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(second.size(), 2u) << "an asset added after the first load must not appear";

  Bind();  // a new binding starts as a fresh process would
  // All three files are counted now, including x.json, which the earlier binding never picked up.
  EXPECT_EQ(BallScriptableObject::Balls().size(), 3u);
}

TEST_F(ProgressTest, AMalformedCatalogueEntryIsReportedAndLeftOut) {
  assets.Write("Tracks/good.json", TrackJson(0, "Good"));
  const auto bad = assets.Write("Tracks/bad.json", R"({"ID": "one", "Title": "Bad"})");
  // "Cots" is a misspelling of Cost. Refusing unknown fields stops such a ball from loading
  // quietly with a default cost.
  const auto misspelt = assets.Write("Balls/misspelt.json", R"({"ID": 0, "Preview": "", "Material": "", "Cots": 5})");
  LogCapture log;
  EXPECT_EQ(TitlesOf(Settings::Tracks()), std::vector<std::string>{"Good"});
  EXPECT_TRUE(BallScriptableObject::Balls().empty());
  const auto errors = log.Texts(LogChannel::Error);
  ASSERT_EQ(errors.size(), 2u);
  // Searching with rfind from position 0 tests for a prefix, so the file and field are pinned
  // while the rest of the message may vary. Songs come first because Tracks was called before
  // Balls.
  EXPECT_EQ(errors[0].rfind(bad.string() + ": field 'ID' must be an integer", 0), 0u) << errors[0];
  EXPECT_EQ(errors[1].rfind(misspelt.string() + ": field 'Cots' is not a known field", 0), 0u) << errors[1];
}

TEST_F(ProgressTest, AnEntryRepeatingAnotherOnesIdIsReportedWithBothFilesAndLeftOut) {
  // The copy's file sorts before the original's: the first in path order keeps the ID.
  const auto copy = assets.Write("Tracks/a-copy.json", TrackJson(0, "Copy"));
  // Although named as the original, this file loses: a-copy.json sorts before first.json and has
  // already taken ID 0.
  const auto original = assets.Write("Tracks/first.json", TrackJson(0, "First"));
  assets.Write("Tracks/second.json", TrackJson(1, "Second"));
  assets.Write("Balls/one.json", BallJson(0));
  const auto twin = assets.Write("Balls/two.json", BallJson(0));
  LogCapture log;
  EXPECT_EQ(TitlesOf(Settings::Tracks()), (std::vector<std::string>{"Copy", "Second"}));
  EXPECT_EQ(BallScriptableObject::Balls().size(), 1u);
  const auto errors = log.Texts(LogChannel::Error);
  ASSERT_EQ(errors.size(), 2u) << "no follow-on complaint about IDs out of place";
  // The whole message is compared here, because it must name both files for someone to find the
  // clash. The ball error below is checked only by its beginning.
  EXPECT_EQ(errors[0], original.string() + ": field 'ID' is 0, which " + copy.string() +
                           " already has; this catalogue entry is left out until it has an ID of its own.");
  EXPECT_EQ(errors[1].rfind(twin.string() + ": field 'ID' is 0", 0), 0u) << errors[1];
}

// The result must be exactly -1, 0 or 1: -5 against 0 gives -1, not the difference. The INT32_MIN
// and INT32_MAX pair rules out subtracting, which would overflow.
TEST(TrackScriptableObject, CompareOrdersByIdOnly) {
  const struct {
    int a, b, expected;
  } cases[] = {{1, 2, -1}, {2, 1, 1}, {3, 3, 0}, {-5, 0, -1}, {INT32_MIN, INT32_MAX, -1}};
  for (const auto& c : cases) {
    TrackScriptableObject a, b;
    a.ID = c.a;
    b.ID = c.b;
    // The titles differ in every case, so the 3 against 3 row would not give 0 if Compare fell
    // back on the title.
    a.Title = "same title";
    b.Title = "other title";
    EXPECT_EQ(TrackScriptableObject::Compare(a, b), c.expected) << c.a << " vs " << c.b;
  }
}

TEST(ProgressStore, UseBeforeBindingIsAStartUpOrderError) {
  // This test does not use the fixture, so it clears any binding itself, which also requires
  // Unbind to accept being called with nothing bound.
  ProgressStore::Unbind();
  EXPECT_FALSE(ProgressStore::IsBound());
  EXPECT_THROW(Settings::GetGold(), std::logic_error);
  EXPECT_THROW(BallScriptableObject::Balls(), std::logic_error);
  // Building a song needs no binding; only reading its record does, and that must throw instead of
  // answering false.
  EXPECT_THROW(Track(0, "A").GetIsPurchased(), std::logic_error);
}
