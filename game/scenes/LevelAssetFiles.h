// The level scene's designer files under assets/, named once for every builder that reads them.
#pragma once

namespace level_assets {
inline constexpr const char* kTuningFile = "level/tuning.json";
inline constexpr const char* kStagesFile = "level/stages.json";
inline constexpr const char* kStylesFile = "level/styles.json";
inline constexpr const char* kRoadObjectsFile = "level/road-objects.json";
inline constexpr const char* kCatcherFile = "level/catcher.json";
}  // namespace level_assets
