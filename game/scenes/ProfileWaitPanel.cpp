/*
 * Builds a panel over the whole screen with two buttons, and runs the wait that one of them
 * starts. A press on WAIT only sets a flag; Update then calls the ProfileHold service's tryTake at
 * intervals, and a success marks the hold as taken and asks the world to quit. The other button
 * ends any wait and hides the panel. The component sits on the root while the panel it hides is a
 * child, so hiding the panel does not remove the component's own object from play.
 */
#include "game/scenes/ProfileWaitPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progress/ProfileHold.h"

namespace Orvane::Velmora {

namespace {

constexpr int kPanelSortingOrder = 950;  // over every screen of the game and the sound-device notice

// Position is the offset from the parent's centre, since the anchor is the middle of the parent.
engine::GameObject& Label(engine::World& world, engine::Transform& parent, const char* name, const std::string& text,
                          float fontSize, engine::Vec2 position, engine::Vec2 size) {
  engine::GameObject& label = world.CreateObject(name, &parent);
  label.AddComponent<engine::ui::RectTransform>().PlaceAt({0.5f, 0.5f}, position, size);
  auto& t = label.AddComponent<engine::ui::Text>();
  t.text = text;
  t.fontSize = fontSize;
  // Labels also lie on top of buttons, and a text that took the touch would keep it from the
  // button beneath.
  t.raycastTarget = false;
  return label;
}

// The label has the same 380 by 96 area as the button, so its text is laid out over the whole
// face.
engine::GameObject& PanelButton(engine::World& world, engine::Transform& parent, const char* name, const char* text,
                                engine::Vec2 position, engine::Color color) {
  engine::GameObject& button = world.CreateObject(name, &parent);
  button.AddComponent<engine::ui::RectTransform>().PlaceAt({0.5f, 0.5f}, position, {380, 96});
  auto& image = button.AddComponent<engine::ui::Image>();
  image.sprite = "shape:rounded";
  image.color = color;
  button.AddComponent<engine::ui::Button>();
  engine::GameObject& label = Label(world, button.transform(), "Label", text, 28, {0, 0}, {380, 96});
  label.RequireComponent<engine::ui::Text>().bold = true;
  return button;
}

}  // namespace

void ProfileWaitPanel::Update() {
  if (!waiting_) return;
  // Unscaled time keeps the tries going even when game time is slowed or stopped.
  const double now = GetWorld().time().unscaledTime;
  if (now < nextTry_) return;
  // The next try is counted from now and not from the missed moment, so a long frame costs one try
  // and no burst. After a try at 10.0 the next is due at 10.25; if the next frame comes at 11.0
  // there is one try, and the following one is due at 11.25.
  nextTry_ = now + kTrySeconds;
  auto* hold = GetWorld().FindService<ProfileHold>();
  // A missing service or an unset tryTake counts as a failed try, and the waiting goes on.
  if (!hold || !hold->tryTake || !hold->tryTake()) return;
  // Set before the quit is requested, so code that reads it on the way out finds it true.
  hold->taken = true;
  GetWorld().RequestQuit();
}

// Zeroing nextTry_ makes the first try happen on the next Update. The WAIT button goes away while
// the other one stays, so the player can still give up waiting.
void ProfileWaitPanel::OnWaitPress() {
  waiting_ = true;
  nextTry_ = 0;
  if (auto* text = message.Get()) text->text = kWaiting;
  if (auto* button = waitButton.Get()) button->SetActive(false);
}

void ProfileWaitPanel::OnPlayWithoutSavingPress() {
  // Update does not look at whether the panel is shown; with the flag left set, a later successful
  // try would quit the game in the middle of play.
  waiting_ = false;
  if (auto* p = panel.Get()) p->SetActive(false);
}

// Each Ref member has to be listed here, and a new one added to the class needs its own line.
void ProfileWaitPanel::RemapRefs(const engine::RefRemap& map) {
  panel.Remap(map);
  message.Remap(map);
  waitButton.Remap(map);
}

// The root carries the canvas and the component; everything visible hangs under the backdrop,
// which is the one object that has to be switched off to close the panel.
engine::GameObject& BuildProfileWaitPanel(engine::World& world) {
  engine::GameObject& root = world.CreateObject("ProfileWaitPanel");
  world.DontDestroyOnLoad(root);
  root.AddComponent<engine::ui::Canvas>().sortingOrder = kPanelSortingOrder;
  root.AddComponent<engine::ui::RectTransform>().Stretch();

  // The backdrop takes every touch: nothing under it is played or bought meanwhile.
  engine::GameObject& backdrop = world.CreateObject("Panel", &root.transform());
  backdrop.AddComponent<engine::ui::RectTransform>().Stretch();
  auto& shade = backdrop.AddComponent<engine::ui::Image>();
  shade.sprite = "shape:square";
  shade.color = {0, 0, 0, 0.75f};
  engine::GameObject& box = world.CreateObject("Box", &backdrop.transform());
  box.AddComponent<engine::ui::RectTransform>().PlaceAt({0.5f, 0.5f}, {0, 0}, {900, 460});
  auto& boxImage = box.AddComponent<engine::ui::Image>();
  boxImage.sprite = "shape:rounded";
  boxImage.color = {0.18f, 0.15f, 0.32f, 1};

  Label(world, box.transform(), "Title", ProfileWaitPanel::kTitle, 40, {0, 150}, {860, 70})
      .RequireComponent<engine::ui::Text>()
      .bold = true;
  engine::GameObject& message = Label(world, box.transform(), "Message", ProfileWaitPanel::kAsk, 28, {0, 50}, {840, 110});
  // The line with the profile's file is left out when there is no hold or its file name is empty.
  const auto* hold = world.FindService<ProfileHold>();
  if (hold && !hold->preferencesFile.empty())
    Label(world, box.transform(), "Profile", hold->preferencesFile, 20, {0, -25}, {840, 40})
        .RequireComponent<engine::ui::Text>()
        .color = {0.75f, 0.75f, 0.85f, 1};
  // Centres at -200 and 200 with a width of 380 put the buttons at -390 to -10 and 10 to 390: a
  // gap of 20 between them, inside the box's 450 to each side.
  engine::GameObject& wait = PanelButton(world, box.transform(), "Wait", "WAIT", {-200, -140}, {0.3f, 0.6f, 0.95f, 1});
  engine::GameObject& play =
      PanelButton(world, box.transform(), "PlayWithoutSaving", "PLAY WITHOUT SAVING", {200, -140}, {0.55f, 0.5f, 0.65f, 1});

  auto& component = root.AddComponent<ProfileWaitPanel>();
  component.panel = backdrop;
  component.message = message.RequireComponent<engine::ui::Text>();
  component.waitButton = wait;
  wait.RequireComponent<engine::ui::Button>().onClick.AddPersistentListener(component, &ProfileWaitPanel::OnWaitPress);
  play.RequireComponent<engine::ui::Button>().onClick.AddPersistentListener(component,
                                                                           &ProfileWaitPanel::OnPlayWithoutSavingPress);
  return root;
}

}  // namespace Orvane::Velmora
