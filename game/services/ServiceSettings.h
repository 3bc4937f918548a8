// The outside services' settings: the advertising SDK key, the attribution API key and the local
// stand-ins' tuning. They come from "services.json" in the user's data folder and from environment
// variables (which win), never from code. Keys are never logged: messages say only whether a key
// is set and where it came from.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "sdk/ads/AdNetwork.h"
#include "sdk/analytics/AnalyticsService.h"

namespace Tavrel {

inline constexpr const char* kServicesSettingsFileName = "services.json";
inline constexpr const char* kAdSdkKeyVariable = "VELMORA_APPLOVIN_SDK_KEY";
inline constexpr const char* kAttributionKeyVariable = "VELMORA_TENJIN_API_KEY";

// Reads one environment variable; none when it is not defined.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;
std::optional<std::string> ProcessEnvironment(const char* name);

struct ServiceSettings {
  std::optional<std::string> appLovinSdkKey;
  std::optional<std::string> tenjinApiKey;
  sdk::AdNetworkSettings adNetwork;
  sdk::AnalyticsSettings analytics;
};

// A missing settings file is fine (everything keeps its default and both keys are unset). A field
// of the wrong kind is reported with the file and field and ignored; a key of an unexpected shape
// is reported (without its value) and still used. A variable defined empty counts as set.
ServiceSettings LoadServiceSettings(const std::filesystem::path& settingsFile, const EnvironmentLookup& environment);

}  // namespace Tavrel
