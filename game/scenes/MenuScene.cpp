/*
 * Builds the main menu by making a widget tree from one JSON asset, attaching controllers to it
 * and filling their references from widget paths in the "fields" section. The JSON decides where
 * widgets are, and the code here decides what they do. The tree comes first, then the main menu
 * component, whose parent transforms the colour sets and song list need. The song preview follows,
 * because its audio source is shared with the settings panel and the music fades. Panels are
 * gathered last for the component that handles escape. Song rows, colour sets and ball buttons
 * start from templates built outside the tree.
 */
#include "game/scenes/MenuScene.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/storage/JsonFields.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/menu/BallStyleButton.h"
#include "game/menu/ColorSet.h"
#include "game/menu/CustomizationController.h"
#include "game/menu/DisplayGold.h"
#include "game/menu/FreeCoin.h"
#include "game/menu/MainMenu.h"
#include "game/menu/MainMenuTransitionActions.h"
#include "game/menu/PracticePicker.h"
#include "game/menu/PreviewRotation.h"
#include "game/menu/ScreenFade.h"
#include "game/menu/ScrollViewContent.h"
#include "game/menu/SongFilesWelcome.h"
#include "game/menu/SongListControls.h"
#include "game/menu/ScrollViewSong.h"
#include "game/menu/CalibrationScreen.h"
#include "game/menu/GoldNotice.h"
#include "game/menu/MenuEscape.h"
#include "game/menu/SettingsPanel.h"
#include "game/menu/SongPreview.h"
#include "game/progress/Settings.h"
#include "game/scenes/CalibrationBuilder.h"
#include "game/scenes/LandscapeSection.h"
#include "game/scenes/PracticeBuilder.h"
#include "game/scenes/UiTree.h"
#include "game/services/Ads.h"
#include "game/songs/LoadUserSongs.h"
#include "game/services/TavrelManager.h"

namespace ui = engine::ui;
using engine::GameObject;
using engine::JsonFields;
using namespace Orvane::Velmora;

namespace {

// The same path as kStylesFile in LevelAssetFiles.h, so the two must change together.
constexpr std::string_view kStylesAsset = "level/styles.json";

// Parsed data and file name go into the caller's variables. Both callers keep these as locals for
// as long as they use the returned fields, and a new caller should do the same.
JsonFields LoadJson(engine::World& world, std::string_view path, nlohmann::json& holder, std::string& file) {
  const std::optional<engine::Asset> asset = world.GetResources().Load(path);
  // There is no fallback: an asset that cannot be loaded ends the scene build with an exception
  // naming the file to restore.
  if (!asset)
    throw std::runtime_error("main menu: the asset '" + std::string(path) +
                             "' is in none of the resource folders; restore assets/" + std::string(path));
  // Set before parsing, because the parser and the returned fields are both given this name.
  file = asset->file.string();
  holder = engine::ParseJson(asset->text, file);
  return JsonFields(holder, file);
}

// Looks up in two steps: `field` is a key in the JSON, and the string stored under it is the
// widget's path below `root`. Moving a widget therefore means editing the JSON value, not the key
// used here.
GameObject& At(GameObject& root, const JsonFields& fields, std::string_view field) {
  return ui_tree::FindPath(root, fields.String(field), fields, field);
}

// The result keeps the JSON list's order, so position i belongs to entry i. Tabs, their highlights
// and their buttons are matched by that position. An empty list gives an empty vector.
template <class T>
std::vector<engine::Ref<T>> NeedAll(GameObject& root, const JsonFields& fields, std::string_view field,
                                    std::string_view kind) {
  std::vector<engine::Ref<T>> out;
  const std::vector<std::string> paths = fields.Strings(field);
  for (size_t i = 0; i < paths.size(); ++i) {
    GameObject& object = ui_tree::FindPath(root, paths[i], fields, field);
    // A GameObject is not a component and cannot be fetched with GetComponent, so the object found
    // is itself the result. `kind` is not used on this branch, which is why such callers pass an
    // empty string.
    if constexpr (std::is_same_v<T, GameObject>) {
      out.emplace_back(&object);
    } else {
      auto* component = object.GetComponent<T>();
      // The entry number in the message counts from 0, like the list's own index.
      if (!component) fields.Fail(field, "entry " + std::to_string(i) + " names '" + object.Name() + "', which has no " + std::string(kind));
      out.emplace_back(component);
    }
  }
  return out;
}

// For buttons the menu cannot do without: FindComponent gives a reference, so there is no null
// case here. Optional buttons are fetched with GetComponent and tested by their callers instead.
template <class T, class M>
void OnClick(GameObject& root, const JsonFields& fields, std::string_view field, T& target, M method) {
  ui_tree::FindComponent<ui::Button>(root, fields, field, "button").onClick.AddPersistentListener(target, method);
}

// Four values are requested because four are indexed below, in the order the colour's members are
// declared.
engine::Color StyleColor(const JsonFields& style, std::string_view field) {
  const std::vector<float> c = style.Floats(field, 4);
  return {c[0], c[1], c[2], c[3]};
}

// Makes one song row outside the menu tree and gives it to the song list as its prefab. Paths in
// "songRowFields" start at the row and not at the menu root, since the row has no parent here.
// "Facts" and "Difficulty" may be left out of the JSON, and the row then goes without those
// references.
void BuildSongRowTemplate(engine::World& world, const JsonFields& file, const ui_tree::AnimatorControllers& animators,
                          const JsonFields& sprites, ScrollViewContent& content) {
  GameObject& row = ui_tree::Build(world, file.Object("songRow"), animators, nullptr, true);
  const JsonFields f = file.Object("songRowFields");
  auto& song = row.AddComponent<ScrollViewSong>();
  song.Artwork = ui_tree::FindComponent<ui::Image>(row, f, "Artwork", "image");
  song.Title = ui_tree::FindComponent<ui::Text>(row, f, "Title", "text");
  song.Best = ui_tree::FindComponent<ui::Text>(row, f, "Best", "text");
  if (f.Has("Facts")) song.Facts = ui_tree::FindComponent<ui::Text>(row, f, "Facts", "text");
  song.Stars = NeedAll<ui::Image>(row, f, "Stars", "image");
  song.StarOn = sprites.String("starOn");
  song.StarOff = sprites.String("starOff");
  song.FavoriteOffIcon = At(row, f, "FavoriteOffIcon");
  song.FavoriteOffText = At(row, f, "FavoriteOffText");
  song.FavoriteOnIcon = At(row, f, "FavoriteOnIcon");
  song.Cost = ui_tree::FindComponent<ui::Text>(row, f, "Cost", "text");
  song.ButtonPlay = At(row, f, "ButtonPlay");
  song.ButtonBuy = At(row, f, "ButtonBuy");
  song.ButtonFree = At(row, f, "ButtonFree");
  // The difficulty button, its label and its click handler stand or fall together, so one test
  // covers the three.
  if (f.Has("Difficulty")) {
    GameObject& difficulty = At(row, f, "Difficulty");
    song.DifficultyButton = difficulty;
    // The label is taken from the button's first child. The count is tested first because a button
    // without children has no child 0 to ask for.
    if (difficulty.transform().ChildCount())
      song.DifficultyLabel = difficulty.transform().GetChild(0).Object().GetComponent<ui::Text>();
    OnClick(row, f, "Difficulty", song, &ScrollViewSong::OnDifficultyPress);
  }
  // The row object may itself be a button that selects the song. A row without one still works
  // through its inner buttons.
  if (auto* select = row.GetComponent<ui::Button>()) select->onClick.AddPersistentListener(song, &ScrollViewSong::OnSelectButtonPress);
  OnClick(row, f, "Favorite", song, &ScrollViewSong::OnFavoriteButtonPress);
  OnClick(row, f, "ButtonPlay", song, &ScrollViewSong::OnPlayButtonPress);
  OnClick(row, f, "ButtonBuy", song, &ScrollViewSong::OnBuyButtonPress);
  OnClick(row, f, "ButtonFree", song, &ScrollViewSong::OnFreeButtonPress);
  // Handed over last, so the list receives a row whose references and listeners are already set.
  content.ScrolViewSongPrefab = row;
}

// Makes one colour set per "colorSets" entry under `parent`. Price and ID come from the menu
// asset, but the swatch colours are read from the level's styles, so the ID has to be a position
// in that file's style list.
void BuildColorSets(engine::World& world, const JsonFields& file, const ui_tree::AnimatorControllers& animators,
                    MainMenu& menu, engine::Transform& parent) {
  // Declared here so that the parsed styles outlive the loop below, which still reads colours
  // through styleList.
  nlohmann::json stylesJson;
  std::string stylesFile;
  const std::vector<JsonFields> styleList = LoadJson(world, kStylesAsset, stylesJson, stylesFile).Objects("styles");
  const std::vector<std::string> swatches = file.Strings("colorSetSwatches");
  // Exactly two, because the swatch loop below indexes 0 and 1.
  if (swatches.size() != 2) file.Fail("colorSetSwatches", "needs two paths (the set's first and second colour)");
  GameObject& entryTemplate = ui_tree::Build(world, file.Object("colorSet"), animators, nullptr, true);
  for (const JsonFields& entry : file.Objects("colorSets")) {
    entry.AllowOnly({"ID", "price", "forAd"});
    const int id = entry.Int("ID");
    // IDs count from 0: with 5 styles, 0 to 4 are accepted and 5 fails. A bad ID must not get past
    // this point, because styleList is indexed with it below without another test.
    if (id < 0 || id >= static_cast<int>(styleList.size()))
      entry.Fail("ID", "is " + std::to_string(id) + ", but " + stylesFile + " has " + std::to_string(styleList.size()) +
                           " styles (IDs 0 to " + std::to_string(styleList.size() - 1) + ")");
    GameObject& object = world.Instantiate(entryTemplate, &parent);
    object.SetName("ColorSet" + std::to_string(id));
    // Added to the copy and not to the template, so each set gets its own ID and price.
    auto& set = object.AddComponent<ColorSet>();
    set.manager = menu;
    set.ID = id;
    set.price = entry.Int("price");
    // An entry without "forAd" is an ordinary set with a price; "price" itself has no default.
    set.forAd = entry.Bool("forAd", false);
    const JsonFields& style = styleList[static_cast<size_t>(id)];
    for (size_t i = 0; i < 2; ++i) {
      GameObject& swatch = ui_tree::FindPath(object, swatches[i], file, "colorSetSwatches");
      // Swatch 0 takes the style's first part colour and swatch 1 the second, so the order of the
      // two paths matters.
      swatch.RequireComponent<ui::Image>().color = StyleColor(style, i == 0 ? "firstPartColor" : "secondPartColor");
    }
  }
}

// Prepares the ball button template and the customization page that uses it. `f` holds paths
// inside the button, while `links` holds paths below the menu root; mixing them up would search
// the wrong tree.
void BuildBallGrid(engine::World& world, const JsonFields& file, const ui_tree::AnimatorControllers& animators,
                   GameObject& root, const JsonFields& links) {
  GameObject& button = ui_tree::Build(world, file.Object("ballButton"), animators, nullptr, true);
  const JsonFields f = file.Object("ballButtonFields");
  auto& style = button.AddComponent<BallStyleButton>();
  style.Preview = ui_tree::FindComponent<ui::Image>(button, f, "Preview", "image");
  style.Selection = At(button, f, "Selection");
  style.ButtonBuy = ui_tree::FindComponent<ui::Button>(button, f, "ButtonBuy", "button");
  style.TextCost = ui_tree::FindComponent<ui::Text>(button, f, "TextCost", "text");
  // A press on the button's own area is optional and separate from the buy button, which is
  // required and has its own handler.
  if (auto* click = button.GetComponent<ui::Button>()) click->onClick.AddPersistentListener(style, &BallStyleButton::OnClick);
  // Goes through the reference filled above, so it has to come after the ButtonBuy assignment.
  style.ButtonBuy->onClick.AddPersistentListener(style, &BallStyleButton::OnBuyButtonClick);

  GameObject& page = At(root, links, "customization");
  auto& controller = page.AddComponent<CustomizationController>();
  controller.BallButtonPrefab = button;
  controller.BallButtonParent = ui_tree::FindComponent<ui::RectTransform>(root, links, "ballParent", "rectangle");
  // The grid is expected on the same object that serves as the buttons' parent. GetComponent gives
  // null if that object has no grid layout, and this line does not report it.
  controller.Grid = At(root, links, "ballParent").GetComponent<ui::GridLayout>();
  controller.Viewport = ui_tree::FindComponent<ui::RectTransform>(root, links, "ballViewport", "rectangle");
  auto& scaler = page.AddComponent<LayoutContentScaler>();
  // The same viewport object as the controller's, here as a plain transform.
  scaler.Viewport = At(root, links, "ballViewport").transform();
}

// Sets up the song preview panel and returns it for further wiring. The caller still has to set
// its link to the song list and to wire the favourite button, whose handler belongs to the list.
SongPreview& BuildPreview(GameObject& root, const JsonFields& links, const JsonFields& sprites, float rotationSpeed) {
  GameObject& panel = At(root, links, "preview");
  auto& preview = panel.AddComponent<SongPreview>();
  // The menu has this one source for its music: the caller also gives it to the settings panel and
  // to the fade actions, so all three act on the same sound.
  auto& audio = panel.AddComponent<engine::AudioSource>();
  audio.loop = true;
  preview.Audio = audio;
  preview.Artwork = ui_tree::FindComponent<ui::Image>(root, links, "previewArtwork", "image");
  preview.Title = ui_tree::FindComponent<ui::Text>(root, links, "previewTitle", "text");
  preview.Best = ui_tree::FindComponent<ui::Text>(root, links, "previewBest", "text");
  preview.Stars = NeedAll<ui::Image>(root, links, "previewStars", "image");
  preview.StarOn = sprites.String("starOn");
  preview.StarOff = sprites.String("starOff");
  preview.PlayPauseImage = ui_tree::FindComponent<ui::Image>(root, links, "previewPlayPauseImage", "image");
  preview.PlaySprite = sprites.String("play");
  preview.PauseSprite = sprites.String("pause");
  preview.FavoriteImage = ui_tree::FindComponent<ui::Image>(root, links, "previewFavoriteImage", "image");
  preview.FavoriteSprite = sprites.String("favourite");
  preview.UnfavoriteSprite = sprites.String("unfavourite");
  preview.ButtonPlay = At(root, links, "previewPlay");
  preview.ButtonBuy = At(root, links, "previewBuy");
  preview.ButtonFree = At(root, links, "previewFree");
  preview.Cost = ui_tree::FindComponent<ui::Text>(root, links, "previewCost", "text");
  GameObject& spinner = At(root, links, "previewSpinner");
  auto& rotation = spinner.AddComponent<PreviewRotation>();
  // The artwork is what gets turned, although the component sits on the spinner object. Artwork
  // must already be set, because it is dereferenced here.
  rotation.Preview = preview.Artwork->Object().transform();
  rotation.RotationSpeed = rotationSpeed;
  preview.PreviewRotation = rotation;
  OnClick(root, links, "previewPlayPause", preview, &SongPreview::OnPlayPausePress);
  OnClick(root, links, "previewPlay", preview, &SongPreview::OnButtonPlayPress);
  OnClick(root, links, "previewBuy", preview, &SongPreview::OnButtonBuyPress);
  OnClick(root, links, "previewFree", preview, &SongPreview::OnButtonFreePress);
  return preview;
}

// Fills the panel from the menu tree and wires its buttons. The music source, the fades and the
// calibration listener are added later by BuildMenuScene, because those objects do not exist yet.
SettingsPanel& BuildSettings(GameObject& root, const JsonFields& links) {
  auto& settings = root.AddComponent<SettingsPanel>();
  settings.Panel = At(root, links, "settingsPanel");
  settings.VolumeFill = ui_tree::FindComponent<ui::Image>(root, links, "volumeFill", "image");
  settings.VolumeText = ui_tree::FindComponent<ui::Text>(root, links, "volumeText", "text");
  settings.CalibrationNote = ui_tree::FindComponent<ui::Text>(root, links, "calibrationNote", "text");
  OnClick(root, links, "settingsButton", settings, &SettingsPanel::Open);
  OnClick(root, links, "closeSettings", settings, &SettingsPanel::Close);
  OnClick(root, links, "volumeUp", settings, &SettingsPanel::VolumeUp);
  OnClick(root, links, "volumeDown", settings, &SettingsPanel::VolumeDown);
  OnClick(root, links, "calibration", settings, &SettingsPanel::OpenCalibration);
  // The sound rows: each a value and its - and + buttons.
  struct SoundRow {
    const char* name;
    // Pointers to members let one loop serve every row; a new row needs one more line in the table
    // and three matching keys in the JSON.
    engine::Ref<ui::Text> SettingsPanel::*value;
    void (SettingsPanel::*down)();
    void (SettingsPanel::*up)();
  };
  for (const SoundRow& row : {
           SoundRow{"music", &SettingsPanel::MusicText, &SettingsPanel::MusicDown, &SettingsPanel::MusicUp},
           SoundRow{"effects", &SettingsPanel::EffectsText, &SettingsPanel::EffectsDown, &SettingsPanel::EffectsUp},
           SoundRow{"audioOffset", &SettingsPanel::AudioOffsetText, &SettingsPanel::AudioOffsetDown,
                    &SettingsPanel::AudioOffsetUp},
           SoundRow{"visualOffset", &SettingsPanel::VisualOffsetText, &SettingsPanel::VisualOffsetDown,
                    &SettingsPanel::VisualOffsetUp},
       }) {
    // The row's name is the stem of its JSON keys: "music" leads to "musicText", "musicDown" and
    // "musicUp". Renaming a row here therefore breaks the lookup unless the JSON follows.
    const std::string name = row.name;
    settings.*row.value = ui_tree::FindComponent<ui::Text>(root, links, name + "Text", "text");
    OnClick(root, links, name + "Down", settings, row.down);
    OnClick(root, links, name + "Up", settings, row.up);
  }
  return settings;
}

}  // namespace

// The search field's designer text is its prompt; the sort label's names the sort with "{sort}".
void BuildSongListControls(GameObject& root, const JsonFields& links, ScrollViewContent& content) {
  auto& controls = At(root, links, "songListControls").AddComponent<SongListControls>();
  controls.Content = content;
  // Null if the viewport object has no scroll view, as GetComponent does not fail on its own.
  controls.List = At(root, links, "songViewport").GetComponent<ui::ScrollView>();
  auto& search = ui_tree::FindComponent<ui::Text>(root, links, "songSearchText", "text");
  controls.SearchText = search;
  // Must be read while the widget still holds the designer's text, before the controls write
  // anything else into it.
  controls.SearchPrompt = search.text;
  controls.SortLabel = ui_tree::FindComponent<ui::Text>(root, links, "songSortLabel", "text");
  OnClick(root, links, "songSearch", controls, &SongListControls::OnSearchPress);
  OnClick(root, links, "songSort", controls, &SongListControls::OnSortPress);
  OnClick(root, links, "songRandom", controls, &SongListControls::OnRandomPress);
}

// The flag has no default, so the menu asset has to state it.
bool ReadHaveAd(const JsonFields& menuFile) { return menuFile.Bool("haveAd"); }

void BuildMenuScene(engine::World& world) {
  Tavrel::TavrelManager::AddToScene(world);
  world.CreateObject("Ads").AddComponent<Ads>();
  world.CreateObject("UserSongArrival").AddComponent<Orvane::Velmora::UserSongArrival>();

  // These two back `file` and the sections taken from it, so they live until the end of the
  // function.
  nlohmann::json json;
  std::string fileName;
  const JsonFields file = LoadJson(world, kMenuAsset, json, fileName);
  // The full list of top-level keys. A new section has to be added here as well as read below; the
  // check also catches a misspelt optional key such as "landscape", which would otherwise just
  // seem absent.
  file.AllowOnly({"haveAd", "DEVELOPER_MODE", "needHoldTime", "rotationSpeed", "transitionSeconds", "sprites",
                  "colorSets", "animators", "landscape", "fields", "songRowFields", "ballButtonFields", "colorSetSwatches", "menu",
                  "songRow", "colorSet", "ballButton"});
  // Without the section the builders get an empty set of controllers, so the later calls need no
  // special case.
  const ui_tree::AnimatorControllers animators =
      file.Has("animators") ? ui_tree::ReadAnimatorControllers(file.Object("animators")) : ui_tree::AnimatorControllers{};
  const JsonFields sprites = file.Object("sprites");
  const JsonFields links = file.Object("fields");

  auto& camera = world.CreateObject("Main Camera").AddComponent<engine::Camera>();
  camera.isMain = true;
  camera.clear = engine::CameraClear::SolidColor;
  camera.backgroundColor = {0.05f, 0.04f, 0.1f, 1};

  // Every path in "fields" is resolved below this root, so the tree has to exist before the
  // components are wired.
  GameObject& root = ui_tree::Build(world, file.Object("menu"), animators, nullptr, false);
  // A screen wider than tall (a desktop window) takes the designer's landscape placements.
  if (file.Has("landscape")) AddLandscapePlacements(root, file.Object("landscape"));

  auto& menu = root.AddComponent<MainMenu>();
  menu.haveAd = ReadHaveAd(file);
  menu.DEVELOPER_MODE = file.Bool("DEVELOPER_MODE");
  menu.needHoldTime = file.Float("needHoldTime");
  menu.transitionSeconds = file.Float("transitionSeconds");
  menu.splashScreen = At(root, links, "splashScreen");
  // The order of the tests matters: the first child is asked for only once the count is known not
  // to be zero.
  if (!menu.splashScreen->transform().ChildCount() ||
      !menu.splashScreen->transform().GetChild(0).Object().GetComponent<ui::Image>())
    links.Fail("splashScreen", "names an object whose first child has no image (it catches touches while the splash shows)");
  // Needed by BuildColorSets below, which dereferences it. The tracks parent on the next line is
  // likewise passed on to the song list.
  menu.colorSetsParent = At(root, links, "colorSetsParent").transform();
  menu.tracksParent = At(root, links, "tracksParent").transform();
  menu.devConsole = At(root, links, "devConsole");
  menu.closeDevConsole = ui_tree::FindComponent<ui::Button>(root, links, "closeDevConsole", "button");
  menu.unlockAllTracks = ui_tree::FindComponent<ui::Button>(root, links, "unlockAllTracks", "button");
  menu.unlockAllStyles = ui_tree::FindComponent<ui::Button>(root, links, "unlockAllStyles", "button");
  menu.immortaity = ui_tree::FindComponent<ui::Toggle>(root, links, "immortaity", "toggle");
  menu.alwaysPerfect = ui_tree::FindComponent<ui::Toggle>(root, links, "alwaysPerfect", "toggle");
  menu.loadPanel = At(root, links, "loadPanel");
  menu.loadingBar = ui_tree::FindComponent<ui::Image>(root, links, "loadingBar", "image");
  menu.percent = ui_tree::FindComponent<ui::Text>(root, links, "percent", "text");

  BuildColorSets(world, file, animators, menu, *menu.colorSetsParent);

  auto& content = root.AddComponent<ScrollViewContent>();
  content.ContentParent = menu.tracksParent;
  content.FavoriteParent = At(root, links, "favouritesParent").transform();
  content.Viewport = ui_tree::FindComponent<ui::RectTransform>(root, links, "songViewport", "rectangle");
  // Pages and highlights are plain objects, so the kind is left empty.
  content.TabsObjects = NeedAll<GameObject>(root, links, "tabs", "");
  content.TabsHighlight = NeedAll<GameObject>(root, links, "tabHighlights", "");
  // Spare highlights are accepted, too few are not: 3 pages with 2 highlights fail, 3 with 4 pass.
  if (content.TabsHighlight.size() < content.TabsObjects.size())
    links.Fail("tabHighlights", "needs one highlight per page of 'tabs'");
  content.songs = Settings::Tracks();
  // A button's place in this list is the tab number it sends, so the first sends 0. The order must
  // match that of "tabs".
  const auto tabButtons = NeedAll<ui::Button>(root, links, "tabButtons", "button");
  for (size_t i = 0; i < tabButtons.size(); ++i)
    tabButtons[i]->onClick.AddPersistentListener(
        content, [tab = static_cast<int>(i)](ScrollViewContent& c) { c.OnTabButtonPress(tab); });
  BuildSongRowTemplate(world, file, animators, sprites, content);
  BuildSongListControls(root, links, content);

  SongPreview& preview = BuildPreview(root, links, sprites, file.Float("rotationSpeed"));
  // The list and the preview refer to each other, so the links can be set only after both exist.
  preview.scrollViewContent = content;
  content.Preview = preview;
  // The press goes to the song list and not to the preview, which is why it is wired here and not
  // in BuildPreview.
  OnClick(root, links, "previewFavorite", content, &ScrollViewContent::OnPreviewFavoritePress);

  BuildBallGrid(world, file, animators, root, links);

  // One key serves twice: the object it names gets the component and must also carry the text that
  // shows the amount.
  At(root, links, "gold").AddComponent<DisplayGold>().Gold = ui_tree::FindComponent<ui::Text>(root, links, "gold", "text");
  GameObject& freeCoins = At(root, links, "freeCoins");
  // The button and its handler share one object: the component is added to the very widget whose
  // click it receives.
  OnClick(root, links, "freeCoins", freeCoins.AddComponent<FreeCoin>(), &FreeCoin::OnFreeCoinButtonClick);
  SettingsPanel& settings = BuildSettings(root, links);
  // The panel gets the preview's own source, as the menu has no separate one for music.
  settings.MenuMusic = preview.Audio;
  // The settings' calibration entry opens the audio calibration screen over the menu.
  CalibrationScreen& calibration = BuildCalibrationScreen(world);
  settings.onOpenCalibration.AddPersistentListener(calibration, &CalibrationScreen::Open);
  // Takes the preview as an argument, so it cannot move above BuildPreview.
  PracticePicker& practice = BuildPracticePicker(world, root, preview);
  // Collects the panels that can lie over the menu. Each one must be built before its reference is
  // set here.
  auto& escape = root.AddComponent<Orvane::Velmora::MenuEscape>();
  escape.practicePanel = practice.Panel;
  escape.calibration = calibration;
  escape.settings = settings;
  escape.devConsole = menu.devConsole;
  // The notice is optional as a whole: once "goldNotice" is present, its text and close button
  // keys are read too and cannot be left out.
  if (links.Has("goldNotice")) {
    auto& notice = root.AddComponent<Orvane::Velmora::GoldNotice>();
    notice.panel = At(root, links, "goldNotice");
    auto& message = ui_tree::FindComponent<ui::Text>(root, links, "goldNoticeText", "text");
    notice.message = message;
    notice.format = message.text;  // the designer's text, with {price}, {gold} and {missing}
    notice.closeButton = ui_tree::FindComponent<ui::Button>(root, links, "goldNoticeClose", "button");
    // If the panel object is itself a button, pressing it closes the notice as well.
    if (auto* backdrop = notice.panel->GetComponent<ui::Button>())
      backdrop->onClick.AddPersistentListener(notice, &Orvane::Velmora::GoldNotice::Close);
    escape.goldNotice = notice.panel;
  }
  // Optional in the same way: naming the panel makes the confirm and cancel buttons required.
  if (links.Has("quitPanel")) {
    escape.quitPanel = At(root, links, "quitPanel");
    escape.quitButton = ui_tree::FindComponent<ui::Button>(root, links, "quitConfirm", "button");
    escape.stayButton = ui_tree::FindComponent<ui::Button>(root, links, "quitCancel", "button");
  }

  auto& filesWelcome = root.AddComponent<SongFilesWelcome>();
  // The first page in "tabs" is taken as the songs page, so reordering that list changes it. With
  // no pages the reference stays unset, as front() on an empty vector is not allowed.
  if (!content.TabsObjects.empty()) filesWelcome.songsPage = content.TabsObjects.front();
  filesWelcome.menu = menu;
  filesWelcome.panels = escape;

  auto& music = root.AddComponent<MainMenuTransitionActions>();
  music.Audio = preview.Audio;
  // Set only now because the fade actions are created after the settings panel.
  settings.MenuMusicFades = music;
  GameObject& fadeObject = At(root, links, "fade");
  auto& fade = fadeObject.AddComponent<ScreenFade>();
  // The fade object must carry the image that covers the screen, since the same key names both.
  fade.Cover = ui_tree::FindComponent<ui::Image>(root, links, "fade", "image");
  // Copied from the menu's setting, so transitionSeconds must have been read before this.
  fade.startFadeSeconds = menu.transitionSeconds;
  // These two listeners tie the music to the picture: each start of a screen fade also calls the
  // matching action on the music.
  fade.onFadeInStarted.AddPersistentListener(music, &MainMenuTransitionActions::OnFadeInStarted);
  fade.onFadeOutStarted.AddPersistentListener(music, &MainMenuTransitionActions::OnFadeOutStarted);
  // Assigned last, when the fade already has its cover, duration and listeners.
  menu.transition = fade;
}
