// The catcher's designer data (assets/level/catcher.json) as values, the placement worked out from
// it and the road's tuning, and the checks that keep the geometry playable.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include <string_view>

#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "game/scenes/LevelAssetFiles.h"
#include "game/scenes/SceneFields.h"
#include "game/scenes/TriggerTestGap.h"
#include "music/check/ChartRules.h"

namespace engine {
class JsonFields;
}

namespace catcher_scene {

using level_assets::kCatcherFile;
using level_assets::kTuningFile;
inline constexpr int kPartCount = 8;             // parts 45 degrees apart, alternating colours
inline constexpr float kPartStepDegrees = 45.0f;
using scene_checks::kWorstTestGapSeconds;
inline constexpr float kShortestSpinZoneSeconds = static_cast<float>(chartcheck::kMinSpinSeconds);

struct SpriteData {
  std::string sprite;
  engine::Vec2 size{1, 1};
  engine::Color color = engine::Color::White();
};

// Effects are placed by their offset from the ring's centre.
using EffectData = scene_fields::ParticleData;

struct CatcherData {
  std::string file;  // where it came from, for messages

  // Controller.
  float catcherSensitivity = 10, spinSpeed = 12, minSwipeDistForSpin = 80, cameraLerpSpeed = 5;
  engine::Color leftSpinPartsColor, rightSpinPartsColor;

  // Ring: a part is a cube of edge `partSize` centred `ringRadius` from the ring's axis. A cube
  // keeps the part's scale uniform (its aim and mark children are not sheared as the ring turns)
  // and its bounds centred on its middle at every angle. Its trigger volume is the cube's
  // footprint, `partColliderHeight` high, so removal volumes can pass below it.
  float ringRadius = 1.4f, partSize = 1.2f, partColliderHeight = 0.6f;
  // The widest chip (half its collider's x size) the ring is laid out for: such a chip must touch
  // the part it is aimed at a physics test before any neighbour, beyond the perfect band.
  float chipHalfWidth = 0.4f;
  // Odd parts sit this much higher: neighbouring cubes overlap at their corners, and faces of two
  // cubes in one plane flicker on screen. A hair is enough; it changes nothing in play.
  float alternateLift = 0.0f;
  engine::Color firstPartColor, secondPartColor;
  SpriteData aim;
  float aimHeight = 0.45f;  // above the part's centre
  SpriteData middlePoint;   // the perfect-catch mark on each part
  // The catch point's marker: it stays over the top face of the part facing the road (the one
  // chips meet, behind the near parts from the camera), `catchPointLift` above it, whichever
  // part turns there. A picture only: it has no collider and changes nothing in play.
  SpriteData catchPoint;
  float catchPointLift = 0.1f;  // above the part even while a catch swells it

  // The catcher's own trigger volume, centred on the ring's axis.
  engine::Vec3 volumeSize{0.8f, 3.0f, 0.16f};

  SpriteData middle;
  SpriteData roadLine;
  float roadLineX = 1.5f;  // the two road-line sprites sit at -x and +x of this
  SpriteData roadLineEffect;

  // Camera placement relative to the ring's centre, its pitch (degrees down) and field of view.
  engine::Vec3 cameraOffset{0, 3.5f, -5};
  float cameraPitch = 25, cameraFieldOfView = 60;

  engine::Vec3 spaceshipOffset{0, -0.8f, -0.6f};

  std::map<std::string, EffectData> effects;  // leftSpin, rightSpin, endSpin, chip, star, middle, leftTurbine, rightTurbine
  std::map<std::string, std::shared_ptr<const engine::AnimatorController>> animators;  // by use, see catcher.json
};

// What the catcher needs of the road's tuning (assets/level/tuning.json, owned by the level).
struct RoadTuning {
  float overDistance = 0;
  float speed = 10;
};

// Parses; every error names the file and field (engine::JsonError).
CatcherData ParseCatcherData(const std::string& text, const std::string& file);
RoadTuning ParseRoadTuning(const std::string& text, const std::string& file);

// Where the ring's centre sits: the front face of the front part is at the catching position
// overDistance, so a chip touches it when the music plays the chip's event.
float RingCentreZ(const CatcherData& data, const RoadTuning& road);
// Largest angle off alignment that still catches in the band: tan = 1 / (5 x radius), as the
// part's bounds centre lies `ringRadius` from the axis.
float PerfectBandDegrees(const CatcherData& data);
// Largest angle off alignment (0.5 degree steps, up to 22.5) at which a chip of this half-width
// riding down the road's line touches the part it is aimed at while the road still has more than
// `leadDistance` to go before it touches any other part, so no other part can judge it first.
float SafeMisalignmentDegrees(const CatcherData& data, float chipHalfWidth, float leadDistance);

// Problems that would break play at this road speed, each naming the file and field; empty when
// the geometry is sound. See docs/level-data.md "Catcher geometry".
std::vector<std::string> CheckGeometry(const CatcherData& data, const RoadTuning& road);

}  // namespace catcher_scene
