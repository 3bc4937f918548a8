/*
 * Turns the application's configuration into ready services. The settings are loaded first and
 * stored in the world's BridgeContext, where TavrelManager later finds the keys and resource
 * roots. The tuning then goes to the ad and analytics services, and each of the three services
 * gets its record file when there is a data folder.
 */
#include "game/services/BridgeSetup.h"

#include "game/services/TavrelLogs.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/analytics/AnalyticsService.h"
#include "sdk/attribution/AttributionService.h"

namespace Tavrel {

void InstallServices(engine::World& world, BridgeConfig config) {
  BridgeContext& context = world.Service<BridgeContext>();
  // An empty folder must give an empty path; joining it with the file name would point at
  // services.json in the working directory.
  const std::filesystem::path settingsFile =
      config.dataFolder.empty() ? std::filesystem::path() : config.dataFolder / kServicesSettingsFileName;
  context.settings = LoadServiceSettings(settingsFile, config.environment);
  // The move comes last because the two lines above still read config; from here on only
  // context.config holds the values.
  context.config = std::move(config);

  auto& ads = world.Service<sdk::AdNetwork>();
  auto& analytics = world.Service<sdk::AnalyticsService>();
  auto& attribution = world.Service<sdk::AttributionService>();
  ads.Configure(context.settings.adNetwork);
  analytics.Configure(context.settings.analytics);
  if (!context.config.dataFolder.empty()) {
    const std::filesystem::path records = context.config.dataFolder / kServiceRecordsFolder;
    const auto writing =
        context.config.recordInBackground ? sdk::RecordWriting::InBackground : sdk::RecordWriting::AsRecorded;
    ads.RecordTo(records / "ads.jsonl", writing);
    analytics.RecordTo(records / "analytics.jsonl", writing);
    attribution.RecordTo(records / "attribution.jsonl", writing);
  }

  const auto setOrNot = [](const std::optional<std::string>& key) { return key ? "set" : "not set"; };
  TavrelLogs::Log(std::string("services settings: advertising SDK key ") + setOrNot(context.settings.appLovinSdkKey) +
                      ", attribution API key " + setOrNot(context.settings.tenjinApiKey) + " (" +
                      kAdSdkKeyVariable + ", " + kAttributionKeyVariable + " or " +
                      (settingsFile.empty() ? std::string(kServicesSettingsFileName) : settingsFile.string()) + ")",
                  LogLevel::INFO);
}

}  // namespace Tavrel
