/*
 * Loads the calibration layout, builds its object tree and connects the parts to a
 * CalibrationScreen on the root. It then synthesises the click track and hands it to the screen as
 * an audio source. The layout must exist before the wiring, because each part is found by its path
 * in that tree.
 */
#include "game/scenes/CalibrationBuilder.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/storage/JsonFields.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menu/CalibrationScreen.h"
#include "game/menu/OffsetCalibration.h"
#include "game/scenes/UiTree.h"
#include "game/scenes/level/CountIn.h"

namespace {
constexpr std::string_view kCalibrationAsset = "menu/calibration.json";
}  // namespace

Orvane::Velmora::CalibrationScreen& BuildCalibrationScreen(engine::World& world) {
  using Orvane::Velmora::OffsetCalibration;
  const std::optional<engine::Asset> asset = world.GetResources().Load(kCalibrationAsset);
  // A missing asset stops the build here, before any object is added to the scene.
  if (!asset)
    throw std::runtime_error("calibration screen: the asset '" + std::string(kCalibrationAsset) +
                             "' is in none of the resource folders; restore assets/menu/calibration.json");
  const nlohmann::json document = engine::ParseJson(asset->text, asset->file.string());
  const engine::JsonFields file(document, asset->file.string());
  file.AllowOnly({"screen", "clicks"});
  engine::GameObject& root = ui_tree::Build(world, file.Object("screen"), {}, nullptr, false);

  auto& screen = root.AddComponent<Orvane::Velmora::CalibrationScreen>();
  // These paths must match the object names in the JSON, so renaming a node there means changing
  // its path here too.
  screen.Panel = ui_tree::FindPath(root, "Panel", file, "screen");
  engine::GameObject& message = ui_tree::FindPath(root, "Panel/Message", file, "screen");
  screen.Message = message.RequireComponent<engine::ui::Text>();
  engine::GameObject& confirm = ui_tree::FindPath(root, "Panel/Confirm", file, "screen");
  screen.ConfirmButton = confirm;
  // The listeners hold the screen by reference. It is a component of the root above these buttons,
  // so it must stay there as long as they can be clicked.
  confirm.RequireComponent<engine::ui::Button>().onClick.AddListener([&screen] { screen.Confirm(); });
  engine::GameObject& retry = ui_tree::FindPath(root, "Panel/Retry", file, "screen");
  screen.RetryButton = retry;
  // Retry goes through Open, the same entry the menu uses, so both ways in share one start.
  retry.RequireComponent<engine::ui::Button>().onClick.AddListener([&screen] { screen.Open(); });
  screen.Beat = ui_tree::FindPath(root, "Panel/Beat", file, "screen");
  screen.BeatCounter = ui_tree::FindPath(root, "Panel/BeatCounter", file, "screen").RequireComponent<engine::ui::Text>();
  ui_tree::FindPath(root, "Panel/Back", file, "screen")
      .RequireComponent<engine::ui::Button>()
      .onClick.AddListener([&screen] { screen.Close(); });

  // The click track: one short beep on every beat, synthesised as the count-in's beeps are.
  const engine::JsonFields clicks = file.Object("clicks");
  level_scene::CountInData track;
  track.volume = clicks.Float("volume");
  // Beat times come from OffsetCalibration rather than the JSON, which sets only volume, pitch and
  // length. Changing the JSON therefore never moves a click.
  for (int beat = 0; beat < OffsetCalibration::kBeats; ++beat)
    track.beeps.push_back({static_cast<float>(OffsetCalibration::ClickAt(beat)), clicks.Float("hz"),
                           clicks.Float("seconds")});
  // An entry of 0 Hz lasting a millisecond at TrackSeconds, so the list ends at the track's full
  // length and not with the last click.
  track.beeps.push_back({static_cast<float>(OffsetCalibration::TrackSeconds()), 0, 0.001f});  // the tail
  auto& source = root.AddComponent<engine::AudioSource>();
  source.SetClip(level_scene::MakeCountInClip(track));
  screen.Clicks = source;
  return screen;
}
