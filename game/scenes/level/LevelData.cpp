/*
 * Turns the text of four JSON files into the plain structs of LevelData, checking values on the
 * way so that the scene builder can rely on them. LoadLevelData fetches each text and hands it to
 * its parser; the parsers share small readers for materials, shapes, sprites and volumes. The
 * first bad field throws, so a caller gets either complete data or none. Each parser sees only its
 * own text, so a rule that spans two files has no place in them.
 */
#include "game/scenes/level/LevelData.h"

#include <set>

#include "engine/storage/JsonFields.h"
#include "engine/storage/Resources.h"
#include "game/scenes/SceneFields.h"

namespace level_scene {

using engine::JsonFields;
using namespace scene_fields;  // the value readers every scene file shares

namespace {

// The test is written as !(v > 0) rather than v <= 0 so that a NaN, which compares false with
// everything, is refused too.
float Positive(const JsonFields& f, std::string_view field) {
  const float v = f.Float(field);
  if (!(v > 0)) f.Fail(field, "must be above 0 (found " + std::to_string(v) + ")");
  return v;
}

engine::Vec3 PositiveSize(const JsonFields& f, std::string_view field) {
  const engine::Vec3 v = ReadVec3(f, field);
  if (!(v.x > 0 && v.y > 0 && v.z > 0)) f.Fail(field, "must have three sizes above 0");
  return v;
}

// Materials are looked at by name later (see NameHasAlpha), so an empty name is refused here. Only
// "name" has no fallback; a bare {"name": "Road"} gives an opaque "Standard" material without
// texture or colours.
MaterialData ReadMaterial(const JsonFields& f) {
  f.AllowOnly({"name", "shader", "color", "colors", "texture", "blend"});
  MaterialData m;
  m.name = f.String("name");
  if (m.name.empty()) f.Fail("name", "must not be empty; materials are told apart by name");
  m.shader = f.String("shader", "Standard");
  m.texture = f.String("texture", "");
  const std::string blend = f.String("blend", "opaque");
  if (blend == "opaque") m.blend = engine::BlendMode::Opaque;
  else if (blend == "transparent") m.blend = engine::BlendMode::Transparent;
  else if (blend == "additive") m.blend = engine::BlendMode::Additive;
  else f.Fail("blend", "must be \"opaque\", \"transparent\" or \"additive\" (found \"" + blend + "\")");
  // The short form "color" goes in first, which keeps "_BaseColor" at the front of the list. A
  // "_BaseColor" inside "colors" as well is added as a further entry, not merged with this one.
  if (f.Has("color")) m.colors.emplace_back("_BaseColor", ReadColor(f, "color"));
  if (f.Has("colors")) {
    const JsonFields colors = f.Object("colors");
    // The loop needs only the keys: each colour is read again through `colors`, so that a bad one
    // is reported under its own property name.
    for (const auto& [property, value] : colors.Json().items()) {
      (void)value;
      m.colors.emplace_back(property, ReadColor(colors, property));
    }
  }
  return m;
}

// Unlike ReadShapes, this refuses an empty list, so code that takes the first material of a road
// or of the bars finds one.
std::vector<MaterialData> ReadMaterials(const JsonFields& f, std::string_view field) {
  std::vector<MaterialData> out;
  for (const JsonFields& m : f.Objects(field)) out.push_back(ReadMaterial(m));
  if (out.empty()) f.Fail(field, "must list at least one material");
  return out;
}

// RingSegment and Asset are kinds the engine's parser may return, but a designer can't choose them
// here, so they fail with the same message as an unknown word.
engine::PrimitiveKind ReadKind(const JsonFields& f, std::string_view field, const char* fallback) {
  const std::string text = f.String(field, fallback);
  engine::PrimitiveKind kind{};
  if (!engine::ParsePrimitiveKind(text, kind) || kind == engine::PrimitiveKind::RingSegment ||
      kind == engine::PrimitiveKind::Asset)
    f.Fail(field, "must be \"cube\", \"quad\", \"plane\", \"sphere\", \"cylinder\" or \"none\" (found \"" + text + "\")");
  return kind;
}

// With `withMaterial` false the piece must not carry a material, and s.material stays empty to
// tell the builder to supply the shared one. A material given anyway is an error, not ignored, so
// a designer doesn't edit a value that has no effect.
ShapeData ReadShape(const JsonFields& f, bool withMaterial = true) {
  f.AllowOnly({"name", "shape", "position", "rotation", "scale", "material"});
  ShapeData s;
  s.name = f.String("name");
  s.kind = ReadKind(f, "shape", "cube");
  s.position = ReadVec3(f, "position", {});
  s.rotation = ReadVec3(f, "rotation", {});
  s.scale = ReadVec3(f, "scale", {1, 1, 1});
  if (withMaterial) s.material = ReadMaterial(f.Object("material"));
  else if (f.Has("material")) f.Fail("material", "must not be given: this shape takes a shared material set elsewhere");
  return s;
}

// The field is optional: without it the result is empty, which means a look, road line or scenery
// object with no visible pieces.
std::vector<ShapeData> ReadShapes(const JsonFields& f, std::string_view field) {
  std::vector<ShapeData> out;
  if (!f.Has(field)) return out;
  for (const JsonFields& s : f.Objects(field)) out.push_back(ReadShape(s));
  return out;
}

SpriteData ReadSprite(const JsonFields& f) {
  f.AllowOnly({"sprite", "size", "color"});
  SpriteData s;
  s.sprite = f.String("sprite");
  s.size = ReadVec2(f, "size");
  if (f.Has("color")) s.color = ReadColor(f, "color");
  return s;
}

VolumeData ReadVolume(const JsonFields& f) {
  f.AllowOnly({"size", "centre"});
  VolumeData v;
  v.size = PositiveSize(f, "size");
  v.centre = ReadVec3(f, "centre", {});
  return v;
}

// Reads one equalizer set. The bars are not listed singly: `first`, `step` and `count` describe
// the row, so bar i of a set stands at first + i * step.
BarsData ReadBars(const JsonFields& f) {
  f.AllowOnly({"parallel", "count", "first", "step", "size", "shape", "materials", "eqVector", "eqMax", "eqForce",
               "eqForceBreakMultiplier"});
  BarsData b;
  b.parallel = f.Bool("parallel");
  b.count = f.Int("count");
  if (b.count < 1) f.Fail("count", "must be at least 1: the equalizer needs bars");
  b.first = ReadVec3(f, "first");
  b.step = ReadVec3(f, "step");
  b.size = PositiveSize(f, "size");
  b.kind = ReadKind(f, "shape", "cube");
  b.materials = ReadMaterials(f, "materials");
  b.eqVector = ReadVec3(f, "eqVector");
  b.eqMax = ReadVec3(f, "eqMax");
  // A bar's scale moves between 1 and eqMax, so a maximum below 1 on any axis would turn that
  // range round. An axis that should stay still takes exactly 1.
  if (b.eqMax.x < 1 || b.eqMax.y < 1 || b.eqMax.z < 1) f.Fail("eqMax", "must be at least 1 on every axis (bars rest at 1)");
  b.eqForce = f.Float("eqForce");
  b.eqForceBreakMultiplier = f.Float("eqForceBreakMultiplier");
  return b;
}

// Case matters and the position doesn't: "CageAlpha" counts, "Cagealpha" does not. Renaming a
// material can therefore make ReadLook refuse a look with coloredEQ.
bool NameHasAlpha(const MaterialData& m) { return m.name.find("Alpha") != std::string::npos; }

// The coloredEQ rules come last because they join two parts of the look: the flag itself and the
// bars read after it. A look without the flag may have a single set of bars and any number of
// materials from one up.
LookData ReadLook(const JsonFields& f) {
  f.AllowOnly({"name", "sky", "road", "coloredEQ", "bars", "specialEffect", "scenery"});
  LookData look;
  look.name = f.String("name");
  look.sky = ReadMaterial(f.Object("sky"));
  look.road = ReadMaterials(f, "road");
  look.coloredEQ = f.Bool("coloredEQ");
  look.bars = ReadBars(f.Object("bars"));
  if (f.Has("specialEffect")) look.specialEffect = ReadParticles(f.Object("specialEffect"), "position", false);
  look.scenery = ReadShapes(f, "scenery");
  if (look.coloredEQ) {
    // The catcher recolours the walls: two groups of equal size, two materials, one of them the
    // translucent layer named with "Alpha".
    const auto& m = look.bars.materials;
    if (!look.bars.parallel)
      f.Fail("bars.parallel", "must be true when coloredEQ is set: the catcher colours a left and a right wall group");
    // The size test must stay first, since m[1] exists only once it has passed. Equal answers mean
    // both or neither name has "Alpha": "Cage" with "CageAlpha" passes, "Cage" with "Frame" fails.
    if (m.size() != 2 || NameHasAlpha(m[0]) == NameHasAlpha(m[1]))
      f.Fail("bars.materials", "must be exactly two materials when coloredEQ is set, one (and only one) with \"Alpha\" "
                               "in its name");
  }
  return look;
}

}  // namespace

// Reads the ride's pace and the count-in. Limits are checked here because the users of these
// values calculate with them directly, as MakeCountInClip does with the sample rate and the beep
// times.
TuningData ParseTuning(const std::string& text, const std::string& file) {
  const nlohmann::json json = engine::ParseJson(text, file);
  const JsonFields root(json, file);
  root.AllowOnly({"speed", "chipsOnScreen", "overDistance", "startMusicDelay", "roadSurface", "countIn"});
  TuningData t;
  t.speed = Positive(root, "speed");
  t.chipsOnScreen = root.Int("chipsOnScreen");
  if (t.chipsOnScreen < 1) root.Fail("chipsOnScreen", "must be at least 1, or no chip is ever shown");
  t.overDistance = root.Float("overDistance");
  t.startMusicDelay = root.Float("startMusicDelay");
  // Zero is allowed and means no wait before the music; NumberAnimation has its own fallback for
  // that length.
  if (t.startMusicDelay < 0) root.Fail("startMusicDelay", "must not be negative");
  t.roadSurface = ReadShape(root.Object("roadSurface"));

  const JsonFields count = root.Object("countIn");
  count.AllowOnly({"numbers", "fontSize", "centre", "color", "sampleRate", "volume", "beeps"});
  t.countIn.numbers = count.Strings("numbers");
  t.countIn.fontSize = Positive(count, "fontSize");
  t.countIn.centre = count.Float("centre", 0.5f);
  if (t.countIn.centre < 0 || t.countIn.centre > 1) count.Fail("centre", "must lie between 0 and 1 (of the screen's height)");
  t.countIn.color = ReadColor(count, "color");
  t.countIn.sampleRate = count.Int("sampleRate");
  // The rate also sets the clip's memory: one second of beeps takes 192001 samples at the upper
  // limit.
  if (t.countIn.sampleRate < 8000 || t.countIn.sampleRate > 192000)
    count.Fail("sampleRate", "must be between 8000 and 192000 samples per second");
  t.countIn.volume = count.Float("volume");
  for (const JsonFields& b : count.Objects("beeps")) {
    b.AllowOnly({"at", "hz", "seconds"});
    CountInData::Beep beep;
    beep.at = b.Float("at");
    beep.hz = Positive(b, "hz");
    beep.seconds = Positive(b, "seconds");
    // MakeCountInClip casts at * rate to an unsigned index, which a negative start would break.
    if (beep.at < 0) b.Fail("at", "must not be negative (seconds after the tap)");
    t.countIn.beeps.push_back(beep);
  }
  if (t.countIn.beeps.empty()) count.Fail("beeps", "must hold at least one beep");
  return t;
}

// Looks are read before stages whatever their order in the file, because each stage's look is
// checked against the full set of names. That check also covers an empty "looks": the first stage
// then fails.
StagesData ParseStages(const std::string& text, const std::string& file) {
  const nlohmann::json json = engine::ParseJson(text, file);
  const JsonFields root(json, file);
  root.AllowOnly({"looks", "stages"});
  StagesData d;
  std::set<std::string> names;
  for (const JsonFields& look : root.Objects("looks")) {
    d.looks.push_back(ReadLook(look));
    // insert reports false in `second` when the name is already there. Stages refer to looks by
    // name, so a duplicate would make the reference ambiguous.
    if (!names.insert(d.looks.back().name).second)
      look.Fail("name", "\"" + d.looks.back().name + "\" is used by an earlier look; names must be unique");
  }
  const auto stages = root.Objects("stages");
  for (size_t i = 0; i < stages.size(); ++i) {
    const JsonFields& s = stages[i];
    s.AllowOnly({"song", "look", "eventID", "specialEffectID", "withSpaceship"});
    StageData stage;
    stage.song = s.Int("song");
    // The position in the list and the song ID must agree, so that stages[id] is that song's
    // stage. The third entry has i = 2 and must say "song": 2; a gap, a repeat or a swapped pair
    // fails at the first entry out of place.
    if (stage.song != static_cast<int>(i))
      s.Fail("song", "must be " + std::to_string(i) + ": stages are listed in song-ID order, one per song");
    stage.look = s.String("look");
    if (!names.count(stage.look)) s.Fail("look", "names no look in 'looks' (found \"" + stage.look + "\")");
    stage.eventID = s.String("eventID");
    stage.specialEffectID = s.String("specialEffectID");
    stage.withSpaceship = s.Bool("withSpaceship");
    d.stages.push_back(stage);
  }
  if (d.stages.empty()) root.Fail("stages", "must list one stage per song");
  return d;
}

// The order of "styles" carries meaning: a style's index is its colour-set ID, so new styles
// belong at the end, and moving one changes the colours of other sets.
StylesData ParseStyles(const std::string& text, const std::string& file) {
  const nlohmann::json json = engine::ParseJson(text, file);
  const JsonFields root(json, file);
  root.AllowOnly({"chipMaterials", "styles"});
  StylesData d;
  const JsonFields chips = root.Object("chipMaterials");
  chips.AllowOnly({"red", "blue"});
  d.redChip = ReadMaterial(chips.Object("red"));
  d.blueChip = ReadMaterial(chips.Object("blue"));
  for (const JsonFields& s : root.Objects("styles")) {
    s.AllowOnly({"name", "firstPartColor", "secondPartColor", "firstAimColor", "secondAimColor", "firstMiddleColor",
                 "secondMiddleColor", "cageFirstColor", "cageSecondColor", "alphaFirstColor", "alphaSecondColor"});
    StyleSettings style;
    style.firstPartColor = ReadColor(s, "firstPartColor");
    style.secondPartColor = ReadColor(s, "secondPartColor");
    style.firstAimColor = ReadColor(s, "firstAimColor");
    style.secondAimColor = ReadColor(s, "secondAimColor");
    style.firstMiddleColor = ReadColor(s, "firstMiddleColor");
    style.secondMiddleColor = ReadColor(s, "secondMiddleColor");
    style.cageFirstColor = ReadColor(s, "cageFirstColor");
    style.cageSecondColor = ReadColor(s, "cageSecondColor");
    style.alphaFirstColor = ReadColor(s, "alphaFirstColor");
    style.alphaSecondColor = ReadColor(s, "alphaSecondColor");
    d.styles.emplace_back(s.String("name"), style);
  }
  if (d.styles.empty()) root.Fail("styles", "must list at least one colour style (one per colour set)");
  return d;
}

RoadObjectsData ParseRoadObjects(const std::string& text, const std::string& file) {
  const nlohmann::json json = engine::ParseJson(text, file);
  const JsonFields root(json, file);
  root.AllowOnly({"templates", "chip", "roadLine", "scenery", "spinZones"});
  RoadObjectsData d;

  // contains comes first because operator[] on a const json must not be given a missing key. The
  // other branch is a temporary, so the whole expression yields one, and the const reference keeps
  // it alive to the end of the function. A missing field becomes null and fails the array test
  // below.
  const nlohmann::json& templates = root.Json().contains("templates") ? root.Json()["templates"] : nlohmann::json();
  if (!templates.is_array()) root.Fail("templates", "must be an array: the template kind of each payload, or null");
  static const std::set<std::string> kKinds{kRedChip, kBlueChip, kRoadLine, kScenery, kSpinZoneLeft, kSpinZoneRight};
  for (size_t p = 0; p < templates.size(); ++p) {
    const std::string field = "templates[" + std::to_string(p) + "]";
    const nlohmann::json& t = templates[p];
    if (t.is_null()) {
      // An empty entry holds the place of a payload without a template. Skipping it would shift
      // the later ones: ["redChip", null, "roadLine"] must keep "roadLine" at index 2.
      d.templates.emplace_back();
      continue;
    }
    // is_string guards the get, which would otherwise throw the library's own type error without
    // the file and field. dump prints a wrong value of whatever JSON type.
    if (!t.is_string() || !kKinds.count(t.get<std::string>()))
      root.Fail(field, "must be null or one of \"redChip\", \"blueChip\", \"roadLine\", \"scenery\", \"spinZoneLeft\", "
                       "\"spinZoneRight\" (found " + t.dump() + ")");
    const std::string kind = t.get<std::string>();
    // Only payloads 10 and 11 are stretched over their event; a zone anywhere else would not be.
    const bool zone = kind == kSpinZoneLeft || kind == kSpinZoneRight;
    // The comparison catches both mistakes at once: "spinZoneLeft" at payload 3 is true against
    // false, "redChip" at payload 10 is false against true. Null never gets here, so 10 and 11 may
    // be empty, and either side's zone is accepted at both.
    if (zone != (p == 10 || p == 11))
      root.Fail(field, zone ? "is a spin zone, but only payloads 10 and 11 are stretched over their event"
                            : "must be a spin zone (or null): payloads 10 and 11 are laid out as stretched objects");
    d.templates.push_back(kind);
  }

  const JsonFields chip = root.Object("chip");
  chip.AllowOnly({"collider", "sprite", "body"});
  d.chip.collider = PositiveSize(chip, "collider");
  d.chip.sprite = ReadSprite(chip.Object("sprite"));
  d.chip.body = ReadShape(chip.Object("body"), false);  // the shared chip materials of styles.json

  const JsonFields line = root.Object("roadLine");
  line.AllowOnly({"volume", "shapes"});
  d.roadLine.volume = ReadVolume(line.Object("volume"));
  d.roadLine.shapes = ReadShapes(line, "shapes");

  const JsonFields scenery = root.Object("scenery");
  scenery.AllowOnly({"exit", "shapes"});
  d.scenery.exit = ReadVolume(scenery.Object("exit"));
  d.scenery.shapes = ReadShapes(scenery, "shapes");

  const JsonFields zones = root.Object("spinZones");
  zones.AllowOnly({"bodyColliderFraction", "bodyThickness", "destroy", "left", "right"});
  d.spinZones.bodyColliderFraction = Positive(zones, "bodyColliderFraction");
  // Together with Positive this keeps the fraction above 0 and up to 1: at 0.8 a body 10 long has
  // a spin field 8 long.
  if (d.spinZones.bodyColliderFraction > 1)
    zones.Fail("bodyColliderFraction", "must be at most 1: the spin field cannot be longer than its body");
  d.spinZones.bodyThickness = Positive(zones, "bodyThickness");
  d.spinZones.destroy = ReadVolume(zones.Object("destroy"));
  // Both sides have the same format, so one pass serves them. The pair is copied, but `out` points
  // into `d`, so the writes reach the result.
  for (auto [side, out] : {std::pair{"left", &d.spinZones.left}, std::pair{"right", &d.spinZones.right}}) {
    const JsonFields z = zones.Object(side);
    z.AllowOnly({"bodyMaterial", "sign", "signPosition"});
    out->bodyMaterial = ReadMaterial(z.Object("bodyMaterial"));
    out->sign = ReadSprite(z.Object("sign"));
    out->signPosition = ReadVec3(z, "signPosition");
  }
  return d;
}

LevelData LoadLevelData(const engine::Resources& resources) {
  // Returns the asset by value, so text and file name outlive the handle from Load. The "assets/"
  // prefix is added only for the message; Load gets the path without it.
  auto text = [&](const char* path) {
    auto asset = resources.Load(path);
    if (!asset)
      throw engine::JsonError(std::string("assets/") + path + ": missing; the level scene cannot be built without it");
    return *asset;
  };
  LevelData data;
  const auto tuning = text(kTuningFile);
  data.tuning = ParseTuning(tuning.text, tuning.file.string());
  const auto stages = text(kStagesFile);
  data.stages = ParseStages(stages.text, stages.file.string());
  const auto styles = text(kStylesFile);
  data.styles = ParseStyles(styles.text, styles.file.string());
  const auto objects = text(kRoadObjectsFile);
  data.roadObjects = ParseRoadObjects(objects.text, objects.file.string());
  return data;
}

}  // namespace level_scene
