// The integration result of the bridge, prepared at build time and read by the bridge manager on
// start: a JSON resource at "BundleIntegration/TavrelInfoHolder" (file TavrelInfoHolder.json).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Tavrel {

struct TavrelInfoHolder {
  bool isFullyIntegrate = false;
  float ratio = 0;  // percent of the witness file's entries found, 0 to 100
  std::vector<std::string> missing_files;

  static constexpr std::string_view kResourcePath = "BundleIntegration/TavrelInfoHolder";
  static constexpr std::string_view kAssetType = "TavrelInfoHolder";

  nlohmann::ordered_json ToJson() const;
  // Throws std::runtime_error naming the field when the JSON is not a TavrelInfoHolder.
  static TavrelInfoHolder FromJson(const nlohmann::json& json);
};

// Looks for kResourcePath + ".json" under each root in turn; the first file found decides. Returns
// none when no root has it or when it is not a TavrelInfoHolder; `problem` then says which file and
// field were wrong (empty when there simply is no such file).
std::optional<TavrelInfoHolder> LoadTavrelInfoHolder(const std::vector<std::filesystem::path>& resourceRoots,
                                                     std::string& problem);

}  // namespace Tavrel
