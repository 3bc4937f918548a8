/*
 * Checks the integration report a manager logs when it is created, and then the real data behind
 * it. CreationReport builds a throwaway world around a chosen asset folder and returns the
 * information lines, which the first tests compare with fixture assets. The last two tests need no
 * world: one loads the asset made by the build, the other compares the witness file with the
 * source folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/services/BridgeSetup.h"
#include "game/services/TavrelInfoHolder.h"
#include "game/services/TavrelManager.h"
#include "services/ServicesTestKit.h"

namespace {
const std::filesystem::path kFixtures = std::filesystem::path(VELMORA_TEST_FIXTURES) / "services";
// Witness entries begin with "game/services/", so they are resolved from the folder above the
// assets.
const std::filesystem::path kSourceRoot = std::filesystem::path(VELMORA_SOURCE_ASSETS).parent_path();

// Makes the first manager in a fresh world, looking for the asset under `root`, and returns what
// its creation wrote to the information channel.
std::vector<std::string> CreationReport(const std::filesystem::path& root, bool showBundleInfo = true,
                                        std::vector<std::string>* warnings = nullptr) {
  // Takes in whatever the set-up logs. The second capture starts only after InstallServices, so
  // the returned lines belong to the manager's creation alone.
  engine::LogCapture quiet;
  services_test::TempFolder data;
  engine::World world;
  Tavrel::InstallServices(world, {data.Path(), {root}, services_test::FixedEnvironment({})});
  engine::LogCapture capture;
  auto& manager = Tavrel::TavrelManager::AddToScene(world);
  // Has to be set between AddToScene and FlushAwake: creation runs in the flush and reads the flag
  // there.
  manager.ShowBundleInfo = showBundleInfo;
  world.FlushAwake();
  EXPECT_EQ(Tavrel::TavrelManager::Instance(), &manager) << "the manager goes on with its creation";
  // Checked for every caller, so a missing or unusable asset is also shown not to stop the modules
  // from being made.
  EXPECT_NE(manager.adsManager, nullptr);
  // Copied out here because the capture ends with this function. Callers that pass no list are not
  // told about warnings.
  if (warnings) *warnings = capture.Texts(engine::LogChannel::Warning);
  return capture.Texts(engine::LogChannel::Info);
}
}  // namespace

TEST(BundleIntegration, ReportLinesAsLogged) {
  struct Case {
    const char* holder;
    std::vector<std::string> lines;
  };
  // The percentage is printed without needless decimals, 100 but 87.5. The second line is a single
  // log entry with line feeds inside it, and an absent asset replaces both lines with one.
  const Case cases[] = {
      {"holder-complete", {"Bundle fully integrated : True (100%)", "Missing files : \n"}},
      {"holder-seven-of-eight",
       {"Bundle fully integrated : False (87.5%)", "Missing files : \ngame/services/Ads.cpp\n"}},
      {"no-such-root", {"checker is null"}},
  };
  services_test::LogLevelGuard restore;
  Tavrel::TavrelLogs::SetLogLevel(Tavrel::LogLevel::OFF);  // the report ignores the bridge's threshold
  for (const Case& c : cases) EXPECT_EQ(CreationReport(kFixtures / c.holder), c.lines) << c.holder;
}

TEST(BundleIntegration, AnAssetOfAnotherTypeIsTreatedAsMissingAndSaysWhy) {
  std::vector<std::string> warnings;
  EXPECT_EQ(CreationReport(kFixtures / "holder-other-type", true, &warnings),
            std::vector<std::string>{"checker is null"});
  // The information line is the same as for an absent asset, so only this warning tells the two
  // apart. It has to name both the asset's location and the field at fault.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("holder-other-type"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("\"type\""), std::string::npos) << warnings[0];
}

TEST(BundleIntegration, ShowBundleInfoFalseLogsNothingAtAll) {
  std::vector<std::string> warnings;
  // Uses a root without an asset, which would log "checker is null" if the flag were true.
  EXPECT_TRUE(CreationReport(kFixtures / "no-such-root", false, &warnings).empty());
  EXPECT_TRUE(warnings.empty());
}

// The build step's asset must describe this source tree: a file added to the bridge but not to the
// witness, a stray final line feed or a renamed file all show up here.
TEST(BundleIntegration, TheBuiltAssetReportsAFullyIntegratedBridge) {
  std::string problem;
  // problem is filled in by the loader and goes into the failure message below, so a broken asset
  // can be told from an absent one.
  const auto holder = Tavrel::LoadTavrelInfoHolder({VELMORA_GENERATED_ASSETS}, problem);
  ASSERT_TRUE(holder) << "no TavrelInfoHolder under " << VELMORA_GENERATED_ASSETS << " " << problem;
  EXPECT_TRUE(holder->isFullyIntegrate);
  EXPECT_EQ(holder->ratio, 100.0f);
  EXPECT_TRUE(holder->missing_files.empty());
}

TEST(BundleIntegration, TheWitnessListsExactlyTheBridgesSourceFiles) {
  const std::string witness = services_test::ReadText(kSourceRoot / "game/services/witness-file.txt");
  // Sets ignore order and repeats, so this test compares only which names are listed.
  std::set<std::string> listed;
  size_t start = 0;
  for (size_t end; (end = witness.find('\n', start)) != std::string::npos; start = end + 1)
    listed.insert(witness.substr(start, end - start));
  // The loop stops at the last line feed, so the rest is added here. If the witness ends in a line
  // feed that rest is an empty name, which matches no source file and fails the comparison.
  listed.insert(witness.substr(start));
  std::set<std::string> sources;
  // Looks at this folder only, not at subfolders, and skips other extensions, so the witness file
  // does not have to list itself.
  for (const auto& entry : std::filesystem::directory_iterator(kSourceRoot / "game/services")) {
    const auto extension = entry.path().extension();
    if (extension == ".h" || extension == ".cpp") sources.insert("game/services/" + entry.path().filename().string());
  }
  EXPECT_EQ(listed, sources);
}
