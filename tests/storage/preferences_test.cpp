/*
 * Checks that integer values kept in a JSON file survive reloads, kills, damaged files and failed
 * saves. Most tests change a Preferences object in a TempFolder and then judge the result from the
 * disk: through a second Preferences, a plain JSON parse or a listing of the folder. Where reports
 * made on opening matter, the LogCapture is created before the store, since the file is loaded in
 * the constructor. The kill tests run the prefs_writer helper as its own process, because SIGKILL
 * leaves it no chance to finish or clean up, and then examine what it left.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "storage/ChildProcess.h"
#include "storage/TempFolder.h"
#include "tests/helpers/SaveLoopVersions.h"

using engine::LogCapture;
using engine::LogChannel;
using engine::Preferences;
using testing_support::ReadText;
using testing_support::TempFolder;

namespace {

// Lists one level only, folders included. The iterator's order is unspecified, so the paths are
// sorted to let tests compare whole lists.
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

TEST(Preferences, AwkwardKeysAndExtremeValuesSurviveSaveAndReload) {
  TempFolder folder;
  const auto file = folder / "prefs.json";
  // The keys cover what JSON must escape, the empty key and text beyond ASCII; the values include
  // both ends of int. The key with a NUL gives its length, 3 + 1 + 6 = 10, because a plain literal
  // would end at the NUL.
  const std::vector<std::pair<std::string, int>> values = {
      {"Velmora.Gold", 120},
      {"", 1},
      {"quote \" backslash \\ slash /", INT_MIN},
      {"line\nbreak\ttab", INT_MAX},
      {std::string("nul\0inside", 10), -7},
      {"IsPurchased2Neon Tide", 1},
      {"\xC3\xA9t\xC3\xA9 \xE2\x99\xAA", 42},  // été ♪
  };
  {
    Preferences prefs(file);
    for (const auto& [key, value] : values) prefs.SetInt(key, value);
    ASSERT_TRUE(prefs.Save());
  }
  LogCapture log;
  Preferences reloaded(file);
  EXPECT_TRUE(log.Entries().empty());
  EXPECT_EQ(reloaded.Count(), static_cast<int>(values.size()));
  for (const auto& [key, value] : values) {
    EXPECT_TRUE(reloaded.HasKey(key)) << key;
    // 999 is no value in the table, so a key that was lost cannot pass by returning the default.
    EXPECT_EQ(reloaded.GetInt(key, 999), value) << key;
  }
  // The file is plain JSON a person can read and edit.
  const auto document = nlohmann::json::parse(ReadText(file));
  EXPECT_EQ(document.at("Velmora.Gold"), 120);
}

TEST(Preferences, MissingKeysReadTheDefault) {
  TempFolder folder;
  Preferences prefs(folder / "prefs.json");
  EXPECT_FALSE(prefs.HasKey("Velmora.Gold"));
  EXPECT_EQ(prefs.GetInt("Velmora.Gold"), 0);
  EXPECT_EQ(prefs.GetInt("Velmora.Gold", 5), 5);
}

TEST(Preferences, WritesStayInMemoryUntilSave) {
  TempFolder folder;
  const auto file = folder / "prefs.json";
  Preferences prefs(file);
  prefs.SetInt("a", 1);
  prefs.SetInt("b", 2);
  EXPECT_FALSE(std::filesystem::exists(file));
  ASSERT_TRUE(prefs.Save());

  prefs.DeleteKey("a");
  prefs.SetInt("c", 3);
  // Each temporary Preferences loads the file anew, so it shows what is on disk, still a=1 and
  // b=2, and not what prefs holds in memory.
  EXPECT_EQ(Preferences(file).GetInt("a"), 1) << "unsaved delete reached the disk";
  EXPECT_FALSE(Preferences(file).HasKey("c")) << "unsaved write reached the disk";

  prefs.DeleteAll();
  EXPECT_FALSE(prefs.HasKey("b"));
  EXPECT_EQ(Preferences(file).GetInt("b"), 2);
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(Preferences(file).Count(), 0);
  // An emptied store is saved as an empty object. A file of no bytes would count as damaged at the
  // next start.
  EXPECT_EQ(nlohmann::json::parse(ReadText(file)), nlohmann::json::object());
}

// A watched replay plays on a sandbox: the game sees its changes, the file never does, and the end
// of the sandbox puts the values back, with background saving as the game runs it.
TEST(Preferences, ASandboxKeepsItsChangesFromTheFileAndThrowsThemAway) {
  TempFolder folder;
  const auto file = folder / "prefs.json";
  Preferences prefs(file);
  prefs.SetInt("gold", 10);
  prefs.SetInt("best", 3);
  ASSERT_TRUE(prefs.Save());
  // With a delay of 1 ms the writer soon acts on any change it is told of, so a sandbox change
  // passed on to it could reach the file.
  prefs.StartBackgroundSaving(std::chrono::milliseconds(1));
  prefs.BeginSandbox();
  prefs.SetInt("gold", 99);
  prefs.DeleteKey("best");
  prefs.SetInt("new", 1);
  prefs.Flush();
  EXPECT_EQ(prefs.GetInt("gold"), 99);
  EXPECT_FALSE(prefs.HasKey("best"));
  // The save reports success although the sandbox's changes are not written; the file must still
  // hold the values from before it.
  ASSERT_TRUE(prefs.Save());  // a quit in the middle of a watched replay
  const std::map<std::string, int> before{{"best", 3}, {"gold", 10}};
  const auto onDisk = nlohmann::json::parse(ReadText(file)).get<std::map<std::string, int>>();
  EXPECT_EQ(onDisk, before);
  prefs.EndSandbox();
  EXPECT_FALSE(prefs.InSandbox());
  EXPECT_EQ(prefs.GetInt("gold"), 10);
  EXPECT_EQ(prefs.GetInt("best"), 3);
  EXPECT_FALSE(prefs.HasKey("new"));
  prefs.SetInt("gold", 11);  // after the sandbox, changes reach the file again
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(Preferences(file).GetInt("gold"), 11);
}

TEST(Preferences, ValuesSavedByOneProcessAreReadByTheNext) {
  TempFolder folder;
  const std::string file = (folder / "data" / "prefs.json").string();
  // The data folder does not exist yet, so the helper's save has to make it. RunHelper gives -1
  // for a helper ended by a signal, so 0 means a normal exit.
  ASSERT_EQ(testing_support::RunHelper("prefs_writer", {"set", file, "Velmora.Gold=120", "Stars0First Light=3"}), 0);

  Preferences first(file);
  EXPECT_EQ(first.GetInt("Velmora.Gold"), 120);
  EXPECT_EQ(first.GetInt("Stars0First Light"), 3);

  // A process that ends without saving leaves the file as it was; one that saves adds to it.
  ASSERT_EQ(testing_support::RunHelper("prefs_writer", {"set", file, "Velmora.Gold=5", "--no-save"}), 0);
  EXPECT_EQ(Preferences(file).GetInt("Velmora.Gold"), 120);
  // Only Selected is given, so Velmora.Gold can still be 120 afterwards only if the helper loaded
  // the file before saving it.
  ASSERT_EQ(testing_support::RunHelper("prefs_writer", {"set", file, "Selected=2"}), 0);
  Preferences second(file);
  EXPECT_EQ(second.GetInt("Velmora.Gold"), 120);
  EXPECT_EQ(second.GetInt("Selected"), 2);
}

TEST(Preferences, KillDuringSavesNeverLeavesATornFile) {
  constexpr int keyCount = 2000;
  const auto version0 = testing_support::SaveLoopVersion(0, keyCount);
  const auto version1 = testing_support::SaveLoopVersion(1, keyCount);
  // Kill moments scattered over the first few saves (one save takes some milliseconds).
  std::vector<int> delaysInMicroseconds;
  // The step of 7919 wrapped at 40000 spreads the 16 delays without a regular pattern: 0, 7919,
  // 15838 and so on to 39595, then 7514.
  for (int i = 0; i < 16; ++i) delaysInMicroseconds.push_back(i * 7919 % 40000);

  // What the file holds now: 0 or 1 for a complete version, -1 for anything else (absent, torn).
  auto versionIn = [&](const std::filesystem::path& file) {
    // With exceptions turned off, a parse error gives a discarded value, which is not an object. A
    // missing file reads as empty text and ends the same way.
    const auto document = nlohmann::json::parse(ReadText(file), nullptr, false);
    if (!document.is_object()) return -1;
    const auto values = document.get<std::map<std::string, int>>();
    return values == version0 ? 0 : values == version1 ? 1 : -1;
  };

  TempFolder folder;
  const auto file = folder / "prefs.json";
  for (const int delay : delaysInMicroseconds) {
    // Without this the file of the round before could already hold version 1 and pass for this
    // helper's second save.
    std::filesystem::remove(file);
    const pid_t pid =
        testing_support::StartHelper("prefs_writer", {"save-loop", file.string(), std::to_string(keyCount)});
    // Wait until the loop has replaced its first save with its second (the file alternates
    // between the versions from then on), then let it run into the middle of some later save.
    bool secondSaveSeen = false;
    // 10000 waits of 200 microseconds give the helper at least 2 seconds before the test gives up.
    for (int i = 0; i < 10000 && !secondSaveSeen; ++i) {
      if (std::filesystem::exists(file)) secondSaveSeen = versionIn(file) == 1;
      if (!secondSaveSeen) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(secondSaveSeen) << "the save loop never completed its second save";
    std::this_thread::sleep_for(std::chrono::microseconds(delay));
    ::kill(pid, SIGKILL);
    // The kill takes effect at its own time; only after this wait is it certain that the helper
    // writes no more. The status also tells the kill from an exit of the helper's own.
    const int status = testing_support::WaitFor(pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the helper ended before the kill";

    const auto document = nlohmann::json::parse(ReadText(file), nullptr, false);
    ASSERT_FALSE(document.is_discarded()) << "torn file after a kill " << delay << " us into the loop";
    const auto values = document.get<std::map<std::string, int>>();
    // Valid JSON is not enough: the values must equal one version completely, so a mix of keys
    // from both fails too.
    ASSERT_TRUE(values == version0 || values == version1)
        << "the file mixes two saves (" << values.size() << " keys) after a kill " << delay << " us in";

    LogCapture log;
    Preferences reopened(file);
    EXPECT_EQ(reopened.Count(), keyCount);
    EXPECT_EQ(log.Count(LogChannel::Error), 0);
    // The killed save's temporary file is gone once the store is opened again.
    EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::filesystem::path>{file});
  }
}

// A save replaces the file, never rewrites it: a hard link made to the old file keeps the old bytes
// (a save that wrote in place would change them through the link), and nothing is left beside it.
TEST(Preferences, ASaveReplacesTheFileAndNeverWritesIntoIt) {
  TempFolder folder;
  const auto file = folder / "prefs.json";
  const auto link = folder / "old.json";
  Preferences prefs(file);
  prefs.SetInt("Velmora.Gold", 1);
  ASSERT_TRUE(prefs.Save());
  for (int round = 2; round <= 4; ++round) {
    SCOPED_TRACE(testing::Message() << "save " << round);
    // In the first round there is no link and remove does nothing; in later rounds the old link
    // must go, since create_hard_link fails on an existing name.
    std::filesystem::remove(link);
    std::filesystem::create_hard_link(file, link);
    const std::string before = ReadText(file);

    prefs.SetInt("Velmora.Gold", round);
    prefs.SetInt("Key" + std::to_string(round), round);
    ASSERT_TRUE(prefs.Save());

    EXPECT_EQ(ReadText(link), before) << "the old file was written into";
    // Just after linking, both names share one file with a count of 2. Once prefs.json names a new
    // file, only old.json is left on the old one.
    EXPECT_EQ(std::filesystem::hard_link_count(link), 1u) << "the file's name now points at a new file";
    EXPECT_EQ(Preferences(file).GetInt("Velmora.Gold"), round);
    EXPECT_EQ(FilesIn(folder.Path()), (std::vector<std::filesystem::path>{link, file})) << "no temporary file is left";
  }
}

TEST(Preferences, DamagedFileIsReportedOnceKeptAsideAndDefaultsUsed) {
  // One unusable value condemns the whole file, and so does a cut after a good one: the truncated
  // case holds a complete 120, yet nothing is loaded. 4294967296 is 2 to the power 32 and would
  // turn into 0 if cut to 32 bits, so it has to be refused by range.
  const struct {
    const char* name;
    std::string contents;
    const char* problem;  // a fragment the report must contain
  } cases[] = {
      {"garbage", "this is not a preferences file", "not valid JSON"},
      {"truncated", "{\n  \"Velmora.Gold\": 120,\n  \"Selec", "not valid JSON"},
      {"empty", "", "empty"},
      {"not an object", "[1, 2, 3]", "found array"},
      {"string value", "{\"Velmora.Gold\": \"lots\"}", "\"Velmora.Gold\""},
      {"fractional value", "{\"Velmora.Gold\": 1.5}", "32-bit integer"},
      {"value beyond 32 bits", "{\"Velmora.Gold\": 4294967296}", "32-bit integer"},
      {"nested value", "{\"Velmora.Gold\": {\"a\": 1}}", "32-bit integer"},
      {"binary", std::string("\x00\xff\x13\x37", 4), "not valid JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const auto file = folder.Write("prefs.json", c.contents);

    LogCapture log;
    Preferences prefs(file);
    EXPECT_EQ(prefs.Count(), 0);
    EXPECT_EQ(prefs.GetInt("Velmora.Gold"), 0);
    ASSERT_EQ(log.Count(LogChannel::Error), 1);
    // Counts the entries of all channels, so a second message outside the error channel fails as
    // well.
    EXPECT_EQ(log.Entries().size(), 1u);
    const std::string report = log.Texts(LogChannel::Error)[0];
    EXPECT_NE(report.find(file.string()), std::string::npos) << report;
    EXPECT_NE(report.find(c.problem), std::string::npos) << report;

    const auto files = FilesIn(folder.Path());
    ASSERT_EQ(files.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests for the prefix.
    EXPECT_EQ(files[0].filename().string().rfind("prefs.json.corrupt-", 0), 0u) << files[0];
    EXPECT_NE(report.find(files[0].string()), std::string::npos) << "the report names where the file went";
    EXPECT_EQ(ReadText(files[0]), c.contents);

    // The next save starts a fresh file beside the kept one.
    prefs.SetInt("Velmora.Gold", 7);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Preferences(file).GetInt("Velmora.Gold"), 7);
    // Saving the new file must not touch the bytes kept aside.
    EXPECT_EQ(ReadText(files[0]), c.contents);
  }
}

TEST(Preferences, DamagedFilesInTheSameSecondAreAllKept) {
  TempFolder folder;
  // Each round opens a store on a new bad file, usually within one second. If the kept name came
  // from the time alone, a later file could replace an earlier one.
  for (const char* contents : {"first bad", "second bad", "third bad"}) {
    folder.Write("prefs.json", contents);
    LogCapture log;
    Preferences prefs(folder / "prefs.json");
  }
  std::vector<std::string> kept;
  for (const auto& file : FilesIn(folder.Path())) kept.push_back(ReadText(file));
  // The order of the kept files' names need not be the order they were made in, so the contents
  // are sorted before comparing.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first bad", "second bad", "third bad"}));
}

TEST(Preferences, MissingFileIsAFreshStartWithNoMessage) {
  TempFolder folder;
  // Two levels of folders are missing, so the save has to create more than the direct parent.
  const auto file = folder / "not" / "yet" / "prefs.json";
  LogCapture log;
  Preferences prefs(file);
  EXPECT_EQ(prefs.Count(), 0);
  EXPECT_TRUE(log.Entries().empty());
  EXPECT_TRUE(FilesIn(folder.Path()).empty()) << "opening alone must write nothing";
  prefs.SetInt("First", 1);
  ASSERT_TRUE(prefs.Save()) << "the save creates the missing folders";
  EXPECT_EQ(Preferences(file).GetInt("First"), 1);
  EXPECT_TRUE(log.Entries().empty());
}

TEST(Preferences, FailedSaveIsReportedAndReturnsFalse) {
  TempFolder folder;
  folder.Write("occupied", "a file where the folder should be");
  // A regular file stands where the path needs a folder, so making the folder fails for root too,
  // which a test by permission bits could not ensure.
  const auto file = folder / "occupied" / "prefs.json";
  LogCapture log;
  Preferences prefs(file);
  prefs.SetInt("Velmora.Gold", 3);
  EXPECT_FALSE(prefs.Save());
  ASSERT_EQ(log.Count(LogChannel::Error), 1);
  EXPECT_NE(log.Texts(LogChannel::Error)[0].find(file.string()), std::string::npos);
  EXPECT_EQ(prefs.GetInt("Velmora.Gold"), 3) << "the value stays in memory for a later save";
}

TEST(Preferences, AFolderAtThePathIsNeitherMovedNorWrittenOver) {
  TempFolder folder;
  const auto path = folder / "prefs.json";
  // Write creates the parents of its file, which makes prefs.json itself a folder.
  folder.Write("prefs.json/inside.txt", "keep me");
  LogCapture log;
  Preferences prefs(path);
  EXPECT_EQ(log.Count(LogChannel::Error), 1);
  EXPECT_NE(log.Texts(LogChannel::Error)[0].find("not a regular file"), std::string::npos);
  prefs.SetInt("a", 1);
  EXPECT_FALSE(prefs.Save());
  EXPECT_EQ(ReadText(path / "inside.txt"), "keep me");
  EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::filesystem::path>{path});
}

TEST(Preferences, KeysThatAreNotUtf8AreRefused) {
  TempFolder folder;
  Preferences prefs(folder / "prefs.json");
  LogCapture log;
  // JSON text must be UTF-8, and nlohmann's dump throws by default on a string that is not. One
  // such key in the store could stop every later save, so it is refused on entry.
  prefs.SetInt("bad \xff key", 1);
  EXPECT_FALSE(prefs.HasKey("bad \xff key"));
  ASSERT_EQ(log.Count(LogChannel::Error), 1);
  // The report shows the bad byte as the four characters \xff, which keeps the message itself
  // readable text.
  EXPECT_NE(log.Texts(LogChannel::Error)[0].find("bad \\xff key"), std::string::npos);
  EXPECT_TRUE(prefs.Save()) << "a refused key must not break the saves of the others";
}

namespace {

// The steady clock never goes back and ignores changes to the system's time, so differences
// between two calls are real durations.
long long SteadyMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Gives nullopt for a missing, cut or non-object file, so callers can tell that from an empty
// store, which gives an empty map.
std::optional<std::map<std::string, int>> ReadValues(const std::filesystem::path& file) {
  const auto document = nlohmann::json::parse(ReadText(file), nullptr, false);
  if (document.is_discarded() || !document.is_object()) return std::nullopt;
  return document.get<std::map<std::string, int>>();
}

// Waits (a few seconds at most) until the file on disk holds `key` = `value`.
bool ReachesDisk(const std::filesystem::path& file, const std::string& key, int value) {
  for (int i = 0; i < 5000; ++i) {
    if (std::filesystem::exists(file)) {
      const auto values = ReadValues(file);
      // at throws on a missing key, so count is asked first.
      if (values && values->count(key) && values->at(key) == value) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

}  // namespace

TEST(Preferences, BackgroundSavingWritesChangesWithoutBeingAsked) {
  TempFolder folder;
  const auto file = folder / "data" / "prefs.json";
  LogCapture log;
  Preferences prefs(file);
  prefs.StartBackgroundSaving();
  ASSERT_TRUE(prefs.SavesInBackground());

  prefs.SetInt("Velmora.Gold", 10);
  EXPECT_TRUE(ReachesDisk(file, "Velmora.Gold", 10)) << "a change reaches the disk with no save call";
  prefs.SetInt("Velmora.Gold", 20);
  prefs.Flush();
  EXPECT_TRUE(ReachesDisk(file, "Velmora.Gold", 20)) << "a flush is written";
  prefs.SetInt("Selected", 2);
  // The set and the delete are both pending when Save is called; the file must show both as soon
  // as it returns.
  prefs.DeleteKey("Velmora.Gold");
  ASSERT_TRUE(prefs.Save()) << "a save waits for the writer";
  // An optional without a value compares unequal to any map, so an unreadable file fails here
  // without a separate check.
  EXPECT_EQ(ReadValues(file), (std::map<std::string, int>{{"Selected", 2}}));

  prefs.DeleteAll();
  prefs.SetInt("First", 1);
  prefs.StopBackgroundSaving();
  EXPECT_FALSE(prefs.SavesInBackground());
  EXPECT_EQ(ReadValues(file), (std::map<std::string, int>{{"First", 1}})) << "stopping writes what is pending";
  EXPECT_TRUE(log.Entries().empty());
  EXPECT_EQ(FilesIn(file.parent_path()), std::vector<std::filesystem::path>{file});
}

TEST(Preferences, BackgroundSaveFailuresAreReportedOnceAndSavingRecovers) {
  TempFolder folder;
  folder.Write("occupied", "a file where the folder should be");
  const auto file = folder / "occupied" / "prefs.json";
  LogCapture log;
  Preferences prefs(file);
  prefs.StartBackgroundSaving();
  prefs.SetInt("Velmora.Gold", 3);
  EXPECT_FALSE(prefs.Save());
  prefs.SetInt("Velmora.Gold", 4);
  // The second save fails for the same reason as the first. It belongs to the same run of
  // failures, so the count of reports below stays at 1.
  EXPECT_FALSE(prefs.Save());
  ASSERT_EQ(log.Count(LogChannel::Error), 1) << "one report for a run of failures";
  EXPECT_NE(log.Texts(LogChannel::Error)[0].find(file.string()), std::string::npos);
  EXPECT_EQ(prefs.GetInt("Velmora.Gold"), 4) << "the value stays in memory for a later save";

  // Removes the file that stood in the folder's place. No value changes after this, so the save
  // succeeds only by writing the 4 still pending from the failed one.
  std::filesystem::remove(folder / "occupied");
  EXPECT_TRUE(prefs.Save()) << "once the folder can be made, the pending change is written";
  EXPECT_EQ(Preferences(file).GetInt("Velmora.Gold"), 4);
}

TEST(Preferences, KillDuringPlayCostsAtMostTheLastSecondAndNeverAnOlderFile) {
  TempFolder folder;
  const auto file = folder / "prefs.json";
  // The delays run from none to 1300 ms, so kills land both before and after the file has had a
  // second to be replaced.
  for (const int delayMillis : {0, 90, 260, 410, 530, 770, 980, 1300}) {
    SCOPED_TRACE("kill " + std::to_string(delayMillis) + " ms after the first save");
    std::filesystem::remove(file);
    // The helper gets this same starting point, so its MadeAt and the killedAt below are
    // milliseconds on one scale.
    const long long base = SteadyMillis();
    const pid_t pid = testing_support::StartHelper("prefs_writer", {"play", file.string(), std::to_string(base)});
    for (int i = 0; i < 10000 && !std::filesystem::exists(file); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // While it plays, every look at the file finds a whole step, never one older than the last seen.
    int lastSeenStep = -1;
    // With a delay of 0 the body does not run and lastSeenStep stays -1, which leaves the
    // comparison after the kill nothing to refuse.
    for (const long long until = SteadyMillis() + delayMillis; SteadyMillis() < until;) {
      const auto values = ReadValues(file);
      ASSERT_TRUE(values && testing_support::IsPlayStepSnapshot(*values)) << "torn or mixed file while playing";
      EXPECT_GE(values->at("Step"), lastSeenStep) << "the file went back to an older step";
      lastSeenStep = values->at("Step");
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    // Read after the kill, so the age is at worst slightly too large and the limit below is never
    // made looser by it.
    const long long killedAt = SteadyMillis() - base;
    const int status = testing_support::WaitFor(pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the helper ended before the kill";

    const auto values = ReadValues(file);
    ASSERT_TRUE(values) << "torn file after the kill";
    ASSERT_TRUE(testing_support::IsPlayStepSnapshot(*values)) << "the file mixes saves after the kill";
    // The last save may have come after the last look, so the step can be higher than the one seen
    // but not lower.
    EXPECT_GE(values->at("Step"), lastSeenStep);
    ASSERT_TRUE(values->count("MadeAt"));
    // For example, a kill at 1500 with MadeAt 700 gives 800 and passes; with MadeAt 400 it gives
    // 1100 and fails.
    EXPECT_LE(killedAt - values->at("MadeAt"), 1000) << "the kill lost more than the last second of changes";

    LogCapture log;
    Preferences reopened(file);
    EXPECT_EQ(reopened.GetInt("Step"), values->at("Step"));
    EXPECT_EQ(log.Count(LogChannel::Error), 0);
    // Opening the store again must also have cleared any temporary file the killed helper left.
    EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::filesystem::path>{file});
  }
}
