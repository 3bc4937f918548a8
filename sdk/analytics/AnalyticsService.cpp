/*
 * Calls on the service become JSON records written through the recorder it owns. Init sets the
 * flag that purchases, activations and app events carry as "initialised"; those calls go ahead
 * without it. Init also stores the hide callback that ReportGameShown invokes, so a report made
 * before Init is only recorded.
 */
#include "sdk/analytics/AnalyticsService.h"

namespace sdk {

namespace {
// Starts from an explicit object so that an empty map is written as {} and not null.
nlohmann::ordered_json ToRecord(const EventParameters& parameters) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const auto& [name, value] : parameters) out[name] = value;
  return out;
}
}  // namespace

AnalyticsService::AnalyticsService(engine::World& /*world*/) {}

void AnalyticsService::Init(InitCompleted onInitComplete, HideGame onHideGame) {
  onHideGame_ = std::move(onHideGame);
  // A failed attempt leaves the flag false, so another Init tries again with the current settings;
  // after a success this block is skipped.
  if (!initialized_) {
    initialized_ = !settings_.failInitialisation;
    recorder_.Record("initialise", {{"result", initialized_ ? "ok" : "failed"}});
  }
  if (onInitComplete) onInitComplete();
}

// Calls made before initialisation are still recorded, marked as such, so that a developer sees
// them instead of losing them.
void AnalyticsService::ActivateApp() { recorder_.Record("activate_app", {{"initialised", initialized_}}); }

void AnalyticsService::LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                                   const EventParameters* parameters) {
  // Kept even when no record file is open, in which case Record drops the line.
  loggedEventNames_.emplace_back(name);
  recorder_.Record("app_event", {{"name", std::string(name)},
                                 {"valueToSum", valueToSum ? nlohmann::ordered_json(*valueToSum) : nullptr},
                                 {"parameters", parameters ? ToRecord(*parameters) : nullptr},
                                 {"initialised", initialized_}});
}

void AnalyticsService::LogPurchase(float amount, std::string_view currency, const EventParameters& parameters) {
  recorder_.Record("purchase", {{"amount", amount},
                                {"currency", std::string(currency)},
                                {"parameters", ToRecord(parameters)},
                                {"initialised", initialized_}});
}

void AnalyticsService::ReportGameShown(bool isGameShown) {
  recorder_.Record("game_shown", {{"isGameShown", isGameShown}});
  if (onHideGame_) onHideGame_(isGameShown);
}

}  // namespace sdk
