// The level scene's designer data (assets/level/tuning.json, stages.json, styles.json and
// road-objects.json) read into plain values. Every error names the file and the field
// (engine::JsonError); the formats are described in docs/level-data.md.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/MeshShape.h"
#include "engine/render/ParticleSystem.h"
#include "game/level/StyleSettings.h"
#include "game/scenes/LevelAssetFiles.h"
#include "game/scenes/SceneFields.h"

namespace engine {
class Resources;
}

namespace level_scene {

using level_assets::kRoadObjectsFile;
using level_assets::kStagesFile;
using level_assets::kStylesFile;
using level_assets::kTuningFile;

struct MaterialData {
  std::string name;
  std::string shader = "Standard";
  std::string texture;
  engine::BlendMode blend = engine::BlendMode::Opaque;
  std::vector<std::pair<std::string, engine::Color>> colors;  // property name -> colour ("_BaseColor" first)
};

// A visible piece: a primitive with a material, placed in its parent's space.
struct ShapeData {
  std::string name;
  engine::PrimitiveKind kind = engine::PrimitiveKind::Cube;
  engine::Vec3 position{};
  engine::Vec3 rotation{};  // Euler degrees
  engine::Vec3 scale{1, 1, 1};
  std::optional<MaterialData> material;  // none: the builder supplies one (the chip's shared material)
};

struct SpriteData {
  std::string sprite = "shape:square";
  engine::Vec2 size{1, 1};
  engine::Color color = engine::Color::White();
};

using scene_fields::ParticleData;

// --- tuning.json ---
struct CountInData {
  std::vector<std::string> numbers;  // shown one after the other over startMusicDelay
  float fontSize = 200;
  float centre = 0.5f;  // height of the numbers' middle, from the screen's bottom (0..1): off the ring
  engine::Color color = engine::Color::White();
  int sampleRate = 22050;
  float volume = 1;
  struct Beep {
    float at = 0, hz = 880, seconds = 0.1f;
  };
  std::vector<Beep> beeps;
};

struct TuningData {
  float speed = 10;
  int chipsOnScreen = 5;
  float overDistance = 0;
  float startMusicDelay = 2;
  ShapeData roadSurface;  // the stationary road the objects ride over; its materials come from the stage
  CountInData countIn;
};

// --- stages.json ---
struct BarsData {
  bool parallel = false;           // a left and a right set (mirrored in x), or a single set
  int count = 0;
  engine::Vec3 first{};            // the first bar (of the left set)
  engine::Vec3 step{};             // from one bar to the next
  engine::Vec3 size{1, 1, 1};      // a bar's rest scale; the equalizer scales it between 1 and eqMax
  engine::PrimitiveKind kind = engine::PrimitiveKind::Cube;
  std::vector<MaterialData> materials;  // shared by every bar (walls: the cage and the "Alpha" layer)
  engine::Vec3 eqVector{0, 1, 0}, eqMax{1, 4, 1};
  float eqForce = 1, eqForceBreakMultiplier = 0.05f;
};

struct LookData {
  std::string name;
  MaterialData sky;
  std::vector<MaterialData> road;
  bool coloredEQ = false;
  BarsData bars;
  std::optional<ParticleData> specialEffect;
  std::vector<ShapeData> scenery;  // fixed decoration of the background
};

struct StageData {
  int song = 0;
  std::string look;
  std::string eventID = "Chips";
  std::string specialEffectID = "SpecialEffect";
  bool withSpaceship = false;
};

struct StagesData {
  std::vector<LookData> looks;
  std::vector<StageData> stages;  // one per song ID, in ID order
};

// --- styles.json ---
struct StylesData {
  MaterialData redChip, blueChip;
  std::vector<std::pair<std::string, StyleSettings>> styles;  // name, colours; index = colour-set ID
};

// --- road-objects.json ---
struct ChipData {
  engine::Vec3 collider{0.7f, 0.7f, 0.6f};
  SpriteData sprite;
  ShapeData body;  // shows the chip in the shared chip material
};

struct VolumeData {
  engine::Vec3 size{1, 1, 1};
  engine::Vec3 centre{};
};

struct RoadLineData {
  VolumeData volume;
  std::vector<ShapeData> shapes;
};

struct SceneryData {
  VolumeData exit;  // takes the scenery off the road when the catcher reaches it
  std::vector<ShapeData> shapes;
};

struct SpinZoneData {
  MaterialData bodyMaterial;
  SpriteData sign;
  engine::Vec3 signPosition{};
};

struct SpinZonesData {
  float bodyColliderFraction = 0.8f;  // the spin field's length as a part of the body's
  float bodyThickness = 2;
  VolumeData destroy;                 // behind the zone's end, so the road line is taken first
  SpinZoneData left, right;
};

struct RoadObjectsData {
  std::vector<std::string> templates;  // by payload; "" for none
  ChipData chip;
  RoadLineData roadLine;
  SceneryData scenery;
  SpinZonesData spinZones;
};

struct LevelData {
  TuningData tuning;
  StagesData stages;
  StylesData styles;
  RoadObjectsData roadObjects;
};

// Reads the four files through `resources`; throws engine::JsonError naming file and field.
LevelData LoadLevelData(const engine::Resources& resources);

// The parsers, one per file (text as read, file name for messages).
TuningData ParseTuning(const std::string& text, const std::string& file);
StagesData ParseStages(const std::string& text, const std::string& file);
StylesData ParseStyles(const std::string& text, const std::string& file);
RoadObjectsData ParseRoadObjects(const std::string& text, const std::string& file);

// Names of the template kinds a payload can use in road-objects.json "templates".
inline constexpr const char* kRedChip = "redChip";
inline constexpr const char* kBlueChip = "blueChip";
inline constexpr const char* kRoadLine = "roadLine";
inline constexpr const char* kScenery = "scenery";
inline constexpr const char* kSpinZoneLeft = "spinZoneLeft";
inline constexpr const char* kSpinZoneRight = "spinZoneRight";

}  // namespace level_scene
