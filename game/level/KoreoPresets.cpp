// Applying one stage and one colour style to the level before it is laid out.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/CatcherBase.h"
#include "game/level/DesignerList.h"
#include "game/level/EffectManager.h"
#include "game/level/IndependentEQ.h"
#include "game/level/KoreoManager.h"
#include "game/level/Linked.h"
#include "game/progress/Settings.h"
#include "music/MusicPlayer.h"

namespace {
// Each use indexes the list again: a bad index stops the set-up at its first use.
template <class List>
auto& At(List& list, int index, const char* what) {
  return DesignerAt(list, index, std::string("EffectManager.") + what);
}
}  // namespace

void KoreoManager::Presets(int trackID, int colorSetID) {
  EffectManager& effects = Linked(_effectManager, "KoreoManager", "_effectManager");
  CatcherBase& catcher = Linked(_catcherController, "KoreoManager", "_catcherController");
  music::MusicPlayer& player = Linked(musicPlayer, "KoreoManager", "musicPlayer");

  // Playback waits for the first tap.
  player.Load(At(effects.stages, trackID, "stages").koreo, 0, false);
  koreo = At(effects.stages, trackID, "stages").koreo;
  eventID = At(effects.stages, trackID, "stages").eventID;
  GetWorld().Service<engine::RenderSettings>().skybox = At(effects.stages, trackID, "stages").skybox;
  Linked(effects.road, "EffectManager", "road").SetSharedMaterials(At(effects.stages, trackID, "stages").roadMaterials);

  engine::GameObject& background =
      GetWorld().Instantiate(Linked(At(effects.stages, trackID, "stages").background, "StagesSettings", "background"));
  // A background without an equalizer still gets its colours painted: the empty entry only stops
  // the set-up where the equalizers are started, after the catcher and the chips are coloured.
  IndependentEQ* backgroundEQ = background.transform().GetChild(0).Object().GetComponent<IndependentEQ>();
  if (!backgroundEQ)
    engine::Log::Error("the background '" + background.Name() + "' has no IndependentEQ on its first child '" +
                       background.transform().GetChild(0).Object().Name() + "'; give the stage's template one");
  eqs.emplace_back(backgroundEQ);

  for (size_t k = 0; k < catcher.aimTransforms.size(); ++k) {
    engine::Transform& aim = Linked(catcher.aimTransforms[k], "CatcherController", "aimTransforms[" + std::to_string(k) + "]");
    const StyleSettings& style = At(effects.styles, colorSetID, "styles");
    const bool even = k % 2 == 0;
    engine::Transform* part = aim.Parent();
    if (!part) throw std::runtime_error("aim marker '" + aim.Object().Name() + "' has no part as its parent");
    part->Object().RequireComponent<engine::MeshRenderer>().material().SetColor(
        CatcherBase::baseColorID, even ? style.firstPartColor : style.secondPartColor);
    aim.GetChild(0).Object().RequireComponent<engine::SpriteRenderer>().color =
        even ? style.firstAimColor : style.secondAimColor;
  }

  const StyleSettings& style = At(effects.styles, colorSetID, "styles");
  catcher.redMiddleColor = style.firstMiddleColor;
  catcher.blueMiddleColor = style.secondMiddleColor;
  catcher.alphaRedColor = style.alphaFirstColor;
  catcher.alphaBlueColor = style.alphaSecondColor;
  catcher.cageRedColor = style.cageFirstColor;
  catcher.cageBlueColor = style.cageSecondColor;

  // Every chip shares one of these two materials, so this colours the whole level's chips.
  Linked(effects.redChipsMat, "EffectManager", "redChipsMat").SetColor(CatcherBase::baseColorID, style.firstPartColor);
  Linked(effects.blueChipsMat, "EffectManager", "blueChipsMat").SetColor(CatcherBase::baseColorID, style.secondPartColor);

  // A background may go without a special effect; then the designer's value stays.
  try {
    if (engine::Transform* effect = background.transform().Find("SpecialEffect"))
      At(effects.stages, trackID, "stages").specialEffect = effect->Object().GetComponent<engine::ParticleSystem>();
  } catch (...) {
  }

  for (size_t i = 0; i < eqs.size(); ++i) Linked(eqs[i], "KoreoManager", "eqs[" + std::to_string(i) + "]").EQStart();

  StagesSettings& stage = At(effects.stages, trackID, "stages");
  if (stage.specialEffect)
    player.RegisterForEvents(stage.specialEffectID, *this, [this](const music::Event& evt) { SpecialEffectRegister(evt); });
}

void KoreoManager::SpecialEffectRegister(const music::Event& /*evt*/) {
  EffectManager& effects = Linked(_effectManager, "KoreoManager", "_effectManager");
  // The effect lives on the background copy; if that is gone there is nothing left to play.
  if (engine::ParticleSystem* effect = At(effects.stages, Orvane::Velmora::Settings::GetTargetTrackID(), "stages").specialEffect.Get())
    effect->Play();
}
