#include "game/scenes/MenuScene.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/storage/JsonFields.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menu/StartMenu.h"
#include "game/progress/Settings.h"
#include "game/progress/TrackScriptableObject.h"
#include "game/services/Ads.h"
#include "game/songs/LoadUserSongs.h"
#include "game/services/TavrelManager.h"

using engine::Color;
using engine::Vec2;
namespace ui = engine::ui;

namespace {

constexpr const char* kMenuFile = "menu/start_menu.json";

Color ColorOf(const engine::JsonFields& f, std::string_view field) {
  const auto c = f.Floats(field, 4);
  return {c[0], c[1], c[2], c[3]};
}

engine::GameObject& Widget(engine::World& world, const char* name, engine::Transform& parent, Vec2 anchor, Vec2 pos,
                           Vec2 size) {
  auto& object = world.CreateObject(name, &parent);
  object.AddComponent<ui::RectTransform>().PlaceAt(anchor, pos, size);
  return object;
}

ui::Text& Label(engine::GameObject& object, std::string text, float size, Color color) {
  auto& label = object.AddComponent<ui::Text>();
  label.text = std::move(text);
  label.fontSize = size;
  label.color = color;
  return label;
}

}  // namespace

void BuildMenuScene(engine::World& world) {
  Tavrel::TavrelManager::AddToScene(world);
  world.CreateObject("Ads").AddComponent<Ads>();
  world.CreateObject("UserSongArrival").AddComponent<Orvane::Velmora::UserSongArrival>();

  auto asset = world.GetResources().Load(kMenuFile);
  if (!asset) throw std::runtime_error(std::string("missing asset ") + kMenuFile + " (looked in every asset folder)");
  const auto json = engine::ParseJson(asset->text, asset->file.string());
  const engine::JsonFields f(json, asset->file.string());

  auto& cameraObject = world.CreateObject("Main Camera");
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.isMain = true;
  camera.clear = engine::CameraClear::SolidColor;
  camera.backgroundColor = ColorOf(f, "background");

  auto& canvasObject = world.CreateObject("Menu Canvas");
  canvasObject.AddComponent<ui::RectTransform>().Stretch();
  canvasObject.AddComponent<ui::Canvas>();
  auto& root = canvasObject.transform();

  auto& menuObject = world.CreateObject("Menu");
  auto& menu = menuObject.AddComponent<StartMenu>();
  menu.haveAd = f.Bool("haveAd");
  menu.colorSetCount = f.Int("colorSetCount");

  const auto title = f.Object("title");
  Label(Widget(world, "Title", root, {0.5f, 1}, {0, f.Float("titleY")}, {1000, 160}), title.String("text"), title.Float("fontSize"),
        ColorOf(title, "color"));
  const Color textColor = ColorOf(f, "textColor");
  const float fontSize = f.Float("fontSize");
  menu.goldText = Label(Widget(world, "Gold", root, {0.5f, 1}, {0, f.Float("goldY")}, {900, 70}), "", fontSize, textColor);

  auto& list = Widget(world, "Songs", root, {0.5f, 1}, {0, f.Float("listTop")}, {f.Float("rowWidth"), 700});
  auto& layout = list.AddComponent<ui::VerticalLayout>();
  layout.spacing = f.Float("rowSpacing");
  const Vec2 rowSize{f.Float("rowWidth"), f.Float("rowHeight")};
  const Color rowColor = ColorOf(f, "rowColor");

  auto button = [&](engine::GameObject& object, Color color) -> ui::Button& {
    auto& image = object.AddComponent<ui::Image>();
    image.sprite = "shape:square";
    image.color = color;
    return object.AddComponent<ui::Button>();
  };

  for (const auto& track : Orvane::Velmora::Settings::Tracks()) {
    auto& row = Widget(world, ("Song " + std::to_string(track->ID)).c_str(), list.transform(), {0.5f, 1}, {}, rowSize);
    const int id = track->ID;
    button(row, rowColor).onClick.AddListener([m = engine::Ref<StartMenu>(menu), id] {
      if (m) m->PressSong(id);
    });
    auto& labelObject = world.CreateObject("Label", &row.transform());
    labelObject.AddComponent<ui::RectTransform>().Stretch();
    menu.rows.push_back({id, Label(labelObject, track->Title, fontSize, textColor)});
  }

  auto& colours = Widget(world, "Colour Set", root, {0.5f, 0}, {0, f.Float("colourSetY")}, {600, 100});
  button(colours, rowColor).onClick.AddListener([m = engine::Ref<StartMenu>(menu)] {
    if (m) m->NextColorSet();
  });
  auto& coloursLabel = world.CreateObject("Label", &colours.transform());
  coloursLabel.AddComponent<ui::RectTransform>().Stretch();
  menu.colorSetText = Label(coloursLabel, "", fontSize, textColor);

  Label(Widget(world, "Hint", root, {0.5f, 0}, {0, f.Float("hintY")}, {1000, 80}), f.String("hint"), fontSize * 0.7f, textColor);

  auto& loadPanel = Widget(world, "Loading", root, {0.5f, 0.5f}, {}, {900, 80});
  auto& bar = loadPanel.AddComponent<ui::Image>();
  bar.color = {1.0f, 0.85f, 0.4f, 1};
  bar.type = ui::ImageType::Filled;
  bar.fillMethod = ui::FillMethod::Horizontal;
  bar.SetFillAmount(0);
  loadPanel.SetActive(false);
  menu.loadPanel = loadPanel;
  menu.loadingBar = bar;
}
