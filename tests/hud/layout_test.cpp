// The shipped HUD layout on a phone-shaped and a desktop-shaped screen: in every state of the HUD,
// whatever shows lies inside the screen, every label fits its box at a readable size with a real
// font, no two labels overlap, and buttons are large enough to hit with a finger.
#include <filesystem>
#include <sstream>

#include "engine/ui/Graphic.h"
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
  }
}

TEST_F(HudLayout, TheTwoTutorialSteps) {
  for (const Shape& shape : kShapes) {
    StartOn(shape, false);
    ExpectReadable(shape, "tutorial step 1");
    TapOn(ui->firstStep->Object());
    ASSERT_TRUE(ui->secondStep->Object().ActiveInHierarchy());
    ExpectReadable(shape, "tutorial step 2");
  }
}

TEST_F(HudLayout, TheSecondChancePanel) {
  for (const Shape& shape : kShapes) {
    StartOn(shape, true);
    ui->finger->SetActive(false);  // the tap that started the run hid it
    // Ten objects with two left means eight were passed, enough for the panel to open instead of
    // the result screen.
    ObjectsLeftOnRoad(10, 2);
    ui->SecondChance();
    Frame();
    ASSERT_TRUE(ui->secondChancePanel->ActiveInHierarchy());
    ExpectReadable(shape, "second chance");
  }
}

TEST_F(HudLayout, TheResultScreenWithEverySongAndLargeNumbers) {
  for (const Shape& shape : kShapes) {
    for (const auto& song : Settings::Tracks()) {
      StartOn(shape, true);
      // The song, its record and the run's numbers are set before WinScreen(), so the screen is
      // filled with these values and not those of the fresh level.
      Settings::SetTargetTrackID(song->ID);
      song->SetHighScore(9999999);
      koreo->scores = 9999999;
      koreo->currentMoney = 99999;
      // An unearned star ends the chain, so all three flags are needed for the last icon to
      // appear.
      ui->firstStar = ui->secondStar = ui->thirdStar = true;
      ui->WinScreen();
      // The third star comes 1.1 seconds after the result screen; stopping earlier would check a
      // screen that is still incomplete.
      RunFor(1.2);  // the whole star chain
      ASSERT_TRUE(ui->thirdStarGM->ActiveInHierarchy());
      ExpectReadable(shape, "result screen of " + song->Title);
    }
  }
}
