// The services bridge and the local ad network on a level rig's world, set up as the game sets
// them up before its first scene: what the level asks of the ad network and what it reports to
// analytics are read back from the services' own record files.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "game/services/BridgeSetup.h"
#include "game/services/ServiceSettings.h"
#include "game/services/TavrelManager.h"
#include "level/LevelRig.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/analytics/AnalyticsService.h"
#include "services/ServicesTestKit.h"

namespace level_test {

class LevelServices {
  LevelRig& rig_;  // first: the members below are set up from it

 public:
  // Ads are loaded one second after a request; with `loadsFail` no video is ever ready.
  explicit LevelServices(LevelRig& rig, bool loadsFail = false) : rig_(rig) {
    const std::string key(86, 'k');
    Tavrel::InstallServices(rig.world,
                            {rig.data.Path(), {}, services_test::FixedEnvironment({{Tavrel::kAdSdkKeyVariable, key}})});
    network.Configure({.loadDelaySeconds = 1.0, .showSeconds = 5.0f, .failLoads = loadsFail});
    manager = &Tavrel::TavrelManager::AddToScene(rig.world);
    rig.world.FlushAwake();
    manager->adsManager->InitializeAds();
    manager->analyticsManager->RefreshActivation();  // initialised analytics send each event at once
  }

  // Records the ad network made of one kind.
  size_t Count(const std::string& kind) const { return services_test::RecordsOf(AdsFile(), kind).size(); }

  // What the game asked of the ad network, in order, from the `from`-th record on: "initialise",
  // "load_rewarded" and "show_rewarded" (the network's own replies are left out).
  std::vector<std::string> AdCalls(size_t from = 0) const {
    static const std::set<std::string> calls{"initialise", "load_rewarded", "show_rewarded"};
    std::vector<std::string> out;
    const auto records = services_test::ReadJsonLines(AdsFile());
    for (size_t i = from; i < records.size(); ++i) {
      const std::string kind = records[i].value("record", "");
      if (calls.count(kind)) out.push_back(kind);
    }
    return out;
  }
  size_t AdRecords() const { return services_test::ReadJsonLines(AdsFile()).size(); }

  // The analytics events sent, by their exact names, from the analytics service's own record.
  std::vector<std::string> Events() const {
    std::vector<std::string> names;
    for (auto& r : services_test::RecordsOf(Folder() / "analytics.jsonl", "app_event")) names.push_back(r["name"]);
    return names;
  }

  void HideGame(bool hidden) { rig_.world.Service<sdk::AnalyticsService>().ReportGameShown(!hidden); }

  Tavrel::TavrelManager* manager = nullptr;
  sdk::AdNetwork& network = rig_.world.Service<sdk::AdNetwork>();

 private:
  std::filesystem::path Folder() const { return rig_.data.Path() / Tavrel::kServiceRecordsFolder; }
  std::filesystem::path AdsFile() const { return Folder() / "ads.jsonl"; }
};

}  // namespace level_test
