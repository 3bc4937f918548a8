/*
 * Steps particle effects through world frames to see when they count as emitting and as playing,
 * then checks camera selection, screen projection and the sky setting.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"

TEST(ParticleSystem, PlayStopAndNaturalEnd) {
  engine::World world;
  auto& burst = world.CreateObject("chipParticle").AddComponent<engine::ParticleSystem>();
  burst.duration = 0.5f;
  burst.startLifetime = 0.5f;
  EXPECT_FALSE(burst.IsPlaying());
  burst.SetStartColor({1, 0, 0, 1});
  burst.Play();
  EXPECT_TRUE(burst.IsPlaying());
  EXPECT_EQ(burst.PlayCount(), 1u);
  EXPECT_EQ(burst.StartColor(), (engine::Color{1, 0, 0, 1}));
  // Six frames make 0.6 s, past the 0.5 s of emission. Particles born at the end of it live
  // another 0.5 s, until about 1.0 s.
  for (int i = 0; i < 6; ++i) world.Frame(0.1);
  EXPECT_FALSE(burst.IsEmitting());
  EXPECT_TRUE(burst.IsPlaying()) << "its last particles are still alive";
  // Eleven frames in all make 1.1 s, one frame beyond the last particle's life, so rounding in the
  // summed time cannot matter.
  for (int i = 0; i < 5; ++i) world.Frame(0.1);
  EXPECT_FALSE(burst.IsPlaying());

  burst.loop = true;
  burst.Play();
  // Three seconds is six times the duration, so a burst that ignored loop would have ended long
  // before.
  for (int i = 0; i < 30; ++i) world.Frame(0.1);
  EXPECT_TRUE(burst.IsPlaying()) << "a loop plays until stopped";
  burst.Stop();
  EXPECT_FALSE(burst.IsPlaying());
  // The count goes up with Play() calls and not with rounds of the loop.
  EXPECT_EQ(burst.PlayCount(), 2u);
}

TEST(ParticleSystem, PlayAndStopReachChildEffects) {
  engine::World world;
  auto& turbine = world.CreateObject("turbine");
  auto& root = turbine.AddComponent<engine::ParticleSystem>();
  root.loop = true;
  auto& flame = world.CreateObject("flame", &turbine.transform()).AddComponent<engine::ParticleSystem>();
  flame.loop = true;
  root.Play();
  EXPECT_TRUE(flame.IsPlaying());
  root.Stop();
  EXPECT_FALSE(flame.IsPlaying());
  // Passing false restricts the call to this one system and leaves the child stopped.
  root.Play(false);
  EXPECT_FALSE(flame.IsPlaying());
}

TEST(Camera, MainIsTheFirstLiveCameraFlaggedMain) {
  engine::World world;
  EXPECT_EQ(engine::Camera::Main(world), nullptr);
  auto& ui = world.CreateObject("ui camera").AddComponent<engine::Camera>();
  auto& hidden = world.CreateObject("hidden main").AddComponent<engine::Camera>();
  hidden.isMain = true;
  // The first camera flagged as main is made inactive, so the search has to skip it and reach the
  // later one.
  hidden.Object().SetActive(false);
  auto& main = world.CreateObject("Main Camera").AddComponent<engine::Camera>();
  main.isMain = true;
  world.FlushAwake();
  EXPECT_EQ(engine::Camera::Main(world), &main);
  // The two are the unflagged ui camera and the main one.
  EXPECT_EQ(engine::Camera::All(world).size(), 2u) << "inactive cameras are left out";
  (void)ui;

  world.Destroy(main.Object());
  // The ui camera is still live, but it is not flagged and does not stand in, so callers must
  // handle null.
  EXPECT_EQ(engine::Camera::Main(world), nullptr) << "a destroyed camera drops out";
}

TEST(Camera, WorldToScreenPutsTheViewCentreInTheMiddle) {
  engine::World world;
  auto& cam = world.CreateObject("cam").AddComponent<engine::Camera>();
  const engine::Vec2 screen{1080, 1920};
  // An untouched camera sits at the origin and looks along +z. A point straight ahead lands on
  // half of 1080 by 1920, and z carries its distance of 10.
  const engine::Vec3 centre = cam.WorldToScreenPoint({0, 0, 10}, screen);
  EXPECT_NEAR(centre.x, 540, 1e-3f);
  EXPECT_NEAR(centre.y, 960, 1e-3f);
  EXPECT_NEAR(centre.z, 10, 1e-5f);
  const engine::Vec3 right = cam.WorldToScreenPoint({1, 1, 10}, screen);
  EXPECT_GT(right.x, 540);
  // World up gives a larger screen y, so screen coordinates start at the bottom edge.
  EXPECT_GT(right.y, 960);
}

TEST(RenderSettings, SkyIsAWorldService) {
  engine::World world;
  auto sky = std::make_shared<engine::Material>("Sky Stage 1", "Skybox");
  world.Service<engine::RenderSettings>().skybox = sky;
  // The second lookup returns the same settings object, since the service is held by the world.
  EXPECT_EQ(world.Service<engine::RenderSettings>().skybox, sky);
}
