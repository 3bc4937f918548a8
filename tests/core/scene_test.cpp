/*
 * Loads scenes directly, from inside a component's Update and asynchronously, and checks which
 * objects outlive each load. A scene is a callback registered under an index that fills the world
 * it is given. Counters captured by reference show how often a scene was built and its components
 * woken. A load requested during a frame has taken effect by the time Frame returns.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {
struct Marker : engine::ComponentOf<Marker> {
  int* awakes = nullptr;
  void Awake() override { ++*awakes; }
};
struct Loader : engine::ComponentOf<Loader> {
  int target = 0;
  void Update() override { GetWorld().LoadScene(target); }
};
}  // namespace

TEST(Scenes, ReloadKeepsSurvivingObjectAndRebuildsTheRest) {
  engine::World world;
  int sceneAwakes = 0;
  int builds = 0;
  world.RegisterScene(0, [&](engine::World& w) {
    ++builds;
    // The pointer is assigned after AddComponent returns, so Awake has to run later than that;
    // otherwise it would increment through null.
    w.CreateObject("scenery").AddComponent<Marker>().awakes = &sceneAwakes;
    // The keeper is still there when scene 0 is built again, so without this test the second build
    // would add a duplicate.
    if (!w.Find("keeper")) w.DontDestroyOnLoad(w.CreateObject("keeper"));
  });
  world.RegisterScene(1, [&](engine::World& w) { w.CreateObject("level"); });
  world.LoadScene(0);
  engine::Ref<engine::GameObject> keeper(world.Find("keeper"));
  engine::Ref<engine::GameObject> scenery(world.Find("scenery"));
  ASSERT_TRUE(keeper);

  auto& loader = world.CreateObject("loader").AddComponent<Loader>();
  loader.target = 1;
  world.Frame(1.0 / 60);
  EXPECT_EQ(world.ActiveScene(), 1);
  EXPECT_TRUE(keeper) << "survives the load";
  EXPECT_FALSE(scenery);
  EXPECT_NE(world.Find("level"), nullptr);

  world.LoadScene(0);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(sceneAwakes, 2);
  EXPECT_TRUE(keeper);
  EXPECT_EQ(world.Find("level"), nullptr);
}

TEST(Scenes, AsyncLoadReportsProgressThenBuilds) {
  engine::World world;
  world.RegisterScene(0, [](engine::World&) {});
  world.RegisterScene(1, [](engine::World& w) { w.CreateObject("level"); });
  world.LoadScene(0);
  auto load = world.LoadSceneAsync(1);
  std::vector<float> progress;
  // The limit of 30 frames turns a load that never finishes into a failed assertion instead of an
  // endless loop.
  for (int i = 0; i < 30 && !load->done; ++i) {
    world.Frame(1.0 / 60);
    progress.push_back(load->progress);
  }
  ASSERT_TRUE(load->done);
  EXPECT_GT(progress.size(), 3u);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
  EXPECT_NE(world.Find("level"), nullptr);
}

TEST(Scenes, UnknownIndexIsAnError) {
  engine::World world;
  engine::LogCapture log;
  world.LoadScene(7);
  EXPECT_TRUE(log.Contains("scene 7"));
}
