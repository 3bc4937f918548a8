// The catcher's colour operations: the next chip's colour shown on aims, middle, walls and road
// lines, the spin colour, the middle's flash, and the wall set-up that finds the wall materials.
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/catcher/CatcherController.h"
#include "game/catcher/CatcherPart.h"
#include "game/level/EffectManager.h"
#include "game/level/KoreoManager.h"
#include "game/level/Linked.h"

namespace {
// The part that carries an aim node: the aim's parent. A scene without it is a designer error.
CatcherPart& PartOf(const engine::Transform& aim) {
  engine::Transform* parent = aim.Parent();
  if (!parent)
    throw std::runtime_error("catcher: aim node '" + aim.Object().Name() +
                             "' has no parent part; every aim must be child 0 of a CatcherPart");
  return parent->Object().RequireComponent<CatcherPart>();
}

// One layer of the stage's coloured walls, as the wall set-up found them.
engine::Material& WallLayer(const std::vector<engine::MaterialPtr>& materials, unsigned char index) {
  if (index >= materials.size() || !materials[index])
    throw std::runtime_error("catcher: the stage's coloured walls have no material " + std::to_string(index) +
                             "; the wall set-up failed at start-up (see the error logged then)");
  return *materials[index];
}

engine::Material& PartMaterialOf(const engine::Transform& aim) {
  return PartOf(aim).Object().RequireComponent<engine::MeshRenderer>().material();
}
}  // namespace

void CatcherController::WallSetup() {
  engine::GameObject& background = Linked(CurrentStage().background, "StagesSettings", "background");
  engine::Transform& walls = background.transform().GetChild(0);
  engine::Transform& firstGroup = walls.GetChild(0);
  engine::Transform& secondGroup = walls.GetChild(1);
  wallMesh = firstGroup.GetChild(0).Object().RequireComponent<engine::MeshRenderer>();
  // The material objects themselves: the level's copy of the background uses the same ones, so a
  // colour written here shows on every wall segment.
  const std::vector<engine::MaterialPtr>& found = wallMesh->SharedMaterials();
  // The colour operations write to both layers at every chip; check them once here (and keep none
  // when they are missing, so that those writes stop with a message instead of a crash).
  if (found.size() < 2 || !found[0] || !found[1])
    throw std::runtime_error("catcher: wall segment '" + wallMesh->Object().Name() + "' of the stage background has " +
                             std::to_string(found.size()) +
                             " material slots (or an empty one); coloured walls need two materials, the cage and "
                             "one named with \"Alpha\"");
  wallMaterials = found;
  for (int i = 0; i < firstGroup.ChildCount(); ++i) {
    firstGroup.GetChild(i).Object().RequireComponent<engine::MeshRenderer>().SetSharedMaterials(wallMaterials);
    secondGroup.GetChild(i).Object().RequireComponent<engine::MeshRenderer>().SetSharedMaterials(wallMaterials);
  }
  const bool firstIsAlpha = wallMaterials[0]->Name().find("Alpha") != std::string::npos;
  cageIndex = firstIsAlpha ? 1 : 0;
  alphaIndex = firstIsAlpha ? 0 : 1;
}

void CatcherController::SetRoadLinesOpaque(engine::Color color) {
  color.a = 1;
  if (leftRoadLine) leftRoadLine->color = color;
  if (rightRoadLine && leftRoadLine) rightRoadLine->color = leftRoadLine->color;
}

void CatcherController::CheckPartState() {
  bool blue = false;
  if (!NextChipIsBlue(blue)) return;
  const PartColor next = blue ? PartColor::blue : PartColor::red;
  for (auto& aim : aimTransforms) {
    if (!aim) continue;
    CatcherPart& part = PartOf(*aim);
    if (part.partColor == next) {
      part.currentColor = true;  // its late step fades the aim back in
    } else {
      part.currentColor = false;
      // At the end of the fade: the aim disappears at once.
      if (part.graphic)
        part.graphic->Object().RequireComponent<engine::Animator>().Play("Aim_Fade_Out", 0, 1.0f);
    }
    // The same values once per aim, as the scene has always done; none without aims.
    if (catcherMiddle) catcherMiddle->color = blue ? blueMiddleColor : redMiddleColor;
    if (CurrentStage().coloredEQ) {
      WallLayer(wallMaterials, cageIndex).SetColor(baseColorID, blue ? cageBlueColor : cageRedColor);
      WallLayer(wallMaterials, alphaIndex).SetColor(baseColorID, blue ? alphaBlueColor : alphaRedColor);
      if (wallMesh) wallMesh->SetSharedMaterials(wallMaterials);
    }
    SetRoadLinesOpaque(blue ? alphaBlueColor : alphaRedColor);
  }
}

void CatcherController::SwitchAimState(bool state) {
  for (auto& aim : aimTransforms)
    if (aim) aim->Object().SetActive(state);
}

void CatcherController::SwitchPartsColor(bool startColor) {
  if (startColor) {
    for (auto& aim : aimTransforms)
      if (aim) PartMaterialOf(*aim).SetColor(baseColorID, PartOf(*aim).startColor);
    // Walls and road lines wait for the next CheckPartState.
    bool blue = false;
    if (!NextChipIsBlue(blue)) return;
    if (catcherMiddle) catcherMiddle->color = blue ? blueMiddleColor : redMiddleColor;
    return;
  }
  for (auto& aim : aimTransforms)
    if (aim) PartMaterialOf(*aim).SetColor(baseColorID, spinPartsColor);
  if (catcherMiddle) catcherMiddle->color = spinPartsColor;
  if (CurrentStage().coloredEQ) {
    WallLayer(wallMaterials, cageIndex).SetColor(baseColorID, spinPartsColor);
    // The translucent layer keeps its own transparency.
    engine::Material& alpha = WallLayer(wallMaterials, alphaIndex);
    const float keptAlpha = alpha.GetColor(baseColorID).a;
    alpha.SetColor(baseColorID, {spinPartsColor.r, spinPartsColor.g, spinPartsColor.b, keptAlpha});
  }
  if (catcherMiddle) SetRoadLinesOpaque(catcherMiddle->color);
}

void CatcherController::MiddleAlphaUp() {
  if (!catcherMiddle) return;
  engine::Color c = catcherMiddle->color;
  c.a = middleAlpha * 1.5f;
  catcherMiddle->color = c;
}
