/*
 * Turns parsed JSON into an AnimatorController, checking values before storing them.
 * ParseAnimatorController descends from states to curves to keys, extending a field path on the
 * way so that the helpers can hand it to Fail when something is wrong. Fail throws, so the first
 * problem ends the whole parse and the partly built controller is released: a caller gets a
 * complete controller or an exception. Default states are read last because they are checked
 * against the states already stored.
 */
#include "engine/render/AnimatorData.h"

#include <stdexcept>
#include <string>

namespace engine {

namespace {

// Being noreturn lets callers use an iterator straight after its check, and lets ParseProperty end
// in this call without returning a value.
[[noreturn]] void Fail(std::string_view file, const std::string& field, const std::string& problem) {
  throw std::runtime_error(std::string(file) + ": " + field + ": " + problem);
}

// Whole numbers pass as well as fractions, but a quoted number such as "1" fails.
float NumberAt(const nlohmann::json& v, std::string_view file, const std::string& field) {
  if (!v.is_number()) Fail(file, field, "expected a number, found " + v.dump());
  return v.get<float>();
}

AnimProperty ParseProperty(const nlohmann::json& v, std::string_view file, const std::string& field) {
  struct Entry {
    const char* name;
    AnimProperty property;
  };
  static constexpr Entry kNames[] = {{"scale", AnimProperty::Scale},
                                     {"position", AnimProperty::Position},
                                     {"rotation", AnimProperty::Rotation},
                                     {"alpha", AnimProperty::Alpha},
                                     {"tint", AnimProperty::Tint}};
  // A value that is not a string skips the loop and ends in the same error as an unknown name.
  // Matching is case sensitive, so "Scale" is refused.
  if (v.is_string())
    for (const Entry& e : kNames)
      if (v.get<std::string>() == e.name) return e.property;
  Fail(file, field, "unknown property " + v.dump() + " (expected scale, position, rotation, alpha or tint)");
}

AnimKey ParseKey(const nlohmann::json& v, std::string_view file, const std::string& field) {
  // The size test comes before any indexing below. An array of three such as [0.5, 1, 2] fails,
  // because two values fit neither form.
  if (!v.is_array() || (v.size() != 2 && v.size() != 4))
    Fail(file, field, "a key is [time, value] or [time, x, y, z], found " + v.dump());
  AnimKey key;
  key.time = NumberAt(v[0], file, field + "[0]");
  // The single value goes into all three components, so one-number curves such as alpha find
  // theirs in x: [1, 0] gives time 1 and value (0, 0, 0).
  if (v.size() == 2) {
    const float s = NumberAt(v[1], file, field + "[1]");
    key.value = {s, s, s};
  } else {
    key.value = {NumberAt(v[1], file, field + "[1]"), NumberAt(v[2], file, field + "[2]"),
                 NumberAt(v[3], file, field + "[3]")};
  }
  return key;
}

}  // namespace

std::shared_ptr<AnimatorController> ParseAnimatorController(const nlohmann::json& data, std::string_view file) {
  if (!data.is_object()) Fail(file, "(top level)", "expected an object with \"states\"");
  auto controller = std::make_shared<AnimatorController>();
  const auto states = data.find("states");
  if (states == data.end() || !states->is_array()) Fail(file, "states", "missing, or not a list of states");
  for (size_t i = 0; i < states->size(); ++i) {
    const nlohmann::json& s = (*states)[i];
    const std::string at = "states[" + std::to_string(i) + "]";
    if (!s.is_object()) Fail(file, at, "expected an object");
    AnimatorState state;
    const auto name = s.find("name");
    // The order matters: the type is tested before get, which would throw the library's own error,
    // without the file and field, on a value that is not a string.
    if (name == s.end() || !name->is_string() || name->get<std::string>().empty())
      Fail(file, at + ".name", "missing or empty");
    state.name = name->get<std::string>();
    if (auto layer = s.find("layer"); layer != s.end()) {
      // The integer test comes first because get<int> would quietly cut 1.5 down to 1.
      if (!layer->is_number_integer() || layer->get<int>() < 0) Fail(file, at + ".layer", "expected a whole number from 0");
      state.layer = layer->get<int>();
    }
    const auto length = s.find("length");
    if (length == s.end()) Fail(file, at + ".length", "missing (seconds for the whole state)");
    state.length = NumberAt(*length, file, at + ".length");
    // Zero is accepted, so code that divides by a state's length must allow for it.
    if (state.length < 0) Fail(file, at + ".length", "must not be negative");
    if (auto loop = s.find("loop"); loop != s.end()) {
      if (!loop->is_boolean()) Fail(file, at + ".loop", "expected true or false");
      state.loop = loop->get<bool>();
    }
    // This runs before the state is added, so it cannot match itself. Names need to be unique only
    // within a layer: "Idle" on layers 0 and 1 is accepted.
    if (controller->FindState(state.name, state.layer) >= 0)
      Fail(file, at + ".name", "state \"" + state.name + "\" appears twice on layer " + std::to_string(state.layer));
    if (auto curves = s.find("curves"); curves != s.end()) {
      if (!curves->is_array()) Fail(file, at + ".curves", "expected a list");
      for (size_t c = 0; c < curves->size(); ++c) {
        const nlohmann::json& cv = (*curves)[c];
        const std::string cat = at + ".curves[" + std::to_string(c) + "]";
        if (!cv.is_object()) Fail(file, cat, "expected an object");
        AnimCurve curve;
        const auto property = cv.find("property");
        if (property == cv.end()) Fail(file, cat + ".property", "missing");
        curve.property = ParseProperty(*property, file, cat + ".property");
        const auto keys = cv.find("keys");
        if (keys == cv.end() || !keys->is_array() || keys->empty()) Fail(file, cat + ".keys", "missing or empty");
        for (size_t k = 0; k < keys->size(); ++k) {
          const std::string kat = cat + ".keys[" + std::to_string(k) + "]";
          AnimKey key = ParseKey((*keys)[k], file, kat);
          // Equal times pass, so [0.5, 0] followed by [0.5, 1] is accepted as a jump. The first
          // key has nothing to be compared with.
          if (!curve.keys.empty() && key.time < curve.keys.back().time)
            Fail(file, kat, "times must not decrease (" + std::to_string(key.time) + " after " +
                                std::to_string(curve.keys.back().time) + ")");
          curve.keys.push_back(key);
        }
        state.curves.push_back(std::move(curve));
      }
    }
    controller->states.push_back(std::move(state));
  }
  // The position in this list is the layer number. With ["", "Idle"], layer 0 has no default and
  // "Idle" must exist on layer 1.
  if (auto defaults = data.find("defaultStates"); defaults != data.end()) {
    if (!defaults->is_array()) Fail(file, "defaultStates", "expected a list of state names, one per layer");
    for (size_t layer = 0; layer < defaults->size(); ++layer) {
      const nlohmann::json& d = (*defaults)[layer];
      const std::string at = "defaultStates[" + std::to_string(layer) + "]";
      if (!d.is_string()) Fail(file, at, "expected a state name (\"\" for none)");
      const std::string name = d.get<std::string>();
      if (!name.empty() && controller->FindState(name, static_cast<int>(layer)) < 0)
        Fail(file, at, "no state \"" + name + "\" on layer " + std::to_string(layer));
      // Empty names are stored too; skipping them would shift later entries onto the wrong layer.
      controller->defaultStates.push_back(name);
    }
  }
  return controller;
}

}  // namespace engine
