// The catcher's colour operations: the next chip's colour shown on aims, middle, walls and road
// lines, the spin colour, the middle's flash, and the wall set-up that finds the wall materials.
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

namespace {
// The part that carries an aim node: the aim's parent. A scene without it is a designer error.
CatcherPart& PartOf(const engine::Transform& aim) {
  engine::Transform* parent = aim.Parent();
  if (!parent)
    throw std::runtime_error("catcher: aim node '" + aim.Object().Name() +
                             "' has no parent part; every aim must be child 0 of a CatcherPart");
  return parent->Object().RequireComponent<CatcherPart>();
}

engine::Material& PartMaterialOf(const engine::Transform& aim) {
  return aim.Parent()->Object().RequireComponent<engine::MeshRenderer>().material();
}
}  // namespace

void CatcherController::WallSetup() {
  engine::GameObject& background = *CurrentStage().background;
  engine::Transform& walls = background.transform().GetChild(0);
  engine::Transform& firstGroup = walls.GetChild(0);
  engine::Transform& secondGroup = walls.GetChild(1);
  wallMesh = firstGroup.GetChild(0).Object().RequireComponent<engine::MeshRenderer>();
  // The material objects themselves: the level's copy of the background uses the same ones, so a
  // colour written here shows on every wall segment.
  wallMaterials = wallMesh->SharedMaterials();
  for (int i = 0; i < firstGroup.ChildCount(); ++i) {
    firstGroup.GetChild(i).Object().RequireComponent<engine::MeshRenderer>().SetSharedMaterials(wallMaterials);
    secondGroup.GetChild(i).Object().RequireComponent<engine::MeshRenderer>().SetSharedMaterials(wallMaterials);
  }
  const bool firstIsAlpha =
      !wallMaterials.empty() && wallMaterials[0] && wallMaterials[0]->Name().find("Alpha") != std::string::npos;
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
      wallMaterials.at(cageIndex)->SetColor(baseColorID, blue ? cageBlueColor : cageRedColor);
      wallMaterials.at(alphaIndex)->SetColor(baseColorID, blue ? alphaBlueColor : alphaRedColor);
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
    wallMaterials.at(cageIndex)->SetColor(baseColorID, spinPartsColor);
    // The translucent layer keeps its own transparency.
    engine::Material& alpha = *wallMaterials.at(alphaIndex);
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
