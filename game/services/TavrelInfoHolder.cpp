/*
 * Converts the integration result to and from JSON and finds it among the resource roots. ToJson
 * and FromJson use the same four field names, so a change to one must be matched in the other.
 * FromJson and the file reading signal failure by throwing, and LoadTavrelInfoHolder turns that
 * into a problem text and an empty result.
 */
#include "game/services/TavrelInfoHolder.h"

#include <stdexcept>
#include <system_error>

#include "engine/storage/FileIo.h"
#include "engine/storage/JsonText.h"

namespace Tavrel {

namespace {
// The reference points into json, which must outlive it.
const nlohmann::json& Field(const nlohmann::json& json, const char* name) {
  auto it = json.find(name);
  if (it == json.end()) throw std::runtime_error(std::string("field \"") + name + "\" is missing");
  return *it;
}
}  // namespace

nlohmann::ordered_json TavrelInfoHolder::ToJson() const {
  // ordered_json keeps the fields in the order written here, so the output has a stable layout.
  return {{"type", kAssetType}, {"isFullyIntegrate", isFullyIntegrate}, {"ratio", ratio},
          {"missing_files", missing_files}};
}

TavrelInfoHolder TavrelInfoHolder::FromJson(const nlohmann::json& json) {
  if (!json.is_object()) throw std::runtime_error("the file is not a JSON object");
  const auto& type = Field(json, "type");
  // The kind is checked before the value is taken, so a numeric type gives this message and not
  // the JSON library's own exception.
  if (!type.is_string() || type.get<std::string>() != kAssetType)
    throw std::runtime_error("field \"type\" must be \"TavrelInfoHolder\"");
  TavrelInfoHolder holder;
  const auto& full = Field(json, "isFullyIntegrate");
  if (!full.is_boolean()) throw std::runtime_error("field \"isFullyIntegrate\" must be true or false");
  holder.isFullyIntegrate = full.get<bool>();
  const auto& ratio = Field(json, "ratio");
  if (!ratio.is_number()) throw std::runtime_error("field \"ratio\" must be a number");
  holder.ratio = ratio.get<float>();
  const auto& missing = Field(json, "missing_files");
  if (!missing.is_array()) throw std::runtime_error("field \"missing_files\" must be a list of strings");
  // The index counts from 0: a bad second entry is reported as "missing_files"[1].
  for (size_t i = 0; i < missing.size(); ++i) {
    if (!missing[i].is_string())
      throw std::runtime_error("field \"missing_files\"[" + std::to_string(i) + "] must be a string");
    holder.missing_files.push_back(missing[i].get<std::string>());
  }
  return holder;
}

std::optional<TavrelInfoHolder> LoadTavrelInfoHolder(const std::vector<std::filesystem::path>& resourceRoots,
                                                     std::string& problem) {
  problem.clear();
  const std::string relative = std::string(TavrelInfoHolder::kResourcePath) + ".json";
  for (const auto& root : resourceRoots) {
    const std::filesystem::path file = root / relative;
    std::error_code error;
    // With the error code overload, a root that cannot be examined is passed over like one without
    // the file, and the search goes on.
    if (!std::filesystem::is_regular_file(file, error)) continue;
    try {
      std::string text;
      std::string reason;
      if (!engine::ReadWholeFile(file, text, reason)) throw std::runtime_error("cannot be read (" + reason + ")");
      engine::JsonTextProblem syntax;
      const auto document = engine::ReadJsonText(text, syntax);
      if (!document) throw std::runtime_error("not valid JSON: " + syntax.Text());
      return TavrelInfoHolder::FromJson(*document);
    } catch (const std::exception& failure) {
      // Read, syntax and field failures all end up here. A bad file stops the search, so a good
      // copy under a later root is not used in its place.
      problem = file.string() + ": " + failure.what() +
                "; rebuild to regenerate it (the bundlecheck build step writes it)";
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace Tavrel
