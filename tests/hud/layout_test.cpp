// The shipped HUD layout on a phone-shaped and a desktop-shaped screen: in every state of the HUD,
// whatever shows lies inside the screen, every label fits its box at a readable size with a real
// font, no two labels overlap, and buttons are large enough to hit with a finger. The panels shown
// over play (the tutorial, the second chance) leave the ring in sight.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "engine/ui/Graphic.h"
#include "game/scenes/CatcherData.h"
#include "hud/HudRig.h"
#include "hud/TextMeasure.h"

using namespace hud_test;
namespace ui = engine::ui;

namespace {

// The tests bring the HUD into one state after another on two screen shapes and pass each state to
// ExpectReadable. That check gathers the visible graphics with their resolved pixel rectangles,
// then tests each one alone and the labels against each other. Text is measured with real font
// files, so a longer title or number can fail a test without any change to the layout. Each state
// is set up from a new level start after the screen size is set.
constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";
constexpr float kMinFontPixels = 24;    // smallest label size that reads comfortably on either screen
constexpr float kMinButtonPixels = 80;  // a fingertip is about this wide on a phone
constexpr float kSlack = 0.5f;          // rounding of rectangles, in pixels

struct Shape {
  Vec2 screen;
  const char* name;
};
constexpr Shape kShapes[] = {{{1080, 1920}, "phone 1080x1920"}, {{1280, 720}, "desktop 1280x720"}};

// The object pointer does not own anything and the frame is a snapshot, so a list of these is good
// only until the next frame or scene load.
struct Shown {
  const GameObject* object;
  ui::UiFrame frame;
};

std::string Describe(const GameObject& object) {
  std::string path = object.Name();
  // Walks from the object up to the root and puts each parent's name in front, giving a path such
  // as Panel/Button that can be looked up in the layout.
  for (const engine::Transform* t = object.transform().Parent(); t; t = t->Parent())
    path = t->Object().Name() + "/" + path;
  return path;
}

std::string Describe(const ui::UiRect& r) {
  std::ostringstream out;
  out << "(" << r.min.x << ", " << r.min.y << ")-(" << r.max.x << ", " << r.max.y << ")";
  return out.str();
}

std::string LoadAsset(const engine::Resources& resources, const char* path) {
  const auto asset = resources.Load(path);
  if (!asset) throw std::runtime_error(std::string("missing asset ") + path);
  return asset->text;
}

// Where the ring shows on this screen: the catcher's camera from assets/level/catcher.json placed
// as the level places it, looking at a circle round every part of the ring however it is turned.
ui::UiRect RingOnScreen(engine::World& world, const engine::Resources& resources, Vec2 screen) {
  using namespace catcher_scene;
  const CatcherData data = ParseCatcherData(LoadAsset(resources, kCatcherFile), kCatcherFile);
  const RoadTuning road = ParseRoadTuning(LoadAsset(resources, kTuningFile), kTuningFile);
  const engine::Vec3 centre{0, 0, RingCentreZ(data, road)};
  GameObject& object = world.CreateObject("Ring camera");
  object.transform().SetPosition(centre + data.cameraOffset);
  object.transform().SetRotation(engine::Quat::Euler(data.cameraPitch, 0, 0));
  auto& camera = object.AddComponent<engine::Camera>();
  camera.fieldOfView = data.cameraFieldOfView;
  const float half = data.partSize * 0.5f;
  const float reach = data.ringRadius + half * std::sqrt(2.0f);  // a part's far corner, at any turn
  ui::UiRect rect{{screen.x, screen.y}, {0, 0}};
  for (int step = 0; step < 72; ++step) {
    const float angle = static_cast<float>(step) * 5.0f * 3.14159265f / 180.0f;
    for (float y : {-half, half + data.alternateLift}) {
      const engine::Vec3 at = camera.WorldToScreenPoint(
          centre + engine::Vec3{reach * std::sin(angle), y, reach * std::cos(angle)}, screen);
      rect.min = {std::min(rect.min.x, at.x), std::min(rect.min.y, at.y)};
      rect.max = {std::max(rect.max.x, at.x), std::max(rect.max.y, at.y)};
    }
  }
  world.Destroy(object);
  return rect;
}

class HudLayout : public HudRig {
 protected:
  FontMetrics regular{std::string(kFontFolder) + "DejaVuSans.ttf"};
  FontMetrics bold{std::string(kFontFolder) + "DejaVuSans-Bold.ttf"};

  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so no measurement is made with fonts that
    // failed to load.
    if (!regular.Loaded() || !bold.Loaded()) GTEST_SKIP() << "DejaVu fonts missing: run scripts/install-deps.sh";
  }

  std::vector<Shown> ShownWidgets() const {
    std::vector<Shown> shown;
    for (const auto& o : world.Objects()) {
      // Templates, objects waiting for destruction and anything under an inactive parent are not
      // on the screen, so their rectangles must not count as overlaps or overflows.
      if (!o || o->IsTemplate() || o->IsDestroyPending() || !o->ActiveInHierarchy()) continue;
      const auto* graphic = o->GetComponent<ui::Graphic>();
      if (!graphic || !graphic->Enabled()) continue;
      const ui::UiFrame frame = ui::ResolveFrame(*o);
      // A graphic that resolves to no canvas is left out, since it has no place on the screen to
      // check.
      if (frame.canvas) shown.push_back({o.get(), frame});
    }
    return shown;
  }

  void ExpectReadable(const Shape& shape, const std::string& state) {
    SCOPED_TRACE(std::string(shape.name) + ", " + state);
    const std::vector<Shown> shown = ShownWidgets();
    // Without this, a HUD that shows nothing would pass every check below. The assertion leaves
    // only this function; the calling test goes on with its next shape.
    ASSERT_FALSE(shown.empty());
    std::vector<const Shown*> labels;
    for (const Shown& s : shown) {
      const ui::UiRect& r = s.frame.rect;
      const std::string what = Describe(*s.object) + " at " + Describe(r);
      EXPECT_TRUE(r.min.x >= -kSlack && r.min.y >= -kSlack && r.max.x <= shape.screen.x + kSlack &&
                  r.max.y <= shape.screen.y + kSlack)
          << what << " leaves the screen";
      if (s.object->GetComponent<ui::Button>()) {
        EXPECT_TRUE(r.Width() >= kMinButtonPixels && r.Height() >= kMinButtonPixels)
            << what << " is too small to press";
      }
      const auto* text = s.object->GetComponent<ui::Text>();
      if (!text || text->text.empty()) continue;
      labels.push_back(&s);
      const FontMetrics& font = text->bold ? bold : regular;
      // Sizes are judged in screen pixels, not layout units: a font size of 40 at a scale of 0.5
      // gives 20 pixels and fails the minimum of 24.
      const float pixels = text->fontSize * s.frame.unitsToPixels.y;
      EXPECT_GE(pixels, kMinFontPixels) << what << " \"" << text->text << "\" is too small to read";
      // A label that doesn't wrap counts as one line whatever its length, so its width gets a
      // check of its own below. A wrapping label can only run out of height.
      const int lines = text->wrap ? font.WrappedLines(text->text, pixels, r.Width()) : 1;
      EXPECT_LE(lines * font.LineHeight(pixels), r.Height() + kSlack)
          << what << " \"" << text->text << "\" needs " << lines << " lines";
      if (!text->wrap) {
        EXPECT_LE(font.Width(text->text, pixels), r.Width() + kSlack) << what << " \"" << text->text << "\"";
      }
    }
    // Starting j after i compares each pair once and never a label with itself. The pointers lead
    // into the shown list, which no longer changes.
    for (size_t i = 0; i < labels.size(); ++i)
      for (size_t j = i + 1; j < labels.size(); ++j)
        EXPECT_TRUE(labels[i]->frame.rect.Intersect(labels[j]->frame.rect).Empty())
            << Describe(*labels[i]->object) << " overlaps " << Describe(*labels[j]->object);
  }

  // Nothing shown on the canvas under `panel` covers any part of the ring.
  void ExpectRingInSight(const Shape& shape, const GameObject& panel, const std::string& state) {
    SCOPED_TRACE(std::string(shape.name) + ", " + state);
    const ui::UiRect ring = RingOnScreen(world, resources, shape.screen);
    ASSERT_FALSE(ring.Empty());
    for (const Shown& s : ShownWidgets()) {
      bool inPanel = false;
      for (const engine::Transform* t = &s.object->transform(); t && !inPanel; t = t->Parent())
        inPanel = &t->Object() == &panel;
      const ui::UiRect& r = s.frame.rect;
      const bool wholeScreen = r.Contains({0, 0}) && r.Contains(shape.screen);  // a backdrop that dims, a tap catcher
      if (!inPanel || wholeScreen) continue;
      EXPECT_TRUE(s.frame.rect.Intersect(ring).Empty())
          << Describe(*s.object) << " at " << Describe(s.frame.rect) << " covers the ring at " << Describe(ring);
    }
  }

  void StartOn(const Shape& shape, bool tutorialDone) {
    world.input().SetScreenSize(shape.screen);
    StartLevel(tutorialDone);
  }
};

}  // namespace

TEST_F(HudLayout, WaitingForTheFirstTap) {
  for (const Shape& shape : kShapes) {
    StartOn(shape, true);
    ASSERT_TRUE(ui->finger->ActiveInHierarchy());
    ExpectReadable(shape, "tap hint");
    ExpectRingInSight(shape, *ui->finger, "tap hint");
  }
}

TEST_F(HudLayout, TheTwoTutorialSteps) {
  for (const Shape& shape : kShapes) {
    StartOn(shape, false);
    ExpectReadable(shape, "tutorial step 1");
    ExpectRingInSight(shape, ui->firstStep->Object(), "tutorial step 1");
    TapOn(ui->firstStep->Object());
    ASSERT_TRUE(ui->secondStep->Object().ActiveInHierarchy());
    ExpectReadable(shape, "tutorial step 2");
    ExpectRingInSight(shape, ui->secondStep->Object(), "tutorial step 2");
  }
}

TEST_F(HudLayout, TheSecondChancePanel) {
  for (const Shape& shape : kShapes) {
    StartOn(shape, true);
    ui->finger->SetActive(false);  // the tap that started the run hid it
    ObjectsLeftOnRoad(10, 2);
    ui->SecondChance();
    Frame();
    ASSERT_TRUE(ui->secondChancePanel->ActiveInHierarchy());
    ExpectReadable(shape, "second chance");
    ExpectRingInSight(shape, *ui->secondChancePanel, "second chance");
  }
}

TEST_F(HudLayout, TheResultScreenWithEverySongAndLargeNumbers) {
  for (const Shape& shape : kShapes) {
    for (const auto& song : Settings::Tracks()) {
      StartOn(shape, true);
      ui->finger->SetActive(false);  // the tap that started the run hid it
      Settings::SetTargetTrackID(song->ID);
      song->SetHighScore(9999999);
      koreo->scores = 9999999;
      koreo->currentMoney = 99999;
      ui->firstStar = ui->secondStar = ui->thirdStar = true;
      ui->WinScreen();
      RunFor(1.2);  // the whole star chain
      ASSERT_TRUE(ui->thirdStarGM->ActiveInHierarchy());
      ExpectReadable(shape, "result screen of " + song->Title);
    }
  }
}
