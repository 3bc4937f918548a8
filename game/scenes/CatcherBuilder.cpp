// Builds the catcher from assets/level/catcher.json and the road's tuning: the main camera, the ring
// of eight parts with their aims, the catcher's own trigger volume, the middle and road-line
// sprites, the effects and the spaceship. The geometry is explained in docs/level-data.md.
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Resources.h"
#include "game/catcher/CatcherController.h"
#include "game/catcher/CatcherPart.h"
#include "game/scenes/CatcherData.h"
#include "game/scenes/LevelScene.h"

using engine::GameObject;
using engine::Quat;
using engine::Transform;
using engine::Vec3;
using namespace catcher_scene;

namespace {

// Sprites lie flat on the ring's plane, seen from the camera above and behind.
const Quat kFlat = Quat::Euler(90, 0, 0);

std::string LoadText(const engine::World& world, const char* resourcePath) {
  auto asset = world.GetResources().Load(resourcePath);
  if (!asset)
    throw std::runtime_error(std::string("catcher: cannot find assets/") + resourcePath +
                             "; restore it from version control or rebuild the assets");
  return asset->text;
}

engine::SpriteRenderer& AddSprite(GameObject& object, const SpriteData& data, float scaleOfParent = 1) {
  auto& sprite = object.AddComponent<engine::SpriteRenderer>();
  sprite.sprite = data.sprite;
  sprite.size = {data.size.x / scaleOfParent, data.size.y / scaleOfParent};
  sprite.color = data.color;
  return sprite;
}

engine::Animator& AddAnimator(GameObject& object, const CatcherData& data, const char* use) {
  auto& animator = object.AddComponent<engine::Animator>();
  animator.SetController(data.animators.at(use));
  return animator;
}

engine::ParticleSystem& AddEffect(engine::World& world, const CatcherData& data, const char* name,
                                  const char* objectName, Transform& parent) {
  const EffectData& e = data.effects.at(name);
  GameObject& object = world.CreateObject(objectName, &parent);
  object.transform().SetLocalPosition(e.position);
  auto& ps = object.AddComponent<engine::ParticleSystem>();
  scene_fields::ApplyParticles(ps, e);
  return ps;
}

GameObject& BuildCamera(engine::World& world, const CatcherData& data, Vec3 ringCentre) {
  GameObject& object = world.CreateObject("Main Camera");
  object.transform().SetPosition(ringCentre + data.cameraOffset);
  object.transform().SetRotation(Quat::Euler(data.cameraPitch, 0, 0));
  auto& camera = object.AddComponent<engine::Camera>();
  camera.isMain = true;
  camera.fieldOfView = data.cameraFieldOfView;
  AddAnimator(object, data, "camera");
  return object;
}

// Part i sits at 45 x i degrees round the ring, turned half a turn more so that its right axis
// points toward -x when it faces the road: that is what makes the perfect band non-empty.
CatcherPart& BuildPart(engine::World& world, const CatcherData& data, Transform& ring, int index,
                       const engine::MaterialPtr& material) {
  const bool first = index % 2 == 0;  // even positions take the first colour (red)
  const float angle = kPartStepDegrees * static_cast<float>(index);
  GameObject& object = world.CreateObject("Part " + std::to_string(index), &ring);
  Transform& t = object.transform();
  t.SetLocalPosition(Quat::AngleAxis(angle, Vec3::Up()) * Vec3{0, 0, data.ringRadius} +
                     Vec3{0, first ? 0.0f : data.alternateLift, 0});
  t.SetLocalRotation(Quat::AngleAxis(angle + 180.0f, Vec3::Up()));
  t.SetLocalScale({data.partSize, data.partSize, data.partSize});

  auto& part = object.AddComponent<CatcherPart>();
  part.partColor = first ? PartColor::red : PartColor::blue;
  auto& renderer = object.AddComponent<engine::MeshRenderer>();
  renderer.SetMesh(engine::MeshShape::Primitive(engine::PrimitiveKind::Cube));
  renderer.SetSharedMaterial(material);
  // Its own copy from the start: recolouring one part never recolours the others.
  renderer.material().SetColor(engine::Material::kBaseColor, first ? data.firstPartColor : data.secondPartColor);
  // The cube's footprint, lower than the cube: removal volumes below it meet only the catcher.
  object.AddComponent<engine::BoxCollider>().SetSize({1, data.partColliderHeight / data.partSize, 1});
  object.AddComponent<engine::Rigidbody>();
  AddAnimator(object, data, "part");

  // Child 0: the aim node (kept at the world's orientation by the catcher), its sprite below it.
  GameObject& aim = world.CreateObject("Aim", &t);
  aim.transform().SetLocalPosition({0, data.aimHeight / data.partSize, 0});
  GameObject& aimSprite = world.CreateObject("AimSprite", &aim.transform());
  aimSprite.transform().SetLocalRotation(kFlat);
  AddSprite(aimSprite, data.aim, data.partSize);
  AddAnimator(aimSprite, data, "aim");

  // Child 1: the perfect-catch mark on the part's top face.
  GameObject& mark = world.CreateObject("MiddlePoint", &t);
  mark.transform().SetLocalPosition({0, 0.51f, 0});
  mark.transform().SetLocalRotation(kFlat);
  AddSprite(mark, data.middlePoint, data.partSize);
  AddAnimator(mark, data, "middlePoint");
  return part;
}

void BuildSpaceship(engine::World& world, const CatcherData& data, Vec3 ringCentre) {
  GameObject& ship = world.CreateObject("Spaceship");
  ship.transform().SetPosition(ringCentre + data.spaceshipOffset);
  auto hull = std::make_shared<engine::Material>("SpaceshipHull");
  hull->SetMainColor({0.75f, 0.78f, 0.85f, 1});
  const char* pieces[] = {"Hull", "Wing"};
  const Vec3 sizes[] = {{0.5f, 0.25f, 1.1f}, {1.6f, 0.06f, 0.4f}};
  for (int i = 0; i < 2; ++i) {
    GameObject& piece = world.CreateObject(pieces[i], &ship.transform());
    piece.transform().SetLocalScale(sizes[i]);
    auto& mesh = piece.AddComponent<engine::MeshRenderer>();
    mesh.SetMesh(engine::MeshShape::Primitive(engine::PrimitiveKind::Cube));
    mesh.SetSharedMaterial(hull);
  }
  // Children 2 and 3: the turbines that a spin starts and a spin zone's removal stops.
  AddEffect(world, data, "leftTurbine", "LeftTurbine", ship.transform());
  AddEffect(world, data, "rightTurbine", "RightTurbine", ship.transform());
}

}  // namespace

CatcherController& BuildCatcher(engine::World& world) {
  const CatcherData data = ParseCatcherData(LoadText(world, kCatcherFile), std::string("assets/") + kCatcherFile);
  const RoadTuning road = ParseRoadTuning(LoadText(world, kTuningFile), std::string("assets/") + kTuningFile);
  const std::vector<std::string> problems = CheckGeometry(data, road);
  if (!problems.empty()) {
    std::string all = "catcher: the geometry cannot be played at this road tuning; fix these and rebuild:";
    for (const auto& p : problems) all += "\n  " + p;
    throw std::runtime_error(all);
  }
  const Vec3 ringCentre{0, 0, RingCentreZ(data, road)};

  // The camera comes first: the catcher takes the main camera when it wakes.
  BuildCamera(world, data, ringCentre);

  GameObject& root = world.CreateObject("Catcher");
  root.transform().SetPosition(ringCentre);
  root.AddComponent<engine::Rigidbody>();
  root.AddComponent<engine::BoxCollider>().SetSize(data.volumeSize);
  auto& catcher = root.AddComponent<CatcherController>();
  catcher.catcherSensitivity = data.catcherSensitivity;
  catcher.spinSpeed = data.spinSpeed;
  catcher.minSwipeDistForSpin = data.minSwipeDistForSpin;
  catcher.cameraLerpSpeed = data.cameraLerpSpeed;
  catcher.left_spinPartsColor = data.leftSpinPartsColor;
  catcher.right_spinPartsColor = data.rightSpinPartsColor;

  GameObject& ring = world.CreateObject("Ring", &root.transform());
  catcher.catcherRotatableTransform = ring.transform();
  auto redMaterial = std::make_shared<engine::Material>("CatcherPartFirst");
  auto blueMaterial = std::make_shared<engine::Material>("CatcherPartSecond");
  for (int i = 0; i < kPartCount; ++i) {
    CatcherPart& part = BuildPart(world, data, ring.transform(), i, i % 2 == 0 ? redMaterial : blueMaterial);
    catcher.aimTransforms.emplace_back(part.GetTransform().GetChild(0));
  }

  // On the root, not the ring: it marks the place, not a part, so it stays put while the ring turns.
  GameObject& catchPoint = world.CreateObject("CatchPoint", &root.transform());
  catchPoint.transform().SetLocalPosition({0, data.partSize * 0.5f + data.catchPointLift, data.ringRadius});
  catchPoint.transform().SetLocalRotation(kFlat);
  AddSprite(catchPoint, data.catchPoint);
  AddAnimator(catchPoint, data, "catchPoint");

  GameObject& middle = world.CreateObject("Middle", &root.transform());
  middle.transform().SetLocalPosition({0, data.partSize * 0.5f + 0.01f, 0});
  middle.transform().SetLocalRotation(kFlat);
  catcher.catcherMiddle = AddSprite(middle, data.middle);

  const char* lineNames[] = {"LeftRoadLine", "RightRoadLine"};
  for (int side = 0; side < 2; ++side) {
    GameObject& line = world.CreateObject(lineNames[side], &root.transform());
    line.transform().SetLocalPosition({side == 0 ? -data.roadLineX : data.roadLineX, 0.01f, 0});
    line.transform().SetLocalRotation(kFlat);
    (side == 0 ? catcher.leftRoadLine : catcher.rightRoadLine) = AddSprite(line, data.roadLine);
  }

  GameObject& lineEffect = world.CreateObject("RoadLineEffect", &root.transform());
  lineEffect.transform().SetLocalPosition({0, 0.02f, 0});
  lineEffect.transform().SetLocalRotation(kFlat);
  AddSprite(lineEffect, data.roadLineEffect);
  catcher.roadLineEffectAnimator = AddAnimator(lineEffect, data, "roadLineEffect");
  lineEffect.SetActive(false);  // shown by the first road line

  engine::ParticleSystem& leftSpin = AddEffect(world, data, "leftSpin", "LeftSpinEffect", root.transform());
  engine::ParticleSystem& rightSpin = AddEffect(world, data, "rightSpin", "RightSpinEffect", root.transform());
  leftSpin.Object().SetActive(false);  // shown while a spin of their side runs
  rightSpin.Object().SetActive(false);
  catcher.leftSpinPS = leftSpin;
  catcher.rightSpinPS = rightSpin;
  catcher.endSpinPS = AddEffect(world, data, "endSpin", "EndSpinEffect", root.transform());
  catcher.chipParticle = AddEffect(world, data, "chip", "ChipParticle", root.transform()).Object();
  catcher.starPS = AddEffect(world, data, "star", "StarEffect", root.transform());
  catcher.middlePS = AddEffect(world, data, "middle", "MiddleEffect", root.transform());

  BuildSpaceship(world, data, ringCentre);
  return catcher;
}
