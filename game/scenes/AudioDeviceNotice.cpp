/*
 * Builds a banner that outlives scene changes and shows or hides it to match the sound device's
 * state. The builder makes a root with a panel and a text below it; the component on the root then
 * polls the status service in each Update and switches the panel.
 */
#include "game/scenes/AudioDeviceNotice.h"

#include "engine/audio/AudioDeviceStatus.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
constexpr int kNoticeSortingOrder = 900;  // over every screen of the game
}  // namespace

void AudioDeviceNotice::Update() {
  if (!panel) return;
  const auto* status = GetWorld().FindService<engine::AudioDeviceStatus>();
  // Without a status service the device counts as present, so the notice stays hidden.
  const bool missing = status && status->Missing();
  // SetActive is called only when the state changes, not in every frame.
  if (panel->ActiveSelf() != missing) panel->SetActive(missing);
}

engine::GameObject& BuildAudioDeviceNotice(engine::World& world) {
  engine::GameObject& root = world.CreateObject("AudioDeviceNotice");
  world.DontDestroyOnLoad(root);
  auto& canvas = root.AddComponent<engine::ui::Canvas>();
  canvas.sortingOrder = kNoticeSortingOrder;
  root.AddComponent<engine::ui::RectTransform>().Stretch();

  engine::GameObject& panel = world.CreateObject("Panel", &root.transform());
  panel.AddComponent<engine::ui::RectTransform>().PlaceAt({0.5f, 1.0f}, {0, -160}, {1000, 72});
  auto& backdrop = panel.AddComponent<engine::ui::Image>();
  backdrop.sprite = "shape:rounded";
  backdrop.color = {0, 0, 0, 0.7f};
  backdrop.raycastTarget = false;  // a notice, not a button: touches go on to the game
  engine::GameObject& label = world.CreateObject("Text", &panel.transform());
  label.AddComponent<engine::ui::RectTransform>().Stretch();
  auto& text = label.AddComponent<engine::ui::Text>();
  text.text = AudioDeviceNotice::kText;
  text.fontSize = 30;
  text.color = {1, 0.85f, 0.4f, 1};
  panel.SetActive(false);

  // The component sits on the root rather than on the panel, so hiding the panel does not switch
  // off the object whose Update must show it again.
  root.AddComponent<AudioDeviceNotice>().panel = &panel;
  return root;
}
