/*
 * Tests how ReadBundleFileList turns a witness file into a percentage and a list of missing
 * entries. The witness text is split at line feeds, each piece is looked up as a file under the
 * data folder, and each result is logged. Both results come back through reference parameters, so
 * the tests fill them beforehand to see whether they are replaced or left alone.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "game/services/TavrelFileManager.h"
#include "services/ServicesTestKit.h"

using Tavrel::TavrelFileManager;

namespace {
// A data folder holding Scripts/A.cs, Scripts/B.cs and Scripts/C.cs, and a folder "Scripts/Sub".
struct DataFolder {
  // Holds only the files being looked up; witness files are written to a separate scratch folder.
  services_test::TempFolder folder;
  DataFolder() {
    for (const char* name : {"Scripts/A.cs", "Scripts/B.cs", "Scripts/C.cs"}) folder.Write(name, "// code");
    std::filesystem::create_directories(folder.Path() / "Scripts/Sub");
  }
};
}  // namespace

TEST(ReadBundleFileList, WitnessFilesCountEveryPieceBetweenLineFeeds) {
  struct Case {
    const char* what;
    std::string witness;
    float ratio;
    std::vector<std::string> missing;
  };
  // The ratio is entries found divided by all pieces, times 100. Three names and a final line feed
  // make four pieces, three of them found, which gives 75. Repeated names count each time: in
  // "seven of eight" the three files fill seven entries and Gone.cs is the eighth, so 7 / 8 gives
  // 87.5.
  const Case cases[] = {
      {"all present, no final line feed", "Scripts/A.cs\nScripts/B.cs\nScripts/C.cs", 100.0f, {}},
      {"a final line feed adds an empty entry", "Scripts/A.cs\nScripts/B.cs\nScripts/C.cs\n", 75.0f, {""}},
      {"an empty file is one empty entry", "", 0.0f, {""}},
      {"carriage returns stay part of the entries", "Scripts/A.cs\r\nScripts/B.cs\r\nScripts/C.cs", 1.0f / 3.0f * 100.0f,
       {"Scripts/A.cs\r", "Scripts/B.cs\r"}},
      {"seven of eight", "Scripts/A.cs\nScripts/B.cs\nScripts/C.cs\nScripts/A.cs\nScripts/B.cs\nScripts/C.cs\n"
                         "Scripts/A.cs\nScripts/Gone.cs",
       87.5f, {"Scripts/Gone.cs"}},
      {"a folder is not a file", "Scripts/Sub\nScripts/A.cs", 50.0f, {"Scripts/Sub"}},
      {"a blank line in the middle is an entry", "Scripts/A.cs\n\nScripts/B.cs", 2.0f / 3.0f * 100.0f, {""}},
  };
  DataFolder data;
  engine::LogCapture quiet;
  for (const Case& c : cases) {
    services_test::TempFolder scratch;
    const auto witness = scratch.Write("witness-file.txt", c.witness);
    float ratio = -1;
    // Starts with a stale entry, and the ratio with an impossible -1, so a call that appended to
    // the list or skipped a result would show.
    std::vector<std::string> missing{"left over"};
    TavrelFileManager::ReadBundleFileList(witness, data.folder.Path(), ratio, missing);
    // This is an exact float comparison, so the thirds in the table are written as a division
    // followed by a multiplication; another order could round differently.
    EXPECT_EQ(ratio, c.ratio) << c.what;
    EXPECT_EQ(missing, c.missing) << c.what;
  }
}

TEST(ReadBundleFileList, LogsEachEntryInOrderWithoutPrefix) {
  DataFolder data;
  services_test::TempFolder scratch;
  const auto witness = scratch.Write("witness-file.txt", "Scripts/A.cs\nScripts/Gone.cs\n");
  engine::LogCapture capture;
  // Declared before the level changes, so its destructor puts the level back however the test
  // ends.
  services_test::LogLevelGuard restore;
  Tavrel::TavrelLogs::SetLogLevel(Tavrel::LogLevel::OFF);  // these lines ignore the bridge's threshold
  float ratio = 0;
  std::vector<std::string> missing;
  TavrelFileManager::ReadBundleFileList(witness, data.folder.Path(), ratio, missing);
  // The third line begins with a space because the piece after the final line feed is empty, and
  // its name is logged as nothing.
  EXPECT_EQ(capture.Texts(engine::LogChannel::Info),
            (std::vector<std::string>{"Scripts/A.cs found.", "Scripts/Gone.cs not found", " not found"}));
}

TEST(ReadBundleFileList, UnreadableWitnessFailsAndLeavesTheResultsAlone) {
  DataFolder data;
  float ratio = 42;
  std::vector<std::string> missing{"kept"};
  // The second path exists but is a folder. On some platforms a stream opens a folder without
  // complaint and fails only when read, so checking the open alone would not be enough.
  for (const auto& witness : {data.folder.Path() / "no-such-witness.txt", data.folder.Path() / "Scripts"}) {
    try {
      TavrelFileManager::ReadBundleFileList(witness, data.folder.Path(), ratio, missing);
      // Reached only if nothing was thrown. ADD_FAILURE does not leave the test, so the other path
      // is still tried.
      ADD_FAILURE() << "reading " << witness << " should fail";
    } catch (const std::runtime_error& failure) {
      EXPECT_NE(std::string(failure.what()).find(witness.string()), std::string::npos)
          << "the message names the file: " << failure.what();
    }
    // The results must not be touched before the witness has been read, or a caller would be left
    // with half an answer.
    EXPECT_EQ(ratio, 42);
    EXPECT_EQ(missing, std::vector<std::string>{"kept"});
  }
}
