#include "game/scenes/level/RoadObjectTemplates.h"

#include <map>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/Chip.h"
#include "game/level/RoadExitTrigger.h"
#include "game/level/RoadLine.h"
#include "game/level/SpinDestroyTrigger.h"
#include "game/level/SpinField.h"
#include "game/scenes/level/SceneParts.h"

namespace level_scene {

namespace {

void AddVolume(engine::GameObject& object, const VolumeData& volume, float catchingHeight) {
  auto& box = object.AddComponent<engine::BoxCollider>();
  box.SetSize(volume.size);
  box.SetCenter(volume.centre + engine::Vec3{0, catchingHeight, 0});
}

// A chip object: the root at the event's point, its first child the Chip. The chip faces down the
// road toward the catcher (forward = -z): the catching ray starts behind the chip and runs through
// it into the part it touches.
engine::GameObject& MakeChip(engine::World& world, const ChipData& data, PartColor color, engine::MaterialPtr material,
                             float catchingHeight) {
  engine::GameObject& root = world.CreateTemplate(color == PartColor::red ? "RedChip" : "BlueChip");
  engine::GameObject& chip = MakeChild(world, root.transform(), "Chip");
  // Its front face sits at the event's point, so it touches the ring's front face (at the catching
  // position) exactly when the music plays the event.
  chip.transform().SetLocalPosition({0, catchingHeight, data.collider.z * 0.5f});
  chip.transform().SetLocalRotation(engine::Quat::Euler(0, 180, 0));
  chip.AddComponent<Chip>().color = color;
  chip.AddComponent<engine::BoxCollider>().SetSize(data.collider);
  // The sprite faces the camera as every other sprite does.
  MakeSprite(world, chip.transform(), "Cage", data.sprite).transform().SetLocalRotation(engine::Quat::Euler(0, 180, 0));
  MakeShape(world, chip.transform(), data.body, std::move(material));
  return root;
}

engine::GameObject& MakeRoadLine(engine::World& world, engine::Transform* parent, const RoadLineData& data,
                                 float catchingHeight) {
  engine::GameObject& line = parent ? MakeChild(world, *parent, "RoadLine") : world.CreateTemplate("RoadLine");
  line.AddComponent<RoadLine>();  // how the catcher knows it
  AddVolume(line, data.volume, catchingHeight);
  for (const ShapeData& shape : data.shapes) MakeShape(world, line.transform(), shape);
  return line;
}

engine::GameObject& MakeScenery(engine::World& world, const SceneryData& data, float catchingHeight) {
  engine::GameObject& root = world.CreateTemplate("Scenery");
  for (const ShapeData& shape : data.shapes) MakeShape(world, root.transform(), shape);
  engine::GameObject& exit = MakeChild(world, root.transform(), "Exit");
  AddVolume(exit, data.exit, catchingHeight);
  exit.AddComponent<RoadExitTrigger>();
  return root;
}

// A stretched zone: child 0 the sign at its start, child 1 the body stretched over the event
// (spin field), children 2 and 3 the road line and the destroy volume at its end.
engine::GameObject& MakeSpinZone(engine::World& world, const RoadObjectsData& data, SpinDirection direction,
                                 float catchingHeight) {
  const SpinZoneData& side = direction == SpinDirection::left ? data.spinZones.left : data.spinZones.right;
  engine::GameObject& root = world.CreateTemplate(direction == SpinDirection::left ? "SpinZoneLeft" : "SpinZoneRight");

  MakeSprite(world, root.transform(), "Sign", side.sign).transform().SetLocalPosition(side.signPosition);

  // Laid flat by the layout (90 degrees about x, scale 2.9 x length x 1): local y runs along the
  // road and local z across its height.
  engine::GameObject& body = MakeChild(world, root.transform(), "SpinField");
  auto& field = body.AddComponent<SpinField>();
  field.spinOn = true;
  field.spinDir = direction;
  // The body lies at y = 0.05; its field is centred on the catching height, wherever the flat
  // placement turns local z.
  const float towardHeight = (engine::Quat::Euler(90, 0, 0) * engine::Vec3{0, 0, 1}).y;
  auto& fieldVolume = body.AddComponent<engine::BoxCollider>();
  fieldVolume.SetSize({1, data.spinZones.bodyColliderFraction, data.spinZones.bodyThickness});
  fieldVolume.SetCenter({0, 0, (catchingHeight - 0.05f) * towardHeight});
  auto& renderer = body.AddComponent<engine::MeshRenderer>();
  renderer.SetMesh(engine::MeshShape::Primitive(engine::PrimitiveKind::Quad));
  renderer.SetSharedMaterial(MakeMaterial(side.bodyMaterial));

  MakeRoadLine(world, &root.transform(), data.roadLine, catchingHeight);

  engine::GameObject& end = MakeChild(world, root.transform(), "SpinEnd");
  AddVolume(end, data.spinZones.destroy, catchingHeight);
  end.AddComponent<SpinDestroyTrigger>();
  return root;
}

}  // namespace

std::vector<engine::Ref<engine::GameObject>> BuildRoadObjectTemplates(engine::World& world, const RoadObjectsData& data,
                                                                      const ChipMaterials& chipMaterials,
                                                                      float catchingHeight) {
  // One template per kind, shared by every payload that names it.
  std::map<std::string, engine::Ref<engine::GameObject>> made;
  auto kind = [&](const std::string& name) -> engine::Ref<engine::GameObject> {
    if (auto found = made.find(name); found != made.end()) return found->second;
    engine::GameObject* object = nullptr;
    if (name == kRedChip) object = &MakeChip(world, data.chip, PartColor::red, chipMaterials.red, catchingHeight);
    else if (name == kBlueChip) object = &MakeChip(world, data.chip, PartColor::blue, chipMaterials.blue, catchingHeight);
    else if (name == kRoadLine) object = &MakeRoadLine(world, nullptr, data.roadLine, catchingHeight);
    else if (name == kScenery) object = &MakeScenery(world, data.scenery, catchingHeight);
    else if (name == kSpinZoneLeft) object = &MakeSpinZone(world, data, SpinDirection::left, catchingHeight);
    else if (name == kSpinZoneRight) object = &MakeSpinZone(world, data, SpinDirection::right, catchingHeight);
    return made[name] = engine::Ref<engine::GameObject>(object);
  };
  std::vector<engine::Ref<engine::GameObject>> storage;
  for (const std::string& name : data.templates) storage.push_back(name.empty() ? nullptr : kind(name));
  return storage;
}

}  // namespace level_scene
