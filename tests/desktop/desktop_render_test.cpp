// Drawing through a real GL context (SDL's offscreen driver needs no display). Every test here
// skips when no context can be made on the machine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/desktop/DesktopBackend.h"

namespace {

using engine::Color;

// Most sample points below are derived from this size, but the text test's label spans columns 10
// to 159 in plain numbers, so the window must stay at least 160 wide.
constexpr int kWidth = 200, kHeight = 150;
// About 26, 51, 77 in bytes. The three channels differ, so swapped channels would show, and the
// colour can't be mistaken for the black that a frame without a camera clears to.
const Color kClear{0.1f, 0.2f, 0.3f, 1};

// Channels are int, not uint8_t, so Near can subtract them and get a negative difference. Alpha is
// dropped because the checks look only at colour.
struct Pixel {
  int r, g, b;
};

// Rows are stored from the top, four bytes to a pixel with no padding. In a frame 200 wide, x 2
// and row 147 start at byte (147 * 200 + 2) * 4 = 117608. Nothing is range-checked, so the caller
// keeps x and yFromTop inside the image.
Pixel At(const desktop::RgbaImage& image, int x, int yFromTop) {
  const uint8_t* p = &image.pixels[(static_cast<size_t>(yFromTop) * image.width + x) * 4];
  return {p[0], p[1], p[2]};
}

// Each channel is compared by itself after the float colour is rounded to a byte: red 0.1 becomes
// 26, so 23 to 29 pass at the default tolerance. The alpha of c is ignored.
bool Near(Pixel p, Color c, int tolerance = 3) {
  return std::abs(p.r - static_cast<int>(c.r * 255 + 0.5f)) <= tolerance &&
         std::abs(p.g - static_cast<int>(c.g * 255 + 0.5f)) <= tolerance &&
         std::abs(p.b - static_cast<int>(c.b * 255 + 0.5f)) <= tolerance;
}

// Gives each test its own world and its own hidden-window backend, since gtest builds a new
// fixture object per test. Tests fill world_ through the Add helpers, run frames through backend_,
// and then compare single pixels of the picture read back.
class DesktopDrawing : public ::testing::Test {
 protected:
  // SetUp asks this while filling in the options. A constructor could not: during base
  // construction the call would reach this version and not the override in DesktopDrawingEs.
  virtual bool PreferEs() const { return false; }
  // The last argument of setenv is 0, so a driver already chosen in the environment is kept. When
  // Open fails, the skip keeps the test body from running, but TearDown still runs.
  void SetUp() override {
    // No display on build machines: the offscreen driver gives a GL context through EGL.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    desktop::DesktopOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.hidden = true;
    options.msaaSamples = 0;  // crisp edges for exact pixel checks
    options.audioEnabled = false;
    options.maxFps = 0;
    options.preferEs = PreferEs();
    // One file per test and process: tests of this suite and of other builds run side by side.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Both suites have a test called CubeUiImageAndClearColourReachTheScreenshot, so the suite
    // name is needed to keep their files apart. The process id does the same for two builds
    // running at once.
    screenshot_ = (std::filesystem::path(::testing::TempDir()) /
                   (std::string("velmora_frame_") + test->test_suite_name() + "_" + test->name() + "_" +
                    std::to_string(getpid()) + ".png"))
                      .string();
    options.screenshotPath = screenshot_;
    backend_ = std::make_unique<desktop::DesktopBackend>(options);
    std::string error;
    if (!backend_->Open(&error)) GTEST_SKIP() << "no GL context on this machine: " << error;
    backend_->Attach(world_);
    // The test that counts skipped frames turns this on again for itself. The others read their
    // pixels back and leave it off.
    backend_->SetSwapEnabled(false);
  }
  // The error_code overload does not throw, so a file that was never written, as after a skip, or
  // one that can't be removed does not fail the test.
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove(screenshot_, ignored);
  }

  // The camera stands 5 units in front of the origin and looks along +z, so an object left at the
  // origin is in the middle of the view, and a smaller z brings it nearer.
  void AddCamera() {
    auto& camera = world_.CreateObject("Main Camera").AddComponent<engine::Camera>();
    camera.isMain = true;
    camera.clear = engine::CameraClear::SolidColor;
    camera.backgroundColor = kClear;
    camera.GetTransform().SetPosition({0, 0, -5});
  }

  // Each call makes its own material, so colouring one cube leaves the others alone. The cube
  // starts at the origin; callers use the returned renderer to move it, scale it or give it
  // another mesh.
  engine::MeshRenderer& AddCube(Color color) {
    auto& cube = world_.CreateObject("Cube").AddComponent<engine::MeshRenderer>();
    cube.SetMesh(engine::MeshShape::Primitive(engine::PrimitiveKind::Cube));
    auto material = std::make_shared<engine::Material>("cube");
    material->SetMainColor(color);
    cube.SetSharedMaterial(material);
    return cube;
  }

  // Widgets must be created under the returned object's transform. With one unit to a pixel, the
  // numbers given to PlaceAt can be compared directly with sample positions.
  engine::GameObject& AddCanvas() {
    auto& root = world_.CreateObject("Canvas");
    auto& canvas = root.AddComponent<engine::ui::Canvas>();
    canvas.scaleWithScreenSize = false;  // canvas units are pixels
    return root;
  }

  // This advances the world by 1/60 s as well as drawing it, so animations and the rewarded video
  // move on with every call.
  desktop::RgbaImage DrawOneFrame() {
    backend_->Step(world_, 1.0 / 60);
    desktop::RgbaImage image;
    backend_->ReadFrame(image);
    return image;
  }

  // Reads the PNG that Step leaves at screenshot_, not ReadFrame, so the file's size and row order
  // are checked too. An ASSERT here returns only from this helper, which is why its callers do
  // nothing after it.
  void CheckCubeUiImageAndClearColour() {
    AddCamera();
    AddCube({1, 0, 0, 1});
    auto& image = world_.CreateObject("Badge", &AddCanvas().transform());
    // Anchored at the top right, the badge covers columns 160 to 199 and rows 0 to 29. The samples
    // at columns 195 and 155 therefore fall five pixels on either side of its left edge.
    image.AddComponent<engine::ui::RectTransform>().PlaceAt({1, 1}, {0, 0}, {40, 30});  // top-right corner
    image.AddComponent<engine::ui::Image>().color = {0, 1, 0, 1};

    backend_->Step(world_, 1.0 / 60);
    desktop::RgbaImage png;
    std::string error;
    // This has to stop the check, since At would index into an empty picture if loading failed.
    ASSERT_TRUE(desktop::LoadImageFile(screenshot_, png, &error)) << error;
    ASSERT_EQ(png.width, kWidth);
    ASSERT_EQ(png.height, kHeight);

    const Pixel centre = At(png, kWidth / 2, kHeight / 2);
    // Shading decides the exact red, so this is only a lower limit. It still rules out the clear
    // colour, whose red is about 26.
    EXPECT_GT(centre.r, 120) << "the lit red cube fills the middle";
    EXPECT_LT(centre.g, 10);
    EXPECT_LT(centre.b, 10);
    EXPECT_TRUE(Near(At(png, 2, kHeight - 3), kClear)) << "bottom-left corner shows the camera's clear colour";
    EXPECT_TRUE(Near(At(png, kWidth - 5, 5), {0, 1, 0, 1})) << "the UI image sits over the top-right corner";
    EXPECT_TRUE(Near(At(png, kWidth - 45, 5), kClear)) << "and only there";
  }

  // Members are destroyed in reverse order, so the backend, which was attached to this world, goes
  // first. Keep world_ declared before backend_.
  engine::World world_;
  std::unique_ptr<desktop::DesktopBackend> backend_;
  std::string screenshot_;
};

// The same shaders serve a desktop core context and an ES one.
class DesktopDrawingEs : public DesktopDrawing {
 protected:
  bool PreferEs() const override { return true; }
};

TEST_F(DesktopDrawing, CubeUiImageAndClearColourReachTheScreenshot) { CheckCubeUiImageAndClearColour(); }

TEST_F(DesktopDrawingEs, CubeUiImageAndClearColourReachTheScreenshot) {
  // Without this, a backend that ignored the preference would pass by repeating the desktop run.
  EXPECT_TRUE(backend_->IsEs());
  CheckCubeUiImageAndClearColour();
}

TEST_F(DesktopDrawing, TransparentMaterialBlendsOverWhatIsBehind) {
  AddCamera();
  AddCube({1, 0, 0, 1});
  // A half-transparent white quad between camera and cube, covering the left half of the view.
  auto& veil = AddCube({1, 1, 1, 0.5f});
  veil.SetMesh(engine::MeshShape::Primitive(engine::PrimitiveKind::Quad));
  // Three units wide and centred at x = -1.5, the quad ends at x = 0, which projects to the middle
  // column at any depth. The samples lie ten pixels to each side of that edge, close enough to the
  // middle to hit the cube.
  veil.GetTransform().SetPosition({-1.5f, 0, -2});
  veil.GetTransform().SetLocalScale({3, 3, 1});

  const desktop::RgbaImage frame = DrawOneFrame();
  const Pixel covered = At(frame, kWidth / 2 - 10, kHeight / 2);
  const Pixel bare = At(frame, kWidth / 2 + 10, kHeight / 2);
  EXPECT_GT(covered.g, 80) << "white blended over red turns pink";
  // For whole numbers this means covered.r is at least bare.r: laying white over red must not
  // darken the red.
  EXPECT_GT(covered.r, bare.r - 1);
  EXPECT_LT(bare.g, 10) << "the uncovered half stays red";
}

TEST_F(DesktopDrawing, FilledImageShowsOnlyItsFraction) {
  auto& panel = world_.CreateObject("Bar", &AddCanvas().transform());
  panel.AddComponent<engine::ui::RectTransform>().Stretch();
  auto& bar = panel.AddComponent<engine::ui::Image>();
  bar.color = {1, 1, 0, 1};
  bar.type = engine::ui::ImageType::Filled;
  bar.fillMethod = engine::ui::FillMethod::Horizontal;
  // A quarter of 200 columns puts the edge at column 50, and the samples at 48 and 52 sit close on
  // either side of it.
  bar.SetFillAmount(0.25f);

  const desktop::RgbaImage frame = DrawOneFrame();  // no camera: the scene clears to black
  EXPECT_TRUE(Near(At(frame, 10, kHeight / 2), {1, 1, 0, 1}));
  EXPECT_TRUE(Near(At(frame, kWidth / 4 - 2, kHeight / 2), {1, 1, 0, 1}));
  EXPECT_TRUE(Near(At(frame, kWidth / 4 + 2, kHeight / 2), Color::Black()));
  EXPECT_TRUE(Near(At(frame, kWidth - 10, kHeight / 2), Color::Black()));
}

TEST_F(DesktopDrawing, RadialFillSweepsFromItsOriginInItsDirection) {
  struct Case {
    int origin;
    bool clockwise;
    // Which quadrants (lower-left, lower-right, upper-left, upper-right) a quarter fill covers.
    bool lowerLeft, lowerRight, upperLeft, upperRight;
  };
  const Case cases[] = {
      {0, true, true, false, false, false},   // from the bottom, clockwise: toward the left
      {0, false, false, true, false, false},  // from the bottom, counter-clockwise: toward the right
      {2, true, false, false, false, true},   // from the top, clockwise: toward the right
      {1, true, false, true, false, false},   // from the right, clockwise: downward
  };
  auto& root = AddCanvas();
  auto& object = world_.CreateObject("Timer", &root.transform());
  object.AddComponent<engine::ui::RectTransform>().Stretch();
  auto& timer = object.AddComponent<engine::ui::Image>();
  timer.type = engine::ui::ImageType::Filled;
  timer.fillMethod = engine::ui::FillMethod::Radial360;
  // A quarter turn that starts on one axis ends on the next, so exactly one quadrant is filled.
  // The quadrant centres lie well away from both edges of the sweep.
  timer.SetFillAmount(0.25f);
  for (const Case& c : cases) {
    // The same image is used for every case, so each frame must also pick up the changed origin
    // and direction.
    timer.fillOrigin = c.origin;
    timer.fillClockwise = c.clockwise;
    const desktop::RgbaImage frame = DrawOneFrame();
    // Quadrant centres (rows counted from the top of the picture).
    const int left = kWidth / 4, right = kWidth * 3 / 4, upper = kHeight / 4, lower = kHeight * 3 / 4;
    const std::string what = "origin " + std::to_string(c.origin) + (c.clockwise ? " clockwise" : " counter-clockwise");
    // Comparing with the expected flag checks both ways: the covered quadrant must be lit and the
    // other three dark.
    EXPECT_EQ(At(frame, left, lower).r > 128, c.lowerLeft) << what;
    EXPECT_EQ(At(frame, right, lower).r > 128, c.lowerRight) << what;
    EXPECT_EQ(At(frame, left, upper).r > 128, c.upperLeft) << what;
    EXPECT_EQ(At(frame, right, upper).r > 128, c.upperRight) << what;
  }
}

TEST_F(DesktopDrawing, RewardedVideoCoversTheGameUntilItEnds) {
  AddCamera();
  bool watched = false;
  backend_->AdPresenter().Show(0.05f, [&](bool toEnd) { watched = toEnd; });
  const desktop::RgbaImage covered = DrawOneFrame();
  EXPECT_FALSE(Near(At(covered, 2, kHeight - 3), kClear)) << "the overlay hides the scene";
  // With the frame drawn above this makes six steps, 0.1 s of game time, twice the 0.05 s the
  // video was given.
  for (int i = 0; i < 5; ++i) backend_->Step(world_, 1.0 / 60);
  EXPECT_TRUE(watched);
  EXPECT_TRUE(Near(At(DrawOneFrame(), 2, kHeight - 3), kClear)) << "and is gone afterwards";
}

TEST_F(DesktopDrawing, AnimatorsScaleWidgetsAndFadeWhatIsBelowThem) {
  auto controller = std::make_shared<engine::AnimatorController>();
  // Each state has one track with a single key at time 0, so its value holds steady and the result
  // does not depend on how far the animation has run.
  controller->states.push_back({"Half", 0, 1, false, {{engine::AnimProperty::Scale, {{0, {0.5f, 0.5f, 1}}}}}});
  controller->states.push_back({"Gone", 0, 1, false, {{engine::AnimProperty::Alpha, {{0, {0, 0, 0}}}}}});
  auto& panel = world_.CreateObject("Panel", &AddCanvas().transform());
  panel.AddComponent<engine::ui::RectTransform>().Stretch();
  auto& animator = panel.AddComponent<engine::Animator>();
  animator.SetController(controller);
  // The image is on a child, not on the animated panel, so scale and alpha both have to pass down
  // the hierarchy to change the picture.
  auto& child = world_.CreateObject("Fill", &panel.transform());
  child.AddComponent<engine::ui::RectTransform>().Stretch();
  child.AddComponent<engine::ui::Image>().color = {1, 0, 1, 1};
  world_.FlushAwake();  // an animator enters its default states when it wakes

  animator.Play("Half");
  desktop::RgbaImage frame = DrawOneFrame();
  EXPECT_TRUE(Near(At(frame, kWidth / 2, kHeight / 2), {1, 0, 1, 1})) << "the middle stays covered";
  // At half scale the panel covers columns 50 to 149 and about rows 38 to 112, so the sample at
  // column 25, row 18 is outside it.
  EXPECT_TRUE(Near(At(frame, kWidth / 8, kHeight / 8), Color::Black())) << "the panel shrank about its centre";

  animator.Play("Gone");
  frame = DrawOneFrame();
  EXPECT_TRUE(Near(At(frame, kWidth / 2, kHeight / 2), Color::Black())) << "the parent's alpha hides the child";
}

TEST_F(DesktopDrawing, TextIsDrawnInsideItsRectangle) {
  auto& label = world_.CreateObject("Label", &AddCanvas().transform());
  label.AddComponent<engine::ui::RectTransform>().PlaceAt({0, 0}, {10, 10}, {150, 40});  // bottom-left
  auto& text = label.AddComponent<engine::ui::Text>();
  text.text = "Velmora";
  text.fontSize = 24;
  text.color = Color::White();

  const desktop::RgbaImage frame = DrawOneFrame();
  int inside = 0, outside = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool lit = At(frame, x, y).r > 128;
      // Canvas positions count up from the bottom and picture rows down from the top: row 149
      // becomes 0, which lets the rectangle be tested with the same numbers PlaceAt was given.
      const int yUp = kHeight - 1 - y;
      const bool inRect = x >= 10 && x < 160 && yUp >= 10 && yUp < 50;
      (inRect ? inside : outside) += lit ? 1 : 0;
    }
  // The exact count depends on the font's shapes and smoothing, so only a low floor is asked for.
  EXPECT_GT(inside, 100) << "glyph pixels inside the label's rectangle";
  EXPECT_EQ(outside, 0) << "and none elsewhere";
}

TEST_F(DesktopDrawing, SpriteTakesItsColourAndShape) {
  AddCamera();
  auto& sprite = world_.CreateObject("Dot").AddComponent<engine::SpriteRenderer>();
  sprite.sprite = engine::sprites::kCircle;
  sprite.color = {0, 0, 1, 1};
  sprite.size = {4, 4};

  const desktop::RgbaImage frame = DrawOneFrame();
  EXPECT_TRUE(Near(At(frame, kWidth / 2, kHeight / 2), {0, 0, 1, 1}, 4)) << "the circle's middle";
  // The circle's bounding square corner is outside the circle: clear colour there.
  const float pixelsPerUnit = kHeight / (2 * 5 * std::tan(30 * engine::kDegToRad));
  // With a 60-degree view from 5 units away, a unit is about 26 pixels, so the circle's radius of
  // 2 is about 52 and reach is 46. Going 46 both across and up is about 65 pixels from the centre:
  // inside the bounding square but outside the circle. Moving AddCamera's camera means changing
  // the 5 in this sum.
  const int reach = static_cast<int>(2 * pixelsPerUnit * 0.9f);
  EXPECT_TRUE(Near(At(frame, kWidth / 2 - reach, kHeight / 2 - reach), kClear, 4));
}

}  // namespace

namespace {

// A scene shaped like a level: sky, road, a ring of eight parts, chips, equalizer bars, a burst of
// particles and a HUD. It checks that everything the game uses draws without a GL error, and
// leaves the picture in the test folder for a look.
TEST_F(DesktopDrawing, LevelShapedSceneDrawsWithoutErrors) {
  // Capturing starts before the scene is built, so warnings raised while setting it up count in
  // the check at the end.
  engine::LogCapture log;
  // AddCamera is not used here because it clears to a solid colour, which would leave no sky to
  // check.
  auto& cameraObject = world_.CreateObject("Main Camera");
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.isMain = true;
  cameraObject.transform().SetPosition({0, 2.2f, -5});
  cameraObject.transform().SetRotation(engine::Quat::Euler(12, 0, 0));
  auto sky = std::make_shared<engine::Material>("sky", "Skybox");
  sky->SetColor("_TopColor", {0.05f, 0.02f, 0.2f, 1});
  sky->SetColor("_HorizonColor", {0.9f, 0.3f, 0.5f, 1});
  sky->SetColor("_BottomColor", {0.1f, 0.05f, 0.1f, 1});
  world_.Service<engine::RenderSettings>().skybox = sky;

  // The return type is spelled out because a lambda would otherwise deduce a plain MeshRenderer
  // and try to return a copy, not the one in the scene.
  auto addBox = [&](const char* name, engine::Vec3 at, engine::Vec3 scale, Color color) -> engine::MeshRenderer& {
    auto& r = AddCube(color);
    r.Object().SetName(name);
    r.GetTransform().SetPosition(at);
    r.GetTransform().SetLocalScale(scale);
    return r;
  };
  addBox("Road", {0, -1.3f, 40}, {2.4f, 0.1f, 90}, {0.15f, 0.15f, 0.2f, 1});
  const Color red{0.95f, 0.2f, 0.25f, 1}, blue{0.2f, 0.45f, 1, 1};
  auto& ring = world_.CreateObject("Catcher");
  for (int i = 0; i < 8; ++i) {
    auto& part = world_.CreateObject("Part", &ring.transform()).AddComponent<engine::MeshRenderer>();
    // Parts start every 45 degrees but span 43, beginning one degree in: the first runs from 1 to
    // 44 and the next from 46 to 89, leaving a two-degree gap between neighbours.
    part.SetMesh(engine::MeshShape::Ring({0.75f, 1.0f, i * 45.0f + 1, 43, 0.3f}));
    part.material().SetMainColor(i % 2 ? blue : red);
  }
  for (int i = 0; i < 6; ++i) {
    addBox("Chip", {0, -0.9f, 4.0f + i * 3}, {0.35f, 0.35f, 0.35f}, i % 2 ? blue : red);
    // Centre and height grow together so that every bar stands at y = -1.3: for i % 3 = 2 the
    // centre is -0.4 and the height 1.8. The right-hand row uses i + 1, so facing bars differ in
    // height.
    addBox("Bar", {-2.5f, -1 + 0.3f * (i % 3), 6.0f + i * 4}, {0.4f, 0.6f + 0.6f * (i % 3), 0.4f}, {0.3f, 0.9f, 0.8f, 1});
    addBox("Bar", {2.5f, -1 + 0.3f * ((i + 1) % 3), 6.0f + i * 4}, {0.4f, 0.6f + 0.6f * ((i + 1) % 3), 0.4f},
           {0.3f, 0.9f, 0.8f, 1});
  }
  auto& middle = world_.CreateObject("Middle", &ring.transform()).AddComponent<engine::SpriteRenderer>();
  middle.sprite = engine::sprites::kCircle;
  middle.color = {1, 1, 1, 0.5f};
  middle.size = {1.2f, 1.2f};
  auto& burst = world_.CreateObject("Burst").AddComponent<engine::ParticleSystem>();
  burst.burstCount = 40;
  burst.startColor = {1, 0.8f, 0.3f, 1};
  burst.Play();

  auto& hud = AddCanvas();
  auto& score = world_.CreateObject("Score", &hud.transform());
  score.AddComponent<engine::ui::RectTransform>().PlaceAt({0.5f, 1}, {0, -4}, {180, 28});
  auto& scoreText = score.AddComponent<engine::ui::Text>();
  scoreText.text = "Score 42";
  scoreText.fontSize = 22;
  auto& progress = world_.CreateObject("Progress", &hud.transform());
  // The score above takes rows 4 to 31, so starting 36 down leaves the bar four pixels clear of
  // it.
  progress.AddComponent<engine::ui::RectTransform>().PlaceAt({0.5f, 1}, {0, -36}, {160, 8});
  auto& bar = progress.AddComponent<engine::ui::Image>();
  bar.type = engine::ui::ImageType::Filled;
  bar.fillMethod = engine::ui::FillMethod::Horizontal;
  bar.SetFillAmount(0.6f);
  auto& button = world_.CreateObject("Pause", &hud.transform());
  button.AddComponent<engine::ui::RectTransform>().PlaceAt({0, 0}, {6, 6}, {60, 30});
  auto& buttonImage = button.AddComponent<engine::ui::Image>();
  buttonImage.sprite = engine::sprites::kRoundedRect;
  buttonImage.type = engine::ui::ImageType::Sliced;
  buttonImage.color = {0.2f, 0.2f, 0.3f, 0.9f};
  auto& timer = world_.CreateObject("Timer", &hud.transform());
  timer.AddComponent<engine::ui::RectTransform>().PlaceAt({1, 0}, {-6, 6}, {30, 30});
  auto& timerImage = timer.AddComponent<engine::ui::Image>();
  timerImage.sprite = engine::sprites::kCircle;
  timerImage.type = engine::ui::ImageType::Filled;
  timerImage.SetFillAmount(0.7f);

  // Ten steps are a sixth of a second, giving the burst time to spread before the picture is
  // taken.
  for (int i = 0; i < 10; ++i) backend_->Step(world_, 1.0 / 60);
  desktop::RgbaImage frame;
  backend_->ReadFrame(frame);
  // The file has a fixed name and TearDown does not remove it, so it stays until the next run
  // overwrites it. A failed write does not fail the test.
  desktop::WritePng((std::filesystem::path(::testing::TempDir()) / "velmora_desktop_level.png").string(), frame.width,
                    frame.height, frame.pixels.data(), nullptr);
  EXPECT_EQ(backend_->GlErrors(), 0);
  EXPECT_EQ(log.Count(engine::LogChannel::Warning) + log.Count(engine::LogChannel::Error), 0);
  // The sky is brighter toward the horizon than at the top of the view.
  const Pixel top = At(frame, 3, 3);
  // Red tells the sky's bands apart best, at 0.05 on top and 0.9 at the horizon. Pitched down 12
  // degrees, a 60-degree view has its horizon near row 47, so row 55 is close to it and row 3 far
  // above.
  EXPECT_LT(top.r, At(frame, 3, kHeight / 2 - 20).r);
}

}  // namespace

TEST_F(DesktopDrawing, TheStartupPictureShowsItsTitleOverItsBackground) {
  desktop::StartupPicture picture;
  picture.background = kClear;
  picture.title = {.text = "VELMORA", .color = {1, 0, 0, 1}, .height = 0.2f, .centre = 0.5f, .bold = true};
  // No Step is needed: the picture is drawn by this call and can be read back straight after it.
  backend_->ShowStartupPicture(picture);
  desktop::RgbaImage frame;
  backend_->ReadFrame(frame);
  EXPECT_TRUE(Near(At(frame, 2, 2), kClear)) << "the background fills the window";
  int red = 0;
  for (int x = 0; x < frame.width; ++x) {
    const Pixel p = At(frame, x, frame.height / 2);
    // The comparison adds 1 or 0. The strict limits leave out edge pixels where the letters blend
    // into the background.
    red += p.r > 200 && p.g < 60 && p.b < 60;
  }
  EXPECT_GT(red, 5) << "the title's letters cross the middle row";
}

TEST_F(DesktopDrawing, AnUnchangedPictureIsNotDrawnAgainAndAChangeIs) {
  // SetUp turned this off, and the skipping counted here is tested with it on.
  backend_->SetSwapEnabled(true);
  auto& badge = world_.CreateObject("Badge", &AddCanvas().transform());
  badge.AddComponent<engine::ui::RectTransform>().PlaceAt({0.5f, 0.5f}, {0, 0}, {40, 30});
  auto& image = badge.AddComponent<engine::ui::Image>();
  image.color = {0, 1, 0, 1};
  // Stepping alone does not force a redraw: nothing in the scene changes between these four
  // frames.
  for (int i = 0; i < 4; ++i) backend_->Step(world_, 1.0 / 60);
  EXPECT_EQ(backend_->SkippedFrames(), 3) << "the first frame is drawn, the three after it are the same";
  image.color = {0, 0, 1, 1};
  backend_->Step(world_, 1.0 / 60);
  EXPECT_EQ(backend_->SkippedFrames(), 3) << "a new colour is drawn";
  // The image is not set to Filled here, so the check is only that a new amount causes a redraw,
  // not how it looks.
  image.SetFillAmount(0.5f);
  backend_->Step(world_, 1.0 / 60);
  EXPECT_EQ(backend_->SkippedFrames(), 3) << "so is a new fill";
  // A last unchanged step shows that skipping resumes after a change; without it, a backend that
  // kept redrawing from then on would still pass.
  backend_->Step(world_, 1.0 / 60);
  EXPECT_EQ(backend_->SkippedFrames(), 4);
}
