/*
 * Checks how service settings are read and where the keys in them may appear. Settings come from a
 * JSON file and from environment variables, with the variables taking precedence, and a problem in
 * the file is logged without showing a key. The last test runs the whole bridge on keys from a
 * file, then searches the captured log and every record file for them. Each test passes a fixed
 * environment, so variables set on the machine play no part.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/services/Ads.h"
#include "game/services/BridgeSetup.h"
#include "game/services/ServiceSettings.h"
#include "game/services/TavrelManager.h"
#include "sdk/ads/AdNetwork.h"
#include "services/ServicesTestKit.h"

using Tavrel::LoadServiceSettings;

namespace {
// The file's keys and the environment's keys differ, so a comparison shows which source won. Both
// advertising keys are 86 characters long, 80 letters and a six-character ending, and load without
// a complaint.
const std::string kFileAdKey = std::string(80, 'F') + "_file1";
const std::string kEnvAdKey = std::string(80, 'E') + "_env_1";
const std::string kFileAttributionKey = "FILEKEY0000000000000000000000001";
const std::string kEnvAttributionKey = "ENVKEY00000000000000000000000001";

// The keys are pasted in unescaped, so they must not hold quotes or backslashes.
std::string SettingsJson(const std::string& adKey, const std::string& attributionKey) {
  return "{\"appLovinSdkKey\": \"" + adKey + "\", \"tenjinApiKey\": \"" + attributionKey +
         "\", \"adLoadDelaySeconds\": 0.5, \"adShowSeconds\": 3, \"adLoadsFail\": true, "
         "\"analyticsInitialisationFails\": true}";
}
}  // namespace

TEST(ServiceSettings, FileGivesKeysAndTuningAndTheEnvironmentWins) {
  services_test::TempFolder data;
  const auto file = data.Write("services.json", SettingsJson(kFileAdKey, kFileAttributionKey));
  engine::LogCapture capture;

  auto fromFile = LoadServiceSettings(file, services_test::FixedEnvironment({}));
  EXPECT_EQ(fromFile.appLovinSdkKey, kFileAdKey);
  EXPECT_EQ(fromFile.tenjinApiKey, kFileAttributionKey);
  EXPECT_EQ(fromFile.adNetwork.loadDelaySeconds, 0.5);
  EXPECT_EQ(fromFile.adNetwork.showSeconds, 3.0f);
  EXPECT_TRUE(fromFile.adNetwork.failLoads);
  EXPECT_TRUE(fromFile.analytics.failInitialisation);

  auto fromEnvironment = LoadServiceSettings(
      file, services_test::FixedEnvironment(
                {{Tavrel::kAdSdkKeyVariable, kEnvAdKey}, {Tavrel::kAttributionKeyVariable, kEnvAttributionKey}}));
  EXPECT_EQ(fromEnvironment.appLovinSdkKey, kEnvAdKey);
  EXPECT_EQ(fromEnvironment.tenjinApiKey, kEnvAttributionKey);
  // The capture was opened before the first load, so this covers the file-only load and the one
  // with variables.
  EXPECT_TRUE(capture.Entries().empty()) << "well-formed settings say nothing";

  // A missing file is allowed and leaves both keys unset.
  auto nothing = LoadServiceSettings(data.Path() / "absent.json", services_test::FixedEnvironment({}));
  EXPECT_FALSE(nothing.appLovinSdkKey);
  EXPECT_FALSE(nothing.tenjinApiKey);
  auto emptyVariable =
      LoadServiceSettings(data.Path() / "absent.json", services_test::FixedEnvironment({{Tavrel::kAttributionKeyVariable, ""}}));
  EXPECT_EQ(emptyVariable.tenjinApiKey, std::string()) << "a variable defined empty is a set key";
}

TEST(ServiceSettings, ProblemsNameTheFileAndFieldButNeverTheKey) {
  struct Case {
    const char* what;
    std::string json;
    std::string expectedFragment;
  };
  // Five of the six cases carry this text, as a value, inside broken JSON or as a field's name;
  // the negative delay has no key to hide.
  const std::string secret = "SECRETKEY000000000000000000000X1";
  // A mistyped field name is quoted back to help find it, but a name that could itself be a key is
  // withheld, hence the different fragment for the pasted key.
  const Case cases[] = {
      {"wrong kind", "{\"tenjinApiKey\": 5, \"appLovinSdkKey\": \"" + secret + "\"}", "field \"tenjinApiKey\""},
      {"wrong shape", "{\"appLovinSdkKey\": \"" + secret + "\"}", "field \"appLovinSdkKey\""},
      {"broken JSON around a key", "{\"appLovinSdkKey\": \"" + secret, "not valid JSON"},
      {"unknown field", "{\"tenjinApiKy\": \"" + secret + "\"}", "unknown field \"tenjinApiKy\""},
      {"a key pasted as a field's name", "{\"" + secret + "\": \"x\"}", "name is not shown"},
      {"negative delay", "{\"adLoadDelaySeconds\": -1}", "field \"adLoadDelaySeconds\""},
  };
  for (const Case& c : cases) {
    services_test::TempFolder data;
    const auto file = data.Write("services.json", c.json);
    engine::LogCapture capture;
    const auto settings = LoadServiceSettings(file, services_test::FixedEnvironment({}));
    ASSERT_FALSE(capture.Entries().empty()) << c.what;
    // The file and the field may be named in different entries, so each flag gathers over all of
    // them, while the secret must be absent from every single one.
    bool namesFile = false, namesField = false;
    for (const auto& entry : capture.Entries()) {
      EXPECT_EQ(entry.text.find(secret), std::string::npos) << c.what << ": " << entry.text;
      namesFile = namesFile || entry.text.find(file.string()) != std::string::npos;
      namesField = namesField || entry.text.find(c.expectedFragment) != std::string::npos;
    }
    EXPECT_TRUE(namesFile) << c.what;
    EXPECT_TRUE(namesField) << c.what << ": expected " << c.expectedFragment;
    // For the negative delay this shows that -1 was refused and the default kept; the other cases
    // never set the field.
    EXPECT_EQ(settings.adNetwork.loadDelaySeconds, sdk::AdNetworkSettings{}.loadDelaySeconds) << c.what;
  }
}

// Keys travel from the settings to the services and nowhere else: not into the log, not into the
// record files a developer reads.
TEST(ServiceSettings, KeysNeverReachTheLogOrTheRecords) {
  services_test::TempFolder data;
  data.Write("services.json", SettingsJson(kFileAdKey, kFileAttributionKey));
  engine::LogCapture capture;
  {
    // The world lives in its own block so that it is gone before the checks, and whatever its
    // teardown logs or writes is searched too.
    engine::World world;
    Tavrel::InstallServices(world, {data.Path(), {}, services_test::FixedEnvironment({})});
    // The settings file asks for loads to fail. Going back to the defaults lets the video become
    // ready, which the assertion below depends on.
    world.Service<sdk::AdNetwork>().Configure({});
    auto& manager = Tavrel::TavrelManager::AddToScene(world);
    world.CreateObject("Ads").AddComponent<Ads>();
    world.FlushAwake();
    manager.adsManager->InitializeAds();
    manager.adsManager->RequestRewardedVideo();
    manager.analyticsManager->RefreshActivation();
    manager.tenjinManager->SendEvent("checked");
    manager.tenjinManager->GrantGDPR();
    // Forty quarter-second frames make 10 s of game time, enough for the requested video to load.
    for (int i = 0; i < 40; ++i) world.Frame(0.25);
    ASSERT_TRUE(manager.adsManager->RVAdUnitReady()) << "the key was handed to the ad network";
    manager.adsManager->ShowRewardedVideo();
    world.Frame(0.25);
  }
  // Proves that the capture did receive the set-up's lines; without it, the searches below could
  // pass on an empty log.
  EXPECT_TRUE(capture.Contains("advertising SDK key set"));
  for (const auto& entry : capture.Entries()) {
    EXPECT_EQ(entry.text.find(kFileAdKey), std::string::npos) << entry.text;
    EXPECT_EQ(entry.text.find(kFileAttributionKey), std::string::npos) << entry.text;
  }
  int files = 0;
  for (const auto& record : std::filesystem::directory_iterator(data.Path() / Tavrel::kServiceRecordsFolder)) {
    ++files;
    const std::string text = services_test::ReadText(record.path());
    EXPECT_FALSE(text.empty()) << record.path();
    EXPECT_EQ(text.find(kFileAdKey), std::string::npos) << record.path();
    EXPECT_EQ(text.find(kFileAttributionKey), std::string::npos) << record.path();
  }
  // Fixes the number of files searched, so the loop cannot pass by finding none.
  EXPECT_EQ(files, 3);
}
