// The level HUD from assets/level/hud.json: the HUD canvas (tap hint, second-chance panel, result
// screen), the tutorial template, their landscape placements and the links of UI_Manager, each
// named by a path in the file.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/storage/JsonFields.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/LevelPause.h"
#include "game/level/LevelProgressHud.h"
#include "game/level/PausePanel.h"
#include "game/level/UI_Manager.h"
#include "game/scenes/FeedbackBuilder.h"
#include "game/scenes/LessonBuilder.h"
#include "game/scenes/LandscapeSection.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/UiTree.h"

namespace {

constexpr std::string_view kHudAsset = "level/hud.json";

// The field's value is a path, followed from root. The field set and name go along with it so that
// a path that leads nowhere can be traced to its entry in the JSON.
engine::GameObject& LinkedObject(engine::GameObject& root, const engine::JsonFields& fields, std::string_view field) {
  return ui_tree::FindPath(root, fields.String(field), fields, field);
}

// The pause's panel, icons and count-in, and the developer reset's question, when the HUD data has them.
void BuildPausePanel(engine::GameObject& hud, const engine::JsonFields& links) {
  using engine::ui::Button;
  // The component is added even when the data has no pause fields. The two helpers below write a
  // link only if its field is present, so an absent one keeps the value PausePanel gave it.
  auto& pause = hud.AddComponent<PausePanel>();
  const auto object = [&](std::string_view field, engine::Ref<engine::GameObject>& out) {
    if (links.Has(field)) out = LinkedObject(hud, links, field);
  };
  const auto button = [&](std::string_view field, engine::Ref<Button>& out) {
    if (links.Has(field)) out = ui_tree::FindComponent<Button>(hud, links, field, "button");
  };
  object("pausePanel", pause.panel);
  button("pauseResume", pause.resumeButton);
  button("pauseRetry", pause.retryButton);
  button("pauseMenu", pause.menuButton);
  object("pauseIcon", pause.pauseIcon);
  object("playIcon", pause.playIcon);
  button("pauseMusicDown", pause.musicDown);
  button("pauseMusicUp", pause.musicUp);
  button("pauseEffectsDown", pause.effectsDown);
  button("pauseEffectsUp", pause.effectsUp);
  // The two texts are linked by hand because the button helper looks for a Button only.
  if (links.Has("pauseMusicValue")) pause.musicValue = ui_tree::FindComponent<engine::ui::Text>(hud, links, "pauseMusicValue", "text");
  if (links.Has("pauseEffectsValue")) pause.effectsValue = ui_tree::FindComponent<engine::ui::Text>(hud, links, "pauseEffectsValue", "text");
  object("resetPanel", pause.resetPanel);
  button("resetConfirm", pause.resetConfirmButton);
  button("resetCancel", pause.resetCancelButton);
}

}  // namespace

// Builds both widget trees first, then places, checks and links them, since every path lookup
// needs the finished HUD tree. The returned reference is to a component on the HUD root, so it is
// valid only as long as that object lives. A missing asset throws before anything is built.
UI_Manager& BuildLevelHud(engine::World& world) {
  const std::optional<engine::Asset> asset = world.GetResources().Load(kHudAsset);
  if (!asset)
    throw std::runtime_error("level HUD: the asset '" + std::string(kHudAsset) +
                             "' is in none of the resource folders; restore assets/level/hud.json");
  const nlohmann::json document = engine::ParseJson(asset->text, asset->file.string());
  const engine::JsonFields file(document, asset->file.string());
  // Of these, "hud", "tutorial", "goldStar" and "fields" are read without asking whether they
  // exist; the others are optional and are tested with Has first.
  file.AllowOnly({"animators", "hud", "hudLandscape", "tutorial", "tutorialLandscape", "goldStar", "fields", "feedback",
                  "secondChance", "outcome", "lesson"});

  // Without an "animators" section an empty set is used, so both trees can be built by the same
  // calls either way.
  const ui_tree::AnimatorControllers animators = file.Has("animators")
                                                     ? ui_tree::ReadAnimatorControllers(file.Object("animators"))
                                                     : ui_tree::AnimatorControllers{};
  engine::GameObject& hud = ui_tree::Build(world, file.Object("hud"), animators, nullptr, false);
  engine::GameObject& tutorial = ui_tree::Build(world, file.Object("tutorial"), animators, nullptr, true);
  // A screen wider than tall has no room above the ring: the panels over play move beside it.
  if (file.Has("hudLandscape")) AddLandscapePlacements(hud, file.Object("hudLandscape"));
  if (file.Has("tutorialLandscape")) AddLandscapePlacements(tutorial, file.Object("tutorialLandscape"));

  // The HUD takes the tutorial's two step buttons from children 1 and 2 of its copy.
  for (int step : {1, 2}) {
    // The count is tested first so that GetChild is not asked for an index past the end. A
    // tutorial with two children has only indices 0 and 1, so step 2 fails because 2 < 2 is false.
    // Child 0 needs no button.
    const bool hasButton = step < tutorial.transform().ChildCount() &&
                           tutorial.transform().GetChild(step).Object().GetComponent<engine::ui::Button>();
    if (!hasButton)
      file.Fail("tutorial", "needs a child " + std::to_string(step) + " with \"button\" (the tutorial's step " +
                                std::to_string(step) + ")");
  }

  UI_Manager& ui = hud.AddComponent<UI_Manager>();
  ui.tutorialPrefab = tutorial;
  ui.goldStar = file.String("goldStar");

  // Paths below the HUD root.
  const engine::JsonFields links = file.Object("fields");
  // This list also covers the pause and reset fields that BuildPausePanel reads from the same
  // object, so a new link there must be added here too.
  links.AllowOnly({"continueButton", "restartButton", "mainMenuButton", "songName", "currentScores", "maxScores",
                   "moneyText", "secondChancePanel", "winScreen", "finger", "firstStarGM", "secondStarGM",
                   "thirdStarGM", "timerText", "counterFill", "progressFill", "runningScore", "pauseButton",
                   "pausePanel", "pauseResume", "pauseRetry", "pauseMenu", "pauseIcon", "playIcon",
                   "resetPanel", "resetConfirm", "resetCancel", "pauseMusicDown", "pauseMusicUp", "pauseMusicValue",
                   "pauseEffectsDown", "pauseEffectsUp", "pauseEffectsValue"});
  using engine::ui::Button;
  using engine::ui::Image;
  using engine::ui::Text;
  // The links from here to the stars have no Has test, so the HUD data must supply them all; the
  // read-outs and pause links further down may be left out.
  ui.continueButton = ui_tree::FindComponent<Button>(hud, links, "continueButton", "button");
  ui.restartButton = ui_tree::FindComponent<Button>(hud, links, "restartButton", "button");
  ui.mainMenuButton = ui_tree::FindComponent<Button>(hud, links, "mainMenuButton", "button");
  ui.songName = ui_tree::FindComponent<Text>(hud, links, "songName", "text");
  ui.currentScores = ui_tree::FindComponent<Text>(hud, links, "currentScores", "text");
  ui.maxScores = ui_tree::FindComponent<Text>(hud, links, "maxScores", "text");
  ui.moneyText = ui_tree::FindComponent<Text>(hud, links, "moneyText", "text");
  ui.timerText = ui_tree::FindComponent<Text>(hud, links, "timerText", "text");
  ui.counterFill = ui_tree::FindComponent<Image>(hud, links, "counterFill", "image");
  ui.secondChancePanel = LinkedObject(hud, links, "secondChancePanel");
  ui.winScreen = LinkedObject(hud, links, "winScreen");
  ui.finger = LinkedObject(hud, links, "finger");
  // The star chain plays an animator state and swaps the picture on each icon.
  for (const auto& [field, star] :
       {std::pair{"firstStarGM", &ui.firstStarGM}, std::pair{"secondStarGM", &ui.secondStarGM},
        std::pair{"thirdStarGM", &ui.thirdStarGM}}) {
    // The result is dropped on purpose: the call makes a star without an Animator fail while the
    // HUD is built, not when the star chain first plays. The next line needs an Image on the same
    // object and stores that object, not the Image.
    ui_tree::FindComponent<engine::Animator>(hud, links, field, "animator");
    *star = ui_tree::FindComponent<Image>(hud, links, field, "image").Object();
  }
  // Play-time read-outs and the touch pause, when the HUD data has them.
  auto& readouts = hud.AddComponent<LevelProgressHud>();
  if (links.Has("progressFill")) readouts.progressFill = ui_tree::FindComponent<Image>(hud, links, "progressFill", "image");
  if (links.Has("runningScore")) readouts.runningScore = ui_tree::FindComponent<Text>(hud, links, "runningScore", "text");
  if (links.Has("pauseButton")) {
    auto& pause = ui_tree::FindComponent<Button>(hud, links, "pauseButton", "button");
    readouts.pauseButton = pause.Object();
    // LevelPause is looked up at each click, so it need not exist yet while the HUD is being
    // built, and a click does nothing if there is none. The listener holds the world by reference,
    // so the world must outlive this button.
    pause.onClick.AddListener([&world] {
      if (LevelPause* level = world.FindComponent<LevelPause>()) level->TogglePause();
    });
  }
  BuildPausePanel(hud, links);
  // Each optional section gets its own builder, and a section left out means that its component is
  // not added by these calls. They come after the tree is complete because the builders search the
  // HUD for the widgets they name.
  if (file.Has("feedback")) BuildPlayFeedback(hud, file.Object("feedback"));
  if (file.Has("secondChance")) BuildSecondChanceOffer(hud, file.Object("secondChance"));
  if (file.Has("outcome")) BuildResultOutcome(hud, file.Object("outcome"));
  if (file.Has("lesson")) BuildResultLesson(world, hud, file.Object("lesson"));
  return ui;
}
