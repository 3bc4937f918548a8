/*
 * Turns the catcher's JSON into a CatcherData and the road's tuning into a RoadTuning, then works
 * out positions and angles from them. Parsing checks the fields, the animator states the game
 * plays by name and that the speed is positive. Whether the sizes fit together is left to
 * CheckGeometry, which needs both results and returns its findings as text. It compares the angle
 * from PerfectBandDegrees with the one from SafeMisalignmentDegrees, which in turn measures each
 * part's footprint with ReachWithin.
 */
#include "game/scenes/CatcherData.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "engine/render/AnimatorData.h"
#include "engine/storage/JsonFields.h"
#include "game/scenes/SceneFields.h"

namespace catcher_scene {

using engine::JsonFields;
using namespace scene_fields;  // the value readers every scene file shares

namespace {

SpriteData ReadSprite(const JsonFields& f) {
  f.AllowOnly({"sprite", "size", "color"});
  SpriteData s;
  s.sprite = f.String("sprite");
  s.size = ReadVec2(f, "size");
  s.color = ReadColor(f, "color");
  return s;
}

}  // namespace

CatcherData ParseCatcherData(const std::string& text, const std::string& file) {
  const nlohmann::json json = engine::ParseJson(text, file);
  const JsonFields root(json, file);
  root.AllowOnly({"controller", "ring", "volume", "middle", "roadLines", "roadLineEffect", "camera", "spaceship",
                  "effects", "animators"});
  CatcherData d;
  d.file = file;

  const JsonFields controller = root.Object("controller");
  controller.AllowOnly({"catcherSensitivity", "spinSpeed", "minSwipeDistForSpin", "cameraLerpSpeed",
                        "left_spinPartsColor", "right_spinPartsColor"});
  d.catcherSensitivity = controller.Float("catcherSensitivity");
  d.spinSpeed = controller.Float("spinSpeed");
  d.minSwipeDistForSpin = controller.Float("minSwipeDistForSpin");
  d.cameraLerpSpeed = controller.Float("cameraLerpSpeed");
  d.leftSpinPartsColor = ReadColor(controller, "left_spinPartsColor");
  d.rightSpinPartsColor = ReadColor(controller, "right_spinPartsColor");

  const JsonFields ring = root.Object("ring");
  ring.AllowOnly({"radius", "partSize", "partColliderHeight", "chipHalfWidth", "alternateLift", "firstPartColor",
                  "secondPartColor", "aim", "aimHeight", "middlePoint", "catchPoint", "catchPointLift"});
  d.ringRadius = ring.Float("radius");
  d.partSize = ring.Float("partSize");
  d.partColliderHeight = ring.Float("partColliderHeight");
  d.chipHalfWidth = ring.Float("chipHalfWidth");
  d.alternateLift = ring.Float("alternateLift", 0.0f);
  d.firstPartColor = ReadColor(ring, "firstPartColor");
  d.secondPartColor = ReadColor(ring, "secondPartColor");
  d.aim = ReadSprite(ring.Object("aim"));
  d.aimHeight = ring.Float("aimHeight");
  d.middlePoint = ReadSprite(ring.Object("middlePoint"));
  d.catchPoint = ReadSprite(ring.Object("catchPoint"));
  d.catchPointLift = ring.Float("catchPointLift");

  const JsonFields volume = root.Object("volume");
  volume.AllowOnly({"size"});
  d.volumeSize = ReadVec3(volume, "size");

  d.middle = ReadSprite(root.Object("middle"));
  // Read field by field because ReadSprite does not list "x" among the names it allows.
  const JsonFields roadLines = root.Object("roadLines");
  roadLines.AllowOnly({"sprite", "size", "color", "x"});
  d.roadLine.sprite = roadLines.String("sprite");
  d.roadLine.size = ReadVec2(roadLines, "size");
  d.roadLine.color = ReadColor(roadLines, "color");
  d.roadLineX = roadLines.Float("x");
  d.roadLineEffect = ReadSprite(root.Object("roadLineEffect"));

  const JsonFields camera = root.Object("camera");
  camera.AllowOnly({"offset", "pitch", "fieldOfView"});
  d.cameraOffset = ReadVec3(camera, "offset");
  d.cameraPitch = camera.Float("pitch");
  d.cameraFieldOfView = camera.Float("fieldOfView");

  const JsonFields ship = root.Object("spaceship");
  ship.AllowOnly({"offset"});
  d.spaceshipOffset = ReadVec3(ship, "offset");

  const JsonFields effects = root.Object("effects");
  static constexpr std::string_view kEffects[] = {"leftSpin", "rightSpin", "endSpin", "chip",
                                                   "star", "middle", "leftTurbine", "rightTurbine"};
  // The names are spelled out one by one, so a ninth effect needs an entry here as well as in
  // kEffects; the loop below then reads it without a change.
  effects.AllowOnly({kEffects[0], kEffects[1], kEffects[2], kEffects[3], kEffects[4], kEffects[5], kEffects[6],
                     kEffects[7]});
  for (std::string_view name : kEffects) d.effects[std::string(name)] = ReadParticles(effects.Object(name), "offset", true);

  const JsonFields animators = root.Object("animators");
  static constexpr std::string_view kAnimators[] = {"part", "aim", "middlePoint", "camera", "roadLineEffect",
                                                     "catchPoint"};
  animators.AllowOnly({kAnimators[0], kAnimators[1], kAnimators[2], kAnimators[3], kAnimators[4], kAnimators[5]});
  for (std::string_view name : kAnimators) {
    const std::string key(name);
    d.animators[key] = engine::ParseAnimatorController(animators.Object(name).Json(), file + " animators." + key);
  }

  // The states the game plays by name must exist, or the effects silently never show.
  const std::pair<std::string_view, std::string_view> required[] = {
      {"part", "Touch_Section"},      {"aim", "Aim_Fade_Out"},    {"aim", "Aim_Fade_in"},
      {"middlePoint", "Middle_Point"}, {"camera", "CameraShake"}, {"roadLineEffect", "RoadLine_Catch_effect"}};
  // A negative index counts as a missing state. Each animator named in the table must also be in
  // kAnimators, or operator[] would add an empty pointer to the map and the arrow would
  // dereference it.
  for (auto [animator, state] : required)
    if (d.animators[std::string(animator)]->FindState(state, 0) < 0)
      animators.Object(animator).Fail("states", "must hold a state named \"" + std::string(state) + "\"");
  return d;
}

// Lists no allowed names, since the tuning file belongs to the level and only two of its values
// matter to the catcher.
RoadTuning ParseRoadTuning(const std::string& text, const std::string& file) {
  const nlohmann::json json = engine::ParseJson(text, file);
  const JsonFields root(json, file);
  RoadTuning t;
  t.overDistance = root.Float("overDistance");
  t.speed = root.Float("speed");
  if (!(t.speed > 0)) root.Fail("speed", "must be above 0 (road units per second)");
  return t;
}

float RingCentreZ(const CatcherData& data, const RoadTuning& road) {
  // Half a part lies in front of its own centre, so both lengths come off. With radius 1.4, part
  // size 1.2 and overDistance 10 the centre sits at 10 - (1.4 + 0.6) = 8.
  return road.overDistance - (data.ringRadius + data.partSize * 0.5f);
}

float PerfectBandDegrees(const CatcherData& data) {
  return std::atan(1.0f / (5.0f * data.ringRadius)) * engine::kRadToDeg;
}

namespace {

// How far up the road (largest z, ring's centre at 0) a part's footprint reaches within |x| <= h,
// or nothing when it lies outside that strip. The footprint is the part's square turned `degrees`.
std::optional<float> ReachWithin(const CatcherData& d, float degrees, float h) {
  const float a = degrees * engine::kDegToRad;
  // n points from the ring's centre to the part and t runs along its face; the y of these vectors
  // is the road's z. At 0 degrees n is (0, 1) and t is (1, 0), and a positive angle turns the part
  // towards +x.
  const engine::Vec2 n{std::sin(a), std::cos(a)}, t{std::cos(a), -std::sin(a)};
  const float half = d.partSize * 0.5f;
  engine::Vec2 corners[4];
  const int signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int i = 0; i < 4; ++i)
    corners[i] = n * d.ringRadius + t * (half * static_cast<float>(signs[i][0])) + n * (half * static_cast<float>(signs[i][1]));
  std::optional<float> best;
  auto consider = [&](float z) { best = best ? std::max(*best, z) : z; };
  // The farthest point inside the strip is either a corner or a place where an edge crosses the
  // strip's border, so nothing else is tried. With radius 1.4, size 1.2 and h 0.4, the part at 0
  // degrees reaches 2.0 through its crossings and the one at 45 degrees about 1.25.
  for (int i = 0; i < 4; ++i) {
    const engine::Vec2 p = corners[i], q = corners[(i + 1) % 4];
    if (std::fabs(p.x) <= h) consider(p.y);
    // A negative product means the two ends lie on opposite sides of the border, so q.x - p.x
    // cannot be 0 here. An end exactly on the border is counted as a corner instead.
    for (float edge : {-h, h})
      if ((p.x - edge) * (q.x - edge) < 0) consider(p.y + (edge - p.x) / (q.x - p.x) * (q.y - p.y));
  }
  return best;
}

}  // namespace

float SafeMisalignmentDegrees(const CatcherData& d, float chipHalfWidth, float leadDistance) {
  float safe = -1;
  // Half degrees are exact in a float, so 22.5 itself is tried. One turning direction is enough:
  // the parts repeat every 45 degrees and the strip is symmetric about x = 0, so the other
  // direction is a mirror image.
  for (float degrees = 0; degrees <= kPartStepDegrees * 0.5f; degrees += 0.5f) {
    const std::optional<float> aimed = ReachWithin(d, degrees, chipHalfWidth);
    bool leads = aimed.has_value();
    // A part outside the strip has no reach and cannot compete. At 22.5 degrees the last part
    // stands at -22.5 and reaches equally far, so the lead shrinks to about 0 there.
    for (int i = 1; i < kPartCount && leads; ++i)
      if (auto other = ReachWithin(d, degrees + kPartStepDegrees * static_cast<float>(i), chipHalfWidth))
        leads = *aimed - *other > leadDistance;
    // Stopping at the first failure makes the result the end of an unbroken run from 0; it stays
    // -1 when even the aligned ring fails.
    if (!leads) break;
    safe = degrees;
  }
  return safe;
}

std::vector<std::string> CheckGeometry(const CatcherData& d, const RoadTuning& road) {
  std::vector<std::string> problems;
  auto problem = [&](std::string_view field, const std::string& what) {
    problems.push_back(d.file + ": field '" + std::string(field) + "' " + what);
  };
  const float step = road.speed * kWorstTestGapSeconds;
  const float half = d.partSize * 0.5f;
  // Distance from the axis to a part's inner face. The neighbour at 45 degrees has its nearest
  // corner at x = (inner - half) x 0.707, so inner must exceed half to keep it off the road's
  // line: 0.8 and 0.6 give about 0.14.
  const float inner = d.ringRadius - half;
  // Midway between two parts, the road's line passes each part's centre plane radius x tan(22.5
  // deg) to the side: 1.4 x 0.414 = 0.58, which a half size of 0.6 still covers.
  const float halfStepTan = std::tan(kPartStepDegrees * 0.5f * engine::kDegToRad);

  if (!(d.ringRadius > 0)) problem("ring.radius", "must be above 0");
  if (!(d.partSize > step))
    problem("ring.partSize", "must be larger than the road's travel between two physics tests (" + std::to_string(step) +
                                 " at speed " + std::to_string(road.speed) + "), or chips pass through parts");
  // A chip on the road's line meets some part at every ring angle...
  if (half < d.ringRadius * halfStepTan)
    problem("ring.partSize", "must be at least 2 x radius x tan(22.5 deg) = " +
                                 std::to_string(2 * d.ringRadius * halfStepTan) + ", or chips slip between parts");
  // ...and only the front part while the ring is aligned.
  if (!(inner > half))
    problem("ring.partSize", "must be less than ring.radius, or a neighbour of the front part also lies on the "
                             "road's line");
  // The diagonal counts because the parts turn around the volume, so its corners must clear their
  // inner faces at every angle. A size of 0.8 by 0.16 gives about 0.41.
  const float volumeReach = std::sqrt(d.volumeSize.x * d.volumeSize.x + d.volumeSize.z * d.volumeSize.z) * 0.5f;
  if (!(volumeReach < inner))
    problem("volume.size", "must stay inside the ring (x-z half-diagonal below radius - partSize / 2)");
  // Zones last at least 3 s, so their body ends 0.3 units before the road line: the volume's depth
  // plus a road line's half-depth must fit in that.
  const float gap = kShortestSpinZoneSeconds / 10.0f;
  if (!(d.volumeSize.z > 0 && d.volumeSize.z < gap))
    problem("volume.size", "depth (z) must be above 0 and below " + std::to_string(gap) +
                               ", the gap between a spin zone's body and its road line");
  if (!(d.partColliderHeight > 0 && d.partColliderHeight <= d.partSize))
    problem("ring.partColliderHeight", "must be above 0 and at most ring.partSize");
  if (!(d.volumeSize.y * 0.5f >= d.partColliderHeight * 0.5f + 0.4f))
    problem("volume.size", "height (y) must reach at least 0.4 below the parts' volumes (size.y / 2 >= "
                           "partColliderHeight / 2 + 0.4), where removal volumes meet the catcher but no part");
  // A chip aimed just outside the perfect band must still be judged by the part it was aimed at.
  const float band = PerfectBandDegrees(d);
  const float safe = SafeMisalignmentDegrees(d, d.chipHalfWidth, step);
  // The 2 degrees are a margin past the band. At radius 1.4 the band is about 8.13, so the
  // half-degree search has to get to 10.5 or further.
  if (!(safe >= band + 2.0f))
    problem("ring.chipHalfWidth", "is too wide for this ring at speed " + std::to_string(road.speed) +
                                      ": a chip aimed " + std::to_string(safe + 0.5f) +
                                      " degrees off may be judged by a neighbour first (the perfect band reaches " +
                                      std::to_string(band) + "); make the ring larger or the chips narrower");
  return problems;
}

}  // namespace catcher_scene
