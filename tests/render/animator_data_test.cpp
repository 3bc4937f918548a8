/*
 * Feeds JSON text to the animator controller parser and checks both outcomes: a controller whose
 * states, layers and curves can be queried, or an exception whose message leads to the faulty
 * field.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/render/AnimatorData.h"

using nlohmann::json;

TEST(AnimatorData, ReadsStatesCurvesAndDefaults) {
  const json data = json::parse(R"({
    "defaultStates": ["Idle"],
    "states": [
      {"name": "Idle", "length": 1, "loop": true},
      {"name": "Star_IN", "length": 0.4, "curves": [
        {"property": "scale", "keys": [[0, 0], [0.7, 1.2], [1, 1]]},
        {"property": "position", "keys": [[0, 0, 10, 0], [1, 0, 0, 0]]}]},
      {"name": "CameraShake", "layer": 1, "length": 0.2}
    ]})");
  // A key is a time followed by its values: [0.7, 1.2] is one value at 0.7, and [0, 0, 10, 0] is
  // x, y, z at time 0.
  auto c = engine::ParseAnimatorController(data, "assets/anim/star.json");
  ASSERT_EQ(c->states.size(), 3u);
  EXPECT_TRUE(c->states[0].loop);
  EXPECT_EQ(c->FindState("CameraShake", 1), 2);
  // Layers count from 0, so a state on layer 1 makes two.
  EXPECT_EQ(c->LayerCount(), 2);
  const engine::AnimCurve& scale = c->states[1].curves[0];
  EXPECT_FLOAT_EQ(scale.Evaluate(0.7f).y, 1.2f) << "one value scales every axis";
  EXPECT_FLOAT_EQ(c->states[1].curves[1].Evaluate(0).y, 10);
}

TEST(AnimatorData, ErrorsNameTheFileTheFieldAndTheProblem) {
  struct Case {
    const char* text;
    const char* fragment;
  };
  // Each input breaks one rule, and the fragment holds the path to the offending element, with
  // array indexes counted from 0.
  const Case cases[] = {
      {R"({})", "anim.json: states: missing"},
      {R"({"states": [{"length": 1}]})", "states[0].name"},
      {R"({"states": [{"name": "A"}]})", "states[0].length: missing"},
      {R"({"states": [{"name": "A", "length": 1, "curves": [{"property": "alpah", "keys": [[0, 1]]}]}]})",
       "states[0].curves[0].property: unknown property \"alpah\""},
      {R"({"states": [{"name": "A", "length": 1, "curves": [{"property": "alpha", "keys": [[0.5, 1], [0.2, 0]]}]}]})",
       "states[0].curves[0].keys[1]: times must not decrease"},
      {R"({"states": [{"name": "A", "length": 1}, {"name": "A", "length": 2}]})", "appears twice"},
      {R"({"states": [{"name": "A", "length": 1}], "defaultStates": ["B"]})", "defaultStates[0]: no state \"B\""},
  };
  for (const Case& c : cases) {
    // Only std::runtime_error is caught. The JSON library's own exceptions do not derive from it,
    // so one leaking out of the parser would fail the test.
    try {
      engine::ParseAnimatorController(json::parse(c.text), "anim.json");
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
    }
  }
}
