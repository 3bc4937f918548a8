// Applying a stage and a colour style before the level is laid out.
#include <gtest/gtest.h>

#include "engine/render/RenderSettings.h"
#include "level/LevelRig.h"
#include "music/EventDispatcher.h"

using namespace level_test;

namespace {
// The aim hangs under its part, so the lookup goes up to the parent and reads the colour from that
// renderer's own material.
engine::Color PartColorOf(LevelRig& rig, size_t aim) {
  return rig.catcher->aimTransforms[aim]->Parent()->Object().GetComponent<engine::MeshRenderer>()->material().GetColor(
      CatcherController::baseColorID);
}
// The aim's picture sits on its first child, not on the aim transform itself.
engine::Color AimColorOf(LevelRig& rig, size_t aim) {
  return rig.catcher->aimTransforms[aim]->GetChild(0).Object().GetComponent<engine::SpriteRenderer>()->color;
}
}  // namespace

// Style 1 is picked through targetBall. Colours go by index parity, so aims 0, 2 and 4 take the
// first colours and 1 and 3 the second; with five aims, the last and the first match.
TEST(Presets, PaintsAlternatingPartsTheCatcherAndTheSharedChipMaterials) {
  RigOptions o;
  o.aims = 5;
  o.targetBall = 1;
  LevelRig rig(o);
  rig.Load();
  const StyleSettings& style = rig.effects->styles[1];
  for (size_t k = 0; k < 5; ++k) {
    const bool even = k % 2 == 0;
    EXPECT_EQ(PartColorOf(rig, k), even ? style.firstPartColor : style.secondPartColor) << "aim " << k;
    EXPECT_EQ(AimColorOf(rig, k), even ? style.firstAimColor : style.secondAimColor) << "aim " << k;
  }
  // Each part is painted through its own material copy, so the parts keep apart.
  EXPECT_TRUE(rig.catcher->aimTransforms[0]->Parent()->Object().GetComponent<engine::MeshRenderer>()->OwnsMaterial(0));
  // The style speaks of first and second, the catcher of red and blue: first goes to red and
  // second to blue in all three pairs.
  EXPECT_EQ(rig.catcher->redMiddleColor, style.firstMiddleColor);
  EXPECT_EQ(rig.catcher->blueMiddleColor, style.secondMiddleColor);
  EXPECT_EQ(rig.catcher->alphaRedColor, style.alphaFirstColor);
  EXPECT_EQ(rig.catcher->alphaBlueColor, style.alphaSecondColor);
  EXPECT_EQ(rig.catcher->cageRedColor, style.cageFirstColor);
  EXPECT_EQ(rig.catcher->cageBlueColor, style.cageSecondColor);
  // Red chips get the same colour as the even parts and blue chips the same as the odd ones, so a
  // chip can be matched to its part by eye.
  EXPECT_EQ(rig.effects->redChipsMat->GetColor(CatcherController::baseColorID), style.firstPartColor);
  EXPECT_EQ(rig.effects->blueChipsMat->GetColor(CatcherController::baseColorID), style.secondPartColor);
}

TEST(Presets, LoadsTheSongAndSetsSkyRoadAndBackground) {
  LevelRig rig;
  rig.Load();
  const StagesSettings& stage = rig.effects->stages[0];
  EXPECT_EQ(rig.koreo->koreo, rig.song);
  EXPECT_EQ(rig.koreo->eventID, "Chips");
  EXPECT_EQ(rig.koreo->musicPlayer->LoadedSong(), rig.song);
  EXPECT_FALSE(rig.koreo->musicPlayer->IsPlaying()) << "playback waits for the first tap";
  // The skybox belongs to the world's render settings, not to an object in the scene, so it is
  // read from the service.
  EXPECT_EQ(rig.world.Service<engine::RenderSettings>().skybox, stage.skybox);
  EXPECT_EQ(rig.effects->road->SharedMaterials(), stage.roadMaterials);
  // The background copy stands in the scene; its equalizer is started after the designer's.
  ASSERT_EQ(rig.koreo->eqs.size(), 2u);
  // Order matters here: index 0 is the designer's equalizer and index 1 the one from the stage's
  // background. The size assertion above ends the test before a short list could be indexed.
  EXPECT_EQ(rig.koreo->eqs[0].Get(), rig.designerEQ);
  IndependentEQ& background = *rig.koreo->eqs[1];
  EXPECT_FALSE(background.Object().IsTemplate());
  EXPECT_EQ(background.GetTransform().Parent()->Object().Name(), "Background");
  // The member lists are filled when an equalizer starts, so three members on both shows that
  // neither was passed over.
  EXPECT_EQ(background.leftFrequencyMembers.size(), 3u);
  EXPECT_EQ(rig.designerEQ->leftFrequencyMembers.size(), 3u);
}

// A bad index met during loading ends up in the log and the scene carries on without a layout,
// while a direct call to Presets throws to its caller.
TEST(Presets, ABadStageOrStyleStopsTheSetUpAtItsFirstUse) {
  {
    engine::LogCapture log;
    RigOptions o;
    o.targetBall = 7;
    LevelRig rig(o);
    rig.Load();
    EXPECT_TRUE(log.Contains("EffectManager.styles[7] does not exist"));
    EXPECT_EQ(rig.koreo->allObjectsOnRoad.size(), 0u) << "nothing is laid out";
    // Both equalizers are present although the style lookup failed, which pins the order: the
    // background is placed before the style is read.
    EXPECT_EQ(rig.koreo->eqs.size(), 2u) << "the steps before the style ran";
  }
  {
    engine::LogCapture log;
    LevelRig rig;
    rig.Load();
    EXPECT_THROW(rig.koreo->Presets(3, 0), std::out_of_range);
  }
}

// Three backgrounds are tried. A child with particles replaces the designer's effect, a child
// without them leaves the effect null and unregistered, and no child at all keeps the designer's
// effect and registers it.
TEST(Presets, BindsTheBackgroundsSpecialEffectToItsTrack) {
  struct Case {
    RigOptions::Effect child;
    bool keepsDesignerEffect, registered;
  };
  for (const Case c : {Case{RigOptions::Effect::WithParticles, false, true},
                       Case{RigOptions::Effect::WithoutParticles, false, false},
                       Case{RigOptions::Effect::None, true, true}}) {
    RigOptions o;
    o.backgroundEffect = c.child;
    LevelRig rig(o);
    engine::LogCapture log;
    rig.Load();
    EXPECT_EQ(log.Count(engine::LogChannel::Error), 0) << "the lookup's failure is swallowed";
    engine::ParticleSystem* effect = rig.effects->stages[0].specialEffect.Get();
    if (c.keepsDesignerEffect) {
      EXPECT_EQ(effect, rig.designerEffect);
    }
    if (c.child == RigOptions::Effect::WithParticles) {
      ASSERT_NE(effect, nullptr);
      EXPECT_EQ(effect->GetTransform().Parent()->Object().Name(), "Background");
    }
    if (c.child == RigOptions::Effect::WithoutParticles) {
      EXPECT_EQ(effect, nullptr);
    }
    auto& dispatcher = rig.world.Service<music::EventDispatcher>();
    EXPECT_EQ(dispatcher.HasListeners("SpecialEffect"), c.registered);
    if (c.registered) {
      // The event is sent by hand, with no music playing. A play count of exactly 1 also rules out
      // a double registration, which would give 2.
      dispatcher.Dispatch("SpecialEffect", Point(300, 0));
      EXPECT_EQ(effect->PlayCount(), 1u);
    }
  }
}

// A background without an effect child would still fall back on the designer's effect, so the test
// has to clear that one too.
TEST(Presets, WithNoEffectAtAllNothingIsRegistered) {
  RigOptions o;
  o.backgroundEffect = RigOptions::Effect::None;
  LevelRig rig(o);
  // The scene is loaded directly instead of through rig.Load(), which leaves a gap between
  // building and starting in which the field can be cleared. The Step below then runs the set-up.
  rig.world.LoadScene(1);  // built, not yet started
  rig.effects->stages[0].specialEffect = nullptr;
  rig.Step();
  EXPECT_EQ(rig.koreo->allObj, 2) << "the set-up ran through";
  EXPECT_FALSE(rig.world.Service<music::EventDispatcher>().HasListeners("SpecialEffect"));
}

// Fixes the order of the later steps: style colours, the designer's equalizer, the background's
// equalizer, then the special effect. The failure at the third keeps the fourth from running.
TEST(Presets, ABackgroundWithoutAnEqualizerStillGetsTheStyleThenStopsAtTheEqualizers) {
  RigOptions o;
  // The equalizer is looked up on the background's first child, so the bare template needs a child
  // for the search to fail on the missing component.
  o.customize = [](engine::World& w, KoreoManager&) {
    engine::GameObject& bare = w.CreateTemplate("BareBackground");
    w.CreateTemplate("Hills", &bare.transform());
    w.FindComponent<EffectManager>()->stages[0].background = bare;
  };
  LevelRig rig(o);
  engine::LogCapture log;
  rig.Load();
  EXPECT_TRUE(log.Contains("has no IndependentEQ on its first child 'Hills'"));
  EXPECT_EQ(rig.catcher->redMiddleColor, rig.effects->styles[0].firstMiddleColor);
  EXPECT_EQ(rig.effects->redChipsMat->GetColor(CatcherController::baseColorID), rig.effects->styles[0].firstPartColor);
  EXPECT_EQ(rig.designerEQ->leftFrequencyMembers.size(), 3u) << "the designer's equalizer comes first and starts";
  EXPECT_FALSE(rig.world.Service<music::EventDispatcher>().HasListeners("SpecialEffect")) << "the set-up stopped";
}
