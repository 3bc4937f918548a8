/*
 * Builds the ServiceSettings from one guarded read of the JSON file plus environment lookups.
 * SettingsFile does the reading and parsing in its constructor and then answers typed questions
 * about single fields. A file that cannot be used leaves it without fields, so its getters report
 * nothing and the defaults stand. ReadKey puts the environment ahead of the file for the two keys,
 * while the tuning values come from the file alone. Problems are logged and loading carries on
 * with the remaining fields.
 */
#include "game/services/ServiceSettings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/storage/FileIo.h"
#include "engine/storage/JsonText.h"
#include "game/services/TavrelLogs.h"

namespace Tavrel {

namespace {
constexpr const char* kAdKeyField = "appLovinSdkKey";
constexpr const char* kAttributionKeyField = "tenjinApiKey";
constexpr const char* kLoadDelayField = "adLoadDelaySeconds";
constexpr const char* kShowSecondsField = "adShowSeconds";
constexpr const char* kLoadsFailField = "adLoadsFail";
constexpr const char* kInitFailsField = "analyticsInitialisationFails";

// The shapes the services hand out; a different one is most likely a copy-and-paste slip.
bool LooksLikeAdSdkKey(const std::string& key) {
  // The length is tested first, so an 85-character key fails whatever it contains. The lambda
  // takes unsigned char because isalnum is undefined for negative char values.
  return key.size() == 86 &&
         std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}
bool LooksLikeAttributionKey(const std::string& key) {
  // The explicit A to Z range makes one lower-case letter enough to fail the test.
  return key.size() == 32 && std::all_of(key.begin(), key.end(), [](unsigned char c) {
           return std::isdigit(c) || (c >= 'A' && c <= 'Z');
         });
}

// A settings file is a handful of short fields; anything far larger is not one.
constexpr std::uintmax_t kMaxSettingsBytes = 64 * 1024;

// Only a name that reads like a field name is shown; anything else may be a key pasted in the
// wrong place.
bool ShowableFieldName(const std::string& name) {
  // A misspelling such as "adShowSecond" passes: 12 letters, the first in lower case. A digit, an
  // underscore, a capital at the start or a 41st character makes the name unshowable.
  return !name.empty() && name.size() <= 40 && std::islower(static_cast<unsigned char>(name.front())) &&
         std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalpha(c); });
}

// The set iterates in sorted order, so the names come out alphabetically, not in the order they
// are declared.
std::string KnownList(const std::set<std::string>& known) {
  std::string list;
  for (const auto& name : known) list += (list.empty() ? "" : ", ") + name;
  return list;
}

// Holds the parsed file for the length of one load. Each getter separates an absent field, which
// is silent, from one of the wrong kind, which is logged; in both cases the caller keeps what it
// had.
class SettingsFile {
 public:
  explicit SettingsFile(const std::filesystem::path& file) : file_(file) {
    using Outcome = engine::GuardedRead::Outcome;
    std::string text;
    const engine::GuardedRead read = engine::ReadGuardedFile(file, kMaxSettingsBytes, text);
    switch (read.outcome) {
      case Outcome::read:
        break;
      // Having no file is a normal setup, so this case returns without a message, unlike the ones
      // below.
      case Outcome::missing:
        return;
      case Outcome::statusUnknown:
      case Outcome::notRegular:
        Problem("is not a regular file (a folder?); its settings are ignored. Remove it or put the settings file there.");
        return;
      case Outcome::tooLarge:
        Problem("is " + std::to_string(read.size) + " bytes, over the limit of " + std::to_string(kMaxSettingsBytes) +
                " bytes for this file; its settings are ignored.");
        return;
      case Outcome::unreadable:
        Problem("cannot be read (" + read.reason + "); check its permissions. Its settings are ignored.");
        return;
    }
    engine::JsonTextProblem problem;
    auto parsed = engine::ReadJsonText(text, problem);
    if (!parsed) {
      // The parser's own explanation may quote the text it last read, which may be a key: give the position only.
      Problem("is not valid JSON (at " + problem.Position() + "); fix it. Its settings are ignored.");
      return;
    }
    json_ = std::move(*parsed);
    // Valid JSON need not be an object: a bare list or number gets past the parser and is turned
    // away here, before the loop below treats its entries as named fields.
    if (!json_.is_object()) {
      Problem("must hold one JSON object of settings; its settings are ignored.");
      json_ = nullptr;
      return;
    }
    static const std::set<std::string> known{kAdKeyField,     kAttributionKeyField, kLoadDelayField,
                                             kShowSecondsField, kLoadsFailField,      kInitFailsField};
    // Unknown names only cause a warning; the known fields beside them are still read.
    for (auto& [name, value] : json_.items()) {
      if (known.count(name)) continue;
      if (ShowableFieldName(name))
        TavrelLogs::LogWarning("services settings: " + file_.string() + ": unknown field \"" + name +
                               "\" is ignored; check its spelling.");
      else
        TavrelLogs::LogWarning("services settings: " + file_.string() +
                               ": a field whose name is not shown (it may be a key put in the name's place) is not a "
                               "known field and is ignored; fields are " + KnownList(known) + ".");
    }
  }

  std::optional<std::string> String(const char* field) const {
    const nlohmann::json* value = Find(field);
    if (!value) return std::nullopt;
    // A field written as null is present but not a string, so it is reported, while a field left
    // out is not.
    if (!value->is_string()) {
      FieldProblem(field, "must be a string");
      return std::nullopt;
    }
    return value->get<std::string>();
  }
  // Writes to out only when the value passes, so the caller puts the default there beforehand.
  // With minimum 0, a value of 0 passes if minimumAllowed is true and is refused if it is false;
  // 0.5 passes either way.
  void Number(const char* field, double minimum, bool minimumAllowed, double& out) const {
    const nlohmann::json* value = Find(field);
    if (!value) return;
    // is_number must come first: get<double> on a string would throw instead of leading to the
    // field message.
    const bool inRange = value->is_number() &&
                         (minimumAllowed ? value->get<double>() >= minimum : value->get<double>() > minimum);
    if (!inRange) {
      FieldProblem(field, std::string("must be a number ") + (minimumAllowed ? "of at least " : "above ") +
                              std::to_string(minimum));
      return;
    }
    out = value->get<double>();
  }
  void Flag(const char* field, bool& out) const {
    const nlohmann::json* value = Find(field);
    if (!value) return;
    // Only JSON true and false count; 0, 1 and "true" are refused and out keeps its value.
    if (!value->is_boolean()) {
      FieldProblem(field, "must be true or false");
      return;
    }
    out = value->get<bool>();
  }

 private:
  // The pointer leads into json_, so it is good only while this object lives. The is_object test
  // covers the null left by a failed read.
  const nlohmann::json* Find(const char* field) const {
    if (!json_.is_object()) return nullptr;
    auto it = json_.find(field);
    return it == json_.end() ? nullptr : &*it;
  }
  void Problem(const std::string& what) const {
    TavrelLogs::LogError("services settings: " + file_.string() + " " + what);
  }
  void FieldProblem(const char* field, const std::string& what) const {
    TavrelLogs::LogError("services settings: " + file_.string() + ": field \"" + field + "\" " + what +
                         "; the field is ignored until it is fixed.");
  }

  std::filesystem::path file_;
  nlohmann::json json_;
};

// Environment first, then the file. Reports where a key came from and whether it looks right,
// never its value.
std::optional<std::string> ReadKey(const SettingsFile& file, const std::filesystem::path& path, const char* field,
                                   const char* variable, const EnvironmentLookup& environment,
                                   bool (*looksRight)(const std::string&), const char* expectedShape) {
  // An empty function object is allowed and means that no variable is set. A variable defined as
  // empty still yields a key, so it hides the one in the file.
  std::optional<std::string> key = environment ? environment(variable) : std::nullopt;
  std::string source = std::string("environment variable ") + variable;
  if (!key) {
    // The file's field is looked at only when the variable is absent, so a wrong kind of value
    // there goes unreported while the variable is set.
    key = file.String(field);
    source = "field \"" + std::string(field) + "\" of " + path.string();
  }
  // An odd shape only draws a warning that names the source; the key is returned unchanged.
  if (key && !looksRight(*key))
    TavrelLogs::LogWarning("services settings: the key in " + source + " is not " + expectedShape +
                           "; the service may refuse it. Check that it was copied whole.");
  return key;
}
}  // namespace

std::optional<std::string> ProcessEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  // Copied into a string because the buffer behind getenv belongs to the environment and may
  // change later.
  return std::string(value);
}

ServiceSettings LoadServiceSettings(const std::filesystem::path& settingsFile, const EnvironmentLookup& environment) {
  const SettingsFile file(settingsFile);
  ServiceSettings settings;
  settings.appLovinSdkKey = ReadKey(file, settingsFile, kAdKeyField, kAdSdkKeyVariable, environment,
                                    LooksLikeAdSdkKey, "86 letters, digits or underscores");
  settings.tenjinApiKey = ReadKey(file, settingsFile, kAttributionKeyField, kAttributionKeyVariable, environment,
                                  LooksLikeAttributionKey, "32 upper-case letters or digits");
  file.Number(kLoadDelayField, 0.0, true, settings.adNetwork.loadDelaySeconds);
  // Number writes a double but showSeconds is a float, hence the local. It starts from the
  // default, so a missing or refused field converts back to that same default.
  double showSeconds = settings.adNetwork.showSeconds;
  file.Number(kShowSecondsField, 0.0, false, showSeconds);
  settings.adNetwork.showSeconds = static_cast<float>(showSeconds);
  file.Flag(kLoadsFailField, settings.adNetwork.failLoads);
  file.Flag(kInitFailsField, settings.analytics.failInitialisation);
  return settings;
}

}  // namespace Tavrel
