// Scene 1, the level, built from assets/level: the catcher and the HUD (their own builders), the
// stage configuration, the road surface and road parent, the road-object templates and the level
// driver with its music player and count-in.
#include "game/scenes/LevelScene.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/catcher/CatcherController.h"
#include "game/catcher/CatcherPart.h"
#include "game/level/EffectManager.h"
#include "game/level/KoreoManager.h"
#include "game/level/LevelPause.h"
#include "game/progress/Settings.h"
#include "game/scenes/level/CountIn.h"
#include "game/scenes/level/LevelData.h"
#include "game/scenes/level/LevelGeometry.h"
#include "game/scenes/level/RoadObjectTemplates.h"
#include "game/scenes/level/SceneParts.h"
#include "game/scenes/level/StageBuilder.h"
#include "music/MusicPlayer.h"

namespace {

using namespace level_scene;

bool UnderPart(const engine::GameObject& object) {
  for (const engine::Transform* t = &object.transform(); t; t = t->Parent())
    if (t->Object().GetComponent<CatcherPart>()) return true;
  return false;
}

// How deep (along the road) the catcher's own trigger volume is: the zone checks need it.
float CatcherVolumeDepth(const CatcherController& catcher) {
  const engine::Transform* root = &catcher.GetTransform();
  while (root->Parent()) root = root->Parent();
  float depth = 0;
  auto visit = [&](auto& self, const engine::Transform& t) -> void {
    for (const engine::Collider* c : t.Object().GetComponents<engine::Collider>())
      if (!UnderPart(t.Object())) depth = std::max(depth, c->WorldBounds().max.z - c->WorldBounds().min.z);
    for (const engine::Transform* child : t.Children()) self(self, *child);
  };
  visit(visit, *root);
  return depth > 0 ? depth : kAssumedCatcherVolumeDepth;
}

void ReportProblems(const std::vector<std::string>& problems) {
  for (const std::string& problem : problems) engine::Log::Error("level data: " + problem);
}

}  // namespace

void BuildLevelScene(engine::World& world) {
  const engine::Resources& resources = world.GetResources();
  const LevelData data = LoadLevelData(resources);
  const int playedSong = Orvane::Velmora::Settings::GetTargetTrackID();

  // The catcher comes first: its camera must exist before anything looks for it, and chips travel
  // at the height of its ring.
  CatcherController& catcher = BuildCatcher(world);
  const float catchingHeight =
      catcher.catcherRotatableTransform ? catcher.catcherRotatableTransform->Position().y : 0.0f;
  const float catcherDepth = CatcherVolumeDepth(catcher);
  ReportProblems(CheckRoadGeometry(data, catcherDepth));

  engine::GameObject& effectsObject = world.CreateObject("EffectManager");
  EffectManager& effects = effectsObject.AddComponent<EffectManager>();
  // The road surface stands still under the moving road parent; each stage gives it its materials.
  engine::GameObject& surface = MakeShape(world, effectsObject.transform(), data.tuning.roadSurface);
  surface.transform().SetParent(nullptr, true);
  effects.road = surface.GetComponent<engine::MeshRenderer>();
  for (const auto& [name, style] : data.styles.styles) effects.styles.push_back(style);
  const ChipMaterials chipMaterials{MakeMaterial(data.styles.redChip), MakeMaterial(data.styles.blueChip)};
  effects.redChipsMat = chipMaterials.red;
  effects.blueChipsMat = chipMaterials.blue;
  effects.stages = BuildStages(world, resources, data.stages, playedSong);
  for (const StagesSettings& stage : effects.stages)
    if (stage.koreo) ReportProblems(CheckSongOnRoad(*stage.koreo, stage.eventID, data, catcherDepth));

  // The road parent: every road object is made under it, and only it moves.
  engine::GameObject& road = world.CreateObject("Road");

  engine::GameObject& driver = world.CreateObject("KoreoManager");
  driver.AddComponent<engine::AudioSource>();  // the song sounds through this one
  driver.AddComponent<music::MusicPlayer>();
  KoreoManager& koreo = driver.AddComponent<KoreoManager>();
  koreo.speed = data.tuning.speed;
  koreo.chipsOnScreen = data.tuning.chipsOnScreen;
  koreo.overDistance = data.tuning.overDistance;
  koreo.startMusicDelay = data.tuning.startMusicDelay;
  koreo.chipsParent = road.transform();
  koreo.chipsStorage = BuildRoadObjectTemplates(world, data.roadObjects, chipMaterials, catchingHeight);
  koreo.counter = BuildCountInDisplay(world, driver.transform(), data.tuning.countIn, data.tuning.startMusicDelay);
  engine::GameObject& countInSound = world.CreateObject("CounterSound", &driver.transform());
  auto& countIn = countInSound.AddComponent<engine::AudioSource>();
  countIn.SetClip(MakeCountInClip(data.tuning.countIn));
  koreo.counterAS = countIn;
  driver.AddComponent<LevelPause>().countInSeconds = data.tuning.startMusicDelay;

  BuildLevelHud(world);
}
