// Local stand-in for the app-events analytics service. It must be initialised before it counts as
// ready (initialisation can be set to fail, to try a game's retry paths); it then records app
// activations, events with their parameters and purchases to a JSON-lines file. There is no
// server to wait for, so initialisation completes inside Init and calls its completion at once.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/World.h"
#include "sdk/analytics/EventParameters.h"
#include "sdk/record/JsonLinesRecorder.h"

namespace sdk {

struct AnalyticsSettings {
  bool failInitialisation = false;  // Init reports failure and the service stays uninitialised
};

class AnalyticsService : public engine::WorldService {
 public:
  using InitCompleted = std::function<void()>;
  using HideGame = std::function<void(bool isGameShown)>;

  explicit AnalyticsService(engine::World& world);

  void Configure(const AnalyticsSettings& settings) { settings_ = settings; }
  AnalyticsSettings& Settings() { return settings_; }
  void RecordTo(const std::filesystem::path& file, RecordWriting writing = RecordWriting::AsRecorded) {
    recorder_.Open(file, writing);
  }

  bool IsInitialized() const { return initialized_; }
  // Tries to initialise, then calls onInitComplete whether it worked or not (the caller tests
  // IsInitialized). The hide callback is kept for when the service covers the game.
  void Init(InitCompleted onInitComplete, HideGame onHideGame);
  void ActivateApp();
  void LogAppEvent(std::string_view name, std::optional<float> valueToSum, const EventParameters* parameters);
  void LogPurchase(float amount, std::string_view currency, const EventParameters& parameters);

  // The real service calls the hide callback when its own screens cover the game and again when
  // they go away. The stand-in has no screens: tests and developer tools call this instead.
  void ReportGameShown(bool isGameShown);

  const std::filesystem::path& RecordFile() const { return recorder_.File(); }
  // Names of the app events logged so far in this process, in order (the record file keeps
  // every run; this is the current one, for the headless report and tests).
  const std::vector<std::string>& LoggedEventNames() const { return loggedEventNames_; }

 private:
  std::vector<std::string> loggedEventNames_;
  AnalyticsSettings settings_;
  JsonLinesRecorder recorder_;
  bool initialized_ = false;
  HideGame onHideGame_;
};

}  // namespace sdk
