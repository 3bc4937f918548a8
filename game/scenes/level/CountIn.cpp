/*
 * Turns one CountInData into an overlay of numbers and a clip of beeps. BuildCountInDisplay lays
 * one text per number over the same band and gives each its own one-state animator, whose alpha
 * curve alone decides when that number is seen. MakeCountInClip mixes the beeps into one buffer.
 * The two share no clock: the numbers split `seconds` evenly, while each beep starts at its own
 * `at`.
 */
#include "game/scenes/level/CountIn.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/render/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace level_scene {

namespace {
constexpr float kFadeSeconds = 0.005f;
constexpr int kCountInSortingOrder = 50;  // over the HUD

// Shows number `index` of `count` only inside its share of the state, popping from a larger size.
std::shared_ptr<engine::AnimatorController> NumberAnimation(int index, int count, float seconds) {
  // Key times are fractions of the state, not seconds: of 3 numbers, index 1 has alpha 0 until
  // 0.332, 1 from 0.333 to 0.666 and 0 again at 0.667.
  const float from = static_cast<float>(index) / static_cast<float>(count);
  const float to = static_cast<float>(index + 1) / static_cast<float>(count);
  const float edge = 0.001f;
  engine::AnimatorState state;
  state.name = "Count";
  // ParseTuning lets a delay of 0 through, so the length falls back to a tiny one above 0.
  state.length = seconds > 0 ? seconds : 0.001f;
  engine::AnimCurve alpha{engine::AnimProperty::Alpha, {}};
  // The first number starts at 0, where a hidden key just before it would land at -0.001.
  if (from > 0) alpha.keys.push_back({0, {0, 0, 0}});
  if (from > 0) alpha.keys.push_back({from - edge, {0, 0, 0}});
  alpha.keys.push_back({from, {1, 1, 1}});
  alpha.keys.push_back({to - edge, {1, 1, 1}});
  alpha.keys.push_back({to, {0, 0, 0}});
  engine::AnimCurve scale{engine::AnimProperty::Scale, {{from, {1.4f, 1.4f, 1.4f}}, {to, {1, 1, 1}}}};
  state.curves = {alpha, scale};
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->states.push_back(state);
  controller->defaultStates = {"Count"};
  return controller;
}
}  // namespace

engine::GameObject& BuildCountInDisplay(engine::World& world, engine::Transform& parent, const CountInData& data,
                                        float seconds) {
  engine::GameObject& counter = world.CreateObject("Counter", &parent);
  auto& canvas = counter.AddComponent<engine::ui::Canvas>();
  canvas.sortingOrder = kCountInSortingOrder;
  counter.AddComponent<engine::ui::RectTransform>().Stretch();
  const int count = static_cast<int>(data.numbers.size());
  for (int i = 0; i < count; ++i) {
    engine::GameObject& number = world.CreateObject("Count " + data.numbers[static_cast<size_t>(i)], &counter.transform());
    auto& rect = number.AddComponent<engine::ui::RectTransform>();
    rect.Stretch();
    // A band of the screen's width around the designer's height, so the digit leaves the ring clear.
    rect.anchorMin = {0, data.centre};
    rect.anchorMax = {1, data.centre};
    // Both anchors share one y, so this alone sets the height: font size 200 gives a band of 280.
    rect.sizeDelta = {0, data.fontSize * 1.4f};
    auto& text = number.AddComponent<engine::ui::Text>();
    text.text = data.numbers[static_cast<size_t>(i)];
    text.fontSize = data.fontSize;
    text.color = data.color;
    text.bold = true;
    number.AddComponent<engine::Animator>().SetController(NumberAnimation(i, count, seconds));
  }
  counter.SetActive(false);
  return counter;
}

engine::ClipHandle MakeCountInClip(const CountInData& data) {
  const float rate = static_cast<float>(data.sampleRate);
  float end = 0;
  for (const auto& beep : data.beeps) end = std::max(end, beep.at + beep.seconds);
  // The beep that ends last sets the size, plus one sample: an end of 0.5 s at 22050 gives 11026.
  std::vector<float> samples(static_cast<size_t>(std::ceil(end * rate)) + 1, 0.0f);
  for (const auto& beep : data.beeps) {
    const size_t first = static_cast<size_t>(beep.at * rate);
    const size_t length = static_cast<size_t>(beep.seconds * rate);
    for (size_t n = 0; n < length && first + n < samples.size(); ++n) {
      const float t = static_cast<float>(n) / rate;
      // The smallest term wins: the rise, full level or the fall. A beep under 10 ms never gets to
      // full level; one of 8 ms peaks at 0.8.
      const float fade = std::min({1.0f, t / kFadeSeconds, (beep.seconds - t) / kFadeSeconds});
      samples[first + n] += data.volume * fade * std::sin(2 * engine::kPi * beep.hz * t);
    }
  }
  return std::make_shared<engine::AudioClip>("count-in", 1, data.sampleRate, std::move(samples));
}

}  // namespace level_scene
