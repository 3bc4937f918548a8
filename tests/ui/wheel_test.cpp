/*
 * Runs a vertical list with a sideways row nested in it and checks where wheel input goes and how
 * far it moves the content. Each test sends notches through Turn or a drag through the pointer,
 * runs frames, and then reads anchoredPosition and Velocity. The expected numbers follow from the
 * sizes set in SetUp, so changing one there shifts the results in several tests.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"

namespace ui_test {
namespace {

struct Wheel : UiFixture {
  // A 600-high list in the middle of the screen holding 2000 units of rows; a sideways row of
  // 3000 units wide sits inside it at its top.
  ui::ScrollView* list = nullptr;
  ui::RectTransform* content = nullptr;
  ui::ScrollView* row = nullptr;
  ui::RectTransform* rowContent = nullptr;

  void SetUp() override {
    UiFixture::SetUp();
    GameObject& view = Widget("list", {0.5f, 0.5f}, {0, 0}, {800, 600});
    view.AddComponent<ui::Image>();
    view.AddComponent<ui::RectMask>();
    list = &view.AddComponent<ui::ScrollView>();
    list->wheelStep = 100;
    GameObject& c = Widget("content", {0.5f, 1}, {0, 0}, {800, 2000}, &view);
    content = c.GetComponent<ui::RectTransform>();
    // With pivot and anchor both at the top edge, anchoredPosition.y is the distance scrolled: 0
    // at the first row, 2000 - 600 = 1400 at the last.
    content->pivot = {0.5f, 1};
    list->content = content;

    GameObject& sideways = Widget("sideways", {0.5f, 1}, {0, -300}, {800, 200}, &c);
    sideways.AddComponent<ui::Image>();
    row = &sideways.AddComponent<ui::ScrollView>();
    row->vertical = false;
    row->horizontal = true;
    row->wheelStep = 100;
    GameObject& rc = Widget("rowContent", {0, 0.5f}, {0, 0}, {3000, 200}, &sideways);
    rowContent = rc.GetComponent<ui::RectTransform>();
    // Pinned at its left edge, the row scrolls toward negative x, so its far end lies at -(3000 -
    // 800) = -2200.
    rowContent->pivot = {0, 0.5f};
    row->content = rowContent;
  }

  void Turn(Vec2 at, Vec2 notches) {
    pointer.MoveTo(at);
    pointer.Wheel(notches);
    // The checks read positions straight after Turn, so the frame that handles the wheel has to
    // run here.
    Frame();
  }
};

TEST_F(Wheel, TurnsTheListUnderThePointerWithinItsEnds) {
  const Vec2 onList{540, 700};  // the lower half of the list, below the sideways row
  Turn(onList, {0, -1.5f});     // toward the player: further down the list
  EXPECT_NEAR(content->anchoredPosition.y, 150, 0.01f);
  Turn(onList, {0, 0.5f});
  EXPECT_NEAR(content->anchoredPosition.y, 100, 0.01f);
  // 100 notches ask for 10000 units, far past the end, so the result shows the limit and not the
  // step.
  Turn(onList, {0, -100});
  EXPECT_NEAR(content->anchoredPosition.y, 1400, 0.01f) << "no gap below the last row";
  Turn(onList, {0, 100});
  EXPECT_NEAR(content->anchoredPosition.y, 0, 0.01f) << "no gap above the first row";
  EXPECT_EQ(list->Velocity().y, 0) << "a notch leaves no coast behind";
  // The notch points down because the content rests at its top; an upward one would be held at 0
  // even if the list took it.
  Turn({540, 1700}, {0, -1});  // above the list: nothing under the pointer scrolls
  EXPECT_NEAR(content->anchoredPosition.y, 0, 0.01f);
}

TEST_F(Wheel, AVerticalWheelOverASidewaysRowTurnsTheListAndATiltTurnsTheRow) {
  const Vec2 onRow{540, 960 + 300 - 300};
  Turn(onRow, {0, -1});
  EXPECT_NEAR(content->anchoredPosition.y, 100, 0.01f);
  EXPECT_NEAR(rowContent->anchoredPosition.x, 0, 0.01f);
  Turn({540, 960 + 300 - 200}, {1, 0});  // the row moved up by 100 units with the list
  EXPECT_NEAR(rowContent->anchoredPosition.x, -100, 0.01f);
  EXPECT_NEAR(content->anchoredPosition.y, 100, 0.01f);
}

TEST_F(Wheel, ARowWithNoListAroundItTakesTheVerticalWheelSideways) {
  list->SetEnabled(false);
  Turn({540, 960}, {0, -2});
  EXPECT_NEAR(rowContent->anchoredPosition.x, -200, 0.01f) << "toward the player goes on toward the row's end";
  EXPECT_NEAR(content->anchoredPosition.y, 0, 0.01f);
}

TEST_F(Wheel, StopsACoastAndLeavesADraggedListToTheFinger) {
  pointer.Press({540, 700});
  Frame();
  for (int i = 1; i <= 10; ++i) {
    pointer.MoveTo({540, 700.0f + 30 * i});
    Frame();
  }
  // Ten moves of 30 have dragged the content to 300; a notch that got through would pull it back
  // to 200.
  Turn({540, 1000}, {0, 1});
  EXPECT_NEAR(content->anchoredPosition.y, 300, 0.01f) << "the finger holds the list";
  pointer.Release();
  Frame();
  ASSERT_GT(list->Velocity().y, 0);
  const float coasting = content->anchoredPosition.y;
  Turn({540, 1000}, {0, 1});
  EXPECT_EQ(list->Velocity().y, 0);
  const float turned = content->anchoredPosition.y;
  // Exactly one step of 100 off the coasting position: the frame that takes the notch adds no
  // coasting distance of its own.
  EXPECT_NEAR(turned, coasting - 100, 0.01f);
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_NEAR(content->anchoredPosition.y, turned, 0.01f) << "the coast ended with the turn";
}

}  // namespace
}  // namespace ui_test
