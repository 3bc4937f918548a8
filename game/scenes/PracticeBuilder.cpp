/*
 * Loads the practice screen's JSON asset, builds its object tree with ui_tree, then fills a
 * PracticePicker on the tree's root with the objects, colours and sizes it works on. The tree has
 * to exist first, because each reference is found by its path below the root. The picker gets a
 * callback that finds and loads a track's chart through the world's resources, and the screen's
 * buttons are connected to the picker's methods last.
 */
#include "game/scenes/PracticeBuilder.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/storage/JsonFields.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menu/PracticePicker.h"
#include "game/menu/SongPreview.h"
#include "game/progress/TrackScriptableObject.h"
#include "game/scenes/LandscapeSection.h"
#include "game/scenes/UiTree.h"
#include "music/SongLoader.h"

using Orvane::Velmora::PracticePicker;
using Orvane::Velmora::TrackScriptableObject;

namespace {
constexpr std::string_view kPracticeAsset = "menu/practice.json";

// Four numbers in the order r, g, b, a; asking Floats for exactly four is what makes the fixed
// indexing below valid.
engine::Color ColorOf(const engine::JsonFields& file, std::string_view field) {
  const std::vector<float> c = file.Floats(field, 4);
  return {c[0], c[1], c[2], c[3]};
}

// The chart and the audio's headers (for the song's length); nothing is decoded.
music::SongHandle LoadChartOf(const engine::Resources& resources, const TrackScriptableObject& track, std::string& error) {
  music::SongLoadOptions options;
  options.streamAudio = true;
  std::filesystem::path path;
  // A track that names its own chart file is loaded straight from that path, with its audio looked
  // for in the song's folder. The other tracks are found through the asset folders.
  if (!track.ChartFile.empty()) {
    options.audioFolder = track.SongFolder;
    path = track.ChartFile;
  } else {
    // The chart is expected beside the audio: a clip at "songs/one/audio.ogg" gives "songs/one/"
    // followed by the chart's file name.
    const std::string chart = std::filesystem::path(track.AudioClip).parent_path().generic_string() + "/" + music::kChartFileName;
    const auto file = resources.Find(chart);
    if (!file) {
      error = "The chart of \"" + track.Title + "\" (" + chart + ") is in none of the asset folders.";
      return nullptr;
    }
    // LoadSong is given the folder here, but the chart file itself in the branch above.
    path = file->parent_path();
  }
  music::SongLoadResult loaded = music::LoadSong(path, options);
  // The error text is written only on failure, so on success the caller's string keeps whatever it
  // held.
  if (!loaded) error = loaded.error;
  return loaded.song;
}

// The path starts below the root, so the root's own name is not part of it. A wrong step stops the
// build with an error that names the "screen" field.
engine::ui::Button& ButtonAt(engine::GameObject& root, std::string_view path, const engine::JsonFields& file) {
  return ui_tree::FindPath(root, path, file, "screen").RequireComponent<engine::ui::Button>();
}
}  // namespace

// The picker goes on the root of the new screen, which has no parent and is separate from the
// menu's tree. The menu root is needed only to find the two buttons that already exist there.
PracticePicker& BuildPracticePicker(engine::World& world, engine::GameObject& menuRoot, Orvane::Velmora::SongPreview& preview) {
  const std::optional<engine::Asset> asset = world.GetResources().Load(kPracticeAsset);
  if (!asset)
    throw std::runtime_error("practice picker: the asset '" + std::string(kPracticeAsset) +
                             "' is in none of the resource folders; restore assets/menu/practice.json");
  const nlohmann::json document = engine::ParseJson(asset->text, asset->file.string());
  const engine::JsonFields file(document, asset->file.string());
  // A new top-level key in practice.json has to be added to this list as well as read below.
  file.AllowOnly({"practiceButton", "playButton", "columnsSize", "inSection", "outOfSection", "spin", "column", "landscape", "screen"});
  // No animator controllers are passed, so a node in this screen that names an animator fails the
  // build.
  engine::GameObject& root = ui_tree::Build(world, file.Object("screen"), {}, nullptr, false);
  // A window wider than tall puts the bar view on the left and the choices on the right.
  if (file.Has("landscape")) AddLandscapePlacements(ui_tree::FindPath(root, "", file, "screen"), file.Object("landscape"));
  auto& picker = root.AddComponent<PracticePicker>();
  const auto at = [&](std::string_view path) -> engine::GameObject& { return ui_tree::FindPath(root, path, file, "screen"); };
  const auto text = [&](std::string_view path) -> engine::ui::Text& { return at(path).RequireComponent<engine::ui::Text>(); };

  picker.Panel = at("Panel");
  picker.SongTitle = text("Panel/Song");
  picker.StartText = text("Panel/StartRow/Value");
  picker.EndText = text("Panel/EndRow/Value");
  picker.SpeedText = text("Panel/SpeedRow/Value");
  picker.Message = text("Panel/Message");
  picker.Columns = at("Panel/Bars/Columns").transform();
  picker.StartMarker = at("Panel/Bars/Columns/StartMarker");
  picker.EndMarker = at("Panel/Bars/Columns/EndMarker");
  picker.BeginButton = at("Panel/Begin");
  const std::vector<float> size = file.Floats("columnsSize", 2);
  picker.ColumnsSize = {size[0], size[1]};
  picker.InSection = ColorOf(file, "inSection");
  picker.OutOfSection = ColorOf(file, "outOfSection");
  picker.Spin = ColorOf(file, "spin");
  // One column is built as a template under the root. Build ends by applying the node's "active"
  // value, true when absent, so the template is switched off only after Build returns.
  picker.ColumnTemplate = ui_tree::Build(world, file.Object("column"), {}, &root.transform(), true);
  picker.ColumnTemplate->SetActive(false);
  picker.Preview = preview;
  // These two paths come from the file and start at the menu's root, not at this screen's; each
  // error names the field that holds the path.
  picker.PracticeButton = ui_tree::FindPath(menuRoot, file.String("practiceButton"), file, "practiceButton");
  picker.PlayButton = ui_tree::FindPath(menuRoot, file.String("playButton"), file, "playButton");
  const engine::Resources& resources = world.GetResources();
  // The callback keeps a reference to the world's resources, so it must not be called after the
  // world is gone.
  picker.LoadChart = [&resources](const TrackScriptableObject& track, std::string& error) {
    return LoadChartOf(resources, track, error);
  };

  picker.PracticeButton->RequireComponent<engine::ui::Button>().onClick.AddPersistentListener(picker, &PracticePicker::Open);
  ButtonAt(root, "Panel/Back", file).onClick.AddPersistentListener(picker, &PracticePicker::Close);
  ButtonAt(root, "Panel/Begin", file).onClick.AddPersistentListener(picker, &PracticePicker::Begin);
  // Less and More on each row call the same method with -1 and +1, one step per press.
  ButtonAt(root, "Panel/StartRow/Less", file).onClick.AddPersistentListener(picker, [](PracticePicker& p) { p.MoveStart(-1); });
  ButtonAt(root, "Panel/StartRow/More", file).onClick.AddPersistentListener(picker, [](PracticePicker& p) { p.MoveStart(1); });
  ButtonAt(root, "Panel/EndRow/Less", file).onClick.AddPersistentListener(picker, [](PracticePicker& p) { p.MoveEnd(-1); });
  ButtonAt(root, "Panel/EndRow/More", file).onClick.AddPersistentListener(picker, [](PracticePicker& p) { p.MoveEnd(1); });
  ButtonAt(root, "Panel/SpeedRow/Less", file).onClick.AddPersistentListener(picker, [](PracticePicker& p) { p.ChangeSpeed(-1); });
  ButtonAt(root, "Panel/SpeedRow/More", file).onClick.AddPersistentListener(picker, [](PracticePicker& p) { p.ChangeSpeed(1); });
  return picker;
}
