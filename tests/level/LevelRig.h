// A small level scene made in code for the level driver's tests: a song with a known tempo and
// event list, the four singletons of the level (catcher and HUD only as the slots the driver
// uses), simple road-object templates and one stage with a background. Each rig has its own
// preferences file and binds the progress store to it, with the real song catalogue.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Image.h"
#include "game/catcher/CatcherController.h"
#include "game/level/Chip.h"
#include "game/level/EffectManager.h"
#include "game/level/IndependentEQ.h"
#include "game/level/KoreoManager.h"
#include "game/level/RoadLine.h"
#include "game/level/SpinDestroyTrigger.h"
#include "game/level/SpinField.h"
#include "game/level/UI_Manager.h"
#include "game/progress/ProgressStore.h"
#include "game/progress/Settings.h"
#include "music/MusicPlayer.h"
#include "music/Song.h"
#include "storage/TempFolder.h"

namespace level_test {

// The rig's constructor binds the stores and registers a scene, Load() builds that scene and runs
// its first frame, and the step helpers then move audio and world forward together. A test shapes
// the level through RigOptions beforehand and reads the result through the rig's pointers, which
// are null until Load(). The numbers here are event payloads and at the same time indexes into the
// driver's template list, so a song event picks the object it spawns. Slots 4 to 9 stay empty.
inline constexpr int kRed = 0, kBlue = 1, kRoadLine = 2, kScenery = 3, kLeftZone = 10, kRightZone = 11;

// A point event starts and ends on the same sample; Span() gives the two ends separately for
// events that last.
inline music::Event Point(int sample, int payload) { return {sample, sample, payload, true}; }
inline music::Event Span(int start, int end, int payload) { return {start, end, payload, true}; }

// The tempo is given as samples per second and beats per minute: samples per beat is
// sampleRate * 60 / bpm (600 and 60 give 600 samples per beat).
inline music::SongHandle MakeSong(int sampleRate, double bpm, std::vector<music::Event> chips, int lengthSamples = 0,
                                  std::vector<music::Event> effects = {}, std::vector<music::TempoSection> tempo = {}) {
  int end = std::max(lengthSamples, sampleRate);
  for (const auto& e : chips) end = std::max(end, e.endSample + sampleRate);
  auto audio = std::make_shared<engine::AudioClip>("silence", 1, sampleRate, std::vector<float>(static_cast<size_t>(end), 0.0f));
  std::vector<music::EventTrack> tracks;
  tracks.emplace_back("Chips", std::move(chips));
  tracks.emplace_back("SpecialEffect", std::move(effects));
  return std::make_shared<const music::Song>("Test Song", "test-song", audio,
                                             music::TempoMap(sampleRate, tempo.empty() ? std::vector<music::TempoSection>{{0, bpm}} : tempo),
                                             std::move(tracks));
}

struct RigOptions {
  int sampleRate = 600;
  double bpm = 60;
  std::vector<music::TempoSection> tempo;  // several sections in place of `bpm` when given
  std::vector<music::Event> events{Point(600, kRed), Point(1200, kBlue)};
  float speed = 10, startMusicDelay = 2, overDistance = 3;
  int chipsOnScreen = 5;
  int aims = 8;
  // The background's "SpecialEffect" child: absent, present without a particle system, or with one.
  enum class Effect { None, WithoutParticles, WithParticles } backgroundEffect = Effect::WithParticles;
  bool designerEQ = true;  // an equalizer listed in the scene before the background's
  int targetBall = 0;
  // Runs at the end of the scene build, to swap templates or add objects.
  std::function<void(engine::World&, KoreoManager&)> customize;
};

class LevelRig {
 public:
  explicit LevelRig(RigOptions options = {}) : options_(std::move(options)) {
    Orvane::Velmora::ProgressStore::Bind(prefs, resources, "Velmora");
    world.SetPreferences(&prefs);
    world.SetResources(&resources);
    Orvane::Velmora::Settings::SetTargetTrackID(0);
    Orvane::Velmora::Settings::SetTargetBallID(options_.targetBall);
    song = MakeSong(options_.sampleRate, options_.bpm, options_.events, 0, {}, options_.tempo);
    world.RegisterScene(1, [this](engine::World& w) { Build(w); });
  }
  ~LevelRig() { Orvane::Velmora::ProgressStore::Unbind(); }
  LevelRig(const LevelRig&) = delete;
  LevelRig& operator=(const LevelRig&) = delete;

  // Builds the scene and runs its first frame (every start-up, the driver's first).
  void Load() {
    world.LoadScene(1);
    Step();
  }

  // One frame as the headless loop runs it: the mixer renders the frame's time, then the world.
  void Step(double dt = 1.0 / 60.0) {
    // The audio is advanced first so that the world's frame sees the playback position of its own
    // time; the other order would leave the music one frame behind.
    world.Service<engine::AudioMixer>().AdvanceSeconds(dt);
    world.Frame(dt);
  }
  void Tap(double dt = 1.0 / 60.0) {
    // The pointer is down for exactly one frame. The release is set after that frame, so the world
    // notices it only in the next Step().
    world.input().SetPointer(true, {540, 900});
    Step(dt);
    world.input().SetPointer(false, {540, 900});
  }
  void StepSeconds(double seconds) {
    // The small margin absorbs rounding in the repeated sum, so that one second gives 60 frames
    // and not 61. A part of a frame is rounded up to a whole one, and zero runs none.
    for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60.0) Step();
  }

  float RoadZ() const { return koreo->chipsParent->Position().z; }

  // The order of these members matters: the preferences file lies in the folder, and the world
  // uses the preferences and resources. Destruction goes in reverse, so the world goes first and
  // the folder last.
  testing_support::TempFolder data;
  engine::Preferences prefs{data / "prefs.json"};
  engine::Resources resources{{VELMORA_SOURCE_ASSETS}};
  engine::World world;
  music::SongHandle song;

  // These point at objects owned by the world and are set again by each build, so a copy taken
  // before a scene reload is stale afterwards.
  KoreoManager* koreo = nullptr;
  CatcherController* catcher = nullptr;
  UI_Manager* ui = nullptr;
  EffectManager* effects = nullptr;
  IndependentEQ* designerEQ = nullptr;
  engine::GameObject* backgroundTemplate = nullptr;
  engine::ParticleSystem* designerEffect = nullptr;  // the stage's own special effect before set-up
  std::vector<engine::GameObject*> templates;        // chipsStorage, by payload

 private:
  // The flag has to match the parent's kind, so that a template's whole subtree consists of
  // templates and no part of it runs in the scene.
  static engine::GameObject& Child(engine::World& w, engine::GameObject& parent, std::string name, bool isTemplate) {
    return isTemplate ? w.CreateTemplate(std::move(name), &parent.transform())
                      : w.CreateObject(std::move(name), &parent.transform());
  }

  // Bars under mainParent's first child (single set).
  static IndependentEQ& MakeEQ(engine::World& w, engine::GameObject& holder, bool isTemplate) {
    // The holder is its own mainParent, and Bars is created as its first child because the bars
    // are looked up there. Another child added earlier would take its place.
    auto& eq = holder.AddComponent<IndependentEQ>();
    eq.mainParent = holder.transform();
    eq.eqVector = {0, 1, 0};
    eq.eqMax = {1, 4, 1};
    engine::GameObject& bars = Child(w, holder, "Bars", isTemplate);
    for (int i = 0; i < 3; ++i) Child(w, bars, "Bar" + std::to_string(i), isTemplate);
    return eq;
  }

  // The Chip component sits one level below the root and its sprite one level further down, so
  // code that handles a spawned chip has to search the children, not the root.
  engine::GameObject& MakeChipTemplate(engine::World& w, PartColor color) {
    engine::GameObject& root = w.CreateTemplate(color == PartColor::red ? "RedChip" : "BlueChip");
    engine::GameObject& chip = Child(w, root, "Chip", true);
    chip.AddComponent<Chip>().color = color;
    Child(w, chip, "Sprite", true).AddComponent<engine::SpriteRenderer>();
    return root;
  }

  engine::GameObject& MakeZoneTemplate(engine::World& w, SpinDirection direction) {
    engine::GameObject& root = w.CreateTemplate(direction == SpinDirection::left ? "ZoneLeft" : "ZoneRight");
    Child(w, root, "Sign", true);
    Child(w, root, "Body", true).AddComponent<SpinField>().spinDir = direction;
    Child(w, root, "RoadLine", true).AddComponent<RoadLine>();
    Child(w, root, "End", true).AddComponent<SpinDestroyTrigger>();
    return root;
  }

  void Build(engine::World& w) {
    engine::GameObject& cameraObject = w.CreateObject("Main Camera");
    cameraObject.AddComponent<engine::Camera>().isMain = true;

    // Catcher: the slots the level driver paints. Its own behaviour is not under test here.
    engine::GameObject& catcherObject = w.CreateObject("Catcher");
    catcher = &catcherObject.AddComponent<CatcherController>();
    catcher->SetEnabled(false);
    engine::GameObject& ring = w.CreateObject("Ring", &catcherObject.transform());
    catcher->catcherRotatableTransform = ring.transform();
    for (int k = 0; k < options_.aims; ++k) {
      engine::GameObject& part = w.CreateObject("Part" + std::to_string(k), &ring.transform());
      part.AddComponent<engine::MeshRenderer>().SetSharedMaterial(std::make_shared<engine::Material>("PartShared"));
      engine::GameObject& aim = w.CreateObject("Aim", &part.transform());
      w.CreateObject("AimSprite", &aim.transform()).AddComponent<engine::SpriteRenderer>();
      catcher->aimTransforms.emplace_back(aim.transform());
    }

    engine::GameObject& hud = w.CreateObject("HUD");
    ui = &hud.AddComponent<UI_Manager>();
    ui->SetEnabled(false);
    ui->finger = w.CreateObject("Finger", &hud.transform());
    ui->finger->SetActive(false);
    ui->secondChancePanel = w.CreateObject("SecondChancePanel", &hud.transform());
    ui->counterFill = w.CreateObject("CounterFill", &ui->secondChancePanel->transform()).AddComponent<engine::ui::Image>();

    engine::GameObject& effectsObject = w.CreateObject("EffectManager");
    effects = &effectsObject.AddComponent<EffectManager>();
    effects->road = w.CreateObject("RoadSurface").AddComponent<engine::MeshRenderer>();
    effects->redChipsMat = std::make_shared<engine::Material>("RedChips");
    effects->blueChipsMat = std::make_shared<engine::Material>("BlueChips");
    for (int s = 0; s < 2; ++s) {
      StyleSettings style;
      const float base = 0.1f * static_cast<float>(s + 1);
      engine::Color* colors[] = {&style.firstPartColor,   &style.secondPartColor,  &style.firstAimColor,
                                 &style.secondAimColor,   &style.firstMiddleColor, &style.secondMiddleColor,
                                 &style.cageFirstColor,   &style.cageSecondColor,  &style.alphaFirstColor,
                                 &style.alphaSecondColor};
      for (int c = 0; c < 10; ++c) *colors[c] = {base, 0.01f * static_cast<float>(c), 0.5f, 1};
      effects->styles.push_back(style);
    }

    backgroundTemplate = &w.CreateTemplate("Background");
    MakeEQ(w, Child(w, *backgroundTemplate, "Equalizer", true), true);
    if (options_.backgroundEffect != RigOptions::Effect::None) {
      engine::GameObject& effect = Child(w, *backgroundTemplate, "SpecialEffect", true);
      if (options_.backgroundEffect == RigOptions::Effect::WithParticles) effect.AddComponent<engine::ParticleSystem>();
    }
    StagesSettings stage;
    stage.koreo = song;
    stage.eventID = "Chips";
    stage.specialEffectID = "SpecialEffect";
    stage.skybox = std::make_shared<engine::Material>("Sky");
    stage.background = *backgroundTemplate;
    stage.roadMaterials = {std::make_shared<engine::Material>("RoadA"), std::make_shared<engine::Material>("RoadB")};
    designerEffect = &w.CreateObject("DesignerEffect").AddComponent<engine::ParticleSystem>();
    stage.specialEffect = *designerEffect;
    effects->stages.push_back(stage);

    engine::GameObject& road = w.CreateObject("Road");
    engine::GameObject& driver = w.CreateObject("KoreoManager");
    driver.AddComponent<engine::AudioSource>();
    driver.AddComponent<music::MusicPlayer>();
    koreo = &driver.AddComponent<KoreoManager>();
    koreo->speed = options_.speed;
    koreo->startMusicDelay = options_.startMusicDelay;
    koreo->overDistance = options_.overDistance;
    koreo->chipsOnScreen = options_.chipsOnScreen;
    koreo->chipsParent = road.transform();
    koreo->counter = w.CreateObject("Counter", &driver.transform());
    koreo->counter->SetActive(false);
    auto& countIn = w.CreateObject("CounterSound", &driver.transform()).AddComponent<engine::AudioSource>();
    countIn.SetClip(std::make_shared<engine::AudioClip>("beep", 1, 600, std::vector<float>(600, 0.1f)));
    koreo->counterAS = countIn;
    if (options_.designerEQ) {
      designerEQ = &MakeEQ(w, w.CreateObject("DesignerEQ"), false);
      koreo->eqs.emplace_back(*designerEQ);
    }

    templates.assign(12, nullptr);
    templates[kRed] = &MakeChipTemplate(w, PartColor::red);
    templates[kBlue] = &MakeChipTemplate(w, PartColor::blue);
    templates[kRoadLine] = &w.CreateTemplate("RoadLine");
    templates[kRoadLine]->AddComponent<RoadLine>();
    engine::GameObject& scenery = w.CreateTemplate("Scenery");
    Child(w, scenery, "Arch", true);
    templates[kScenery] = &scenery;
    templates[kLeftZone] = &MakeZoneTemplate(w, SpinDirection::left);
    templates[kRightZone] = &MakeZoneTemplate(w, SpinDirection::right);
    for (engine::GameObject* t : templates) koreo->chipsStorage.emplace_back(t);
    // The links the catcher's and the HUD's own start-ups would make (both are off in this rig), so
    // the catcher's miss and the HUD's second chance run as in the game.
    catcher->_koreo = *koreo;
    catcher->_uiManager = *ui;
    ui->_koreo = *koreo;
    if (options_.customize) options_.customize(w, *koreo);
  }

  RigOptions options_;
};

}  // namespace level_test
