/*
 * Checks where widgets end up on screen, from the canvas scale through anchors and local scale to
 * the grid and list layouts. Anchored rects are read straight after a change, while the tests with
 * layout groups call UiSystem::Layout before reading, and again after a cell is switched off.
 * Screen rects are in pixels with y growing upwards, so 1920 is the top of the fixture's screen
 * and lists grow towards smaller y.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/ui/LayoutGroup.h"

using namespace ui_test;

TEST_F(UiFixture, CanvasScalesBetweenWidthAndHeightOfItsReference) {
  struct Case {
    Vec2 screen;
    float match;
    float scale;
  };
  // At match 0 the width ratio counts, at 1 the height ratio, and halfway between them their
  // geometric mean: for 1280x720 that is sqrt(1.185 * 0.375), about 0.667, where a plain average
  // would give 0.78.
  const Case cases[] = {
      {{1080, 1920}, 0.5f, 1.0f},
      {{540, 960}, 0.5f, 0.5f},
      {{1280, 720}, 0.0f, 1280.0f / 1080.0f},
      {{1280, 720}, 1.0f, 720.0f / 1920.0f},
      {{1280, 720}, 0.5f, std::sqrt((1280.0f / 1080.0f) * (720.0f / 1920.0f))},
  };
  for (const Case& c : cases) {
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->ScaleFactor(c.screen), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
}

// One layout, two screens: a corner button keeps its margin to the corner, a stretched bar keeps
// its margins to the sides, a centred panel stays centred, all in scaled canvas units.
TEST_F(UiFixture, AnchoredRectsOnAPhoneAndADesktopScreen) {
  canvas->matchWidthOrHeight = 0.5f;
  // The offset runs from the canvas corner to the widget's own top right corner, so the widget
  // covers 160 to 40 units from both edges.
  GameObject& corner = Widget("pause", {1, 1}, {-40, -40}, {120, 120});
  GameObject& bar = world.CreateObject("top bar", &canvasObject->transform());
  auto& barRect = bar.AddComponent<ui::RectTransform>();
  // The anchors lie apart in x, so the width is the parent's width plus sizeDelta.x; they coincide
  // in y, so the height is sizeDelta.y itself.
  barRect.anchorMin = {0, 1};
  barRect.anchorMax = {1, 1};
  barRect.pivot = {0.5f, 1};
  barRect.anchoredPosition = {0, -20};
  barRect.sizeDelta = {-40, 100};  // 20 units in from each side, 100 high
  GameObject& panel = Widget("panel", {0.5f, 0.5f}, {0, 0}, {600, 400});

  for (const Vec2 screen : {Vec2{1080, 1920}, Vec2{1280, 720}}) {
    world.input().SetScreenSize(screen);
    const float s = canvas->ScaleFactor(screen);
    const std::string tag = std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y));
    ExpectRect(ui::ScreenRectOf(corner), {screen.x - 160 * s, screen.y - 160 * s}, {screen.x - 40 * s, screen.y - 40 * s},
               "corner " + tag);
    ExpectRect(ui::ScreenRectOf(bar), {20 * s, screen.y - 120 * s}, {screen.x - 20 * s, screen.y - 20 * s}, "bar " + tag);
    ExpectRect(ui::ScreenRectOf(panel), {screen.x / 2 - 300 * s, screen.y / 2 - 200 * s},
               {screen.x / 2 + 300 * s, screen.y / 2 + 200 * s}, "panel " + tag);
    // On 1280x720 the scale is 2/3, which makes the canvas 1920 units wide and the bar 1880.
    EXPECT_NEAR(barRect.Rect().Width(), screen.x / s - 40, 0.01f) << "rect width is in canvas units, " << tag;
  }
}

TEST_F(UiFixture, LocalScaleShrinksAWidgetAndItsChildrenAboutItsPivot) {
  GameObject& row = Widget("row", {0.5f, 0.5f}, {0, 0}, {400, 100});
  GameObject& icon = Widget("icon", {0, 0.5f}, {50, 0}, {50, 50}, &row);
  row.transform().SetLocalScale({0.5f, 0.5f, 1});
  // The row's centre stays at 540, 960 while its 400x100 units shrink to 200x50 pixels around it.
  ExpectRect(ui::ScreenRectOf(row), {440, 935}, {640, 985}, "row");
  // The icon's pivot (its left edge) sits 50 units right of the row's left edge: 25 pixels at half scale.
  EXPECT_NEAR(ui::ScreenRectOf(icon).min.x, 440 + 25, 0.01f);
  EXPECT_NEAR(ui::ScreenRectOf(icon).Width(), 25, 0.01f);
  EXPECT_NEAR(row.GetComponent<ui::RectTransform>()->Rect().Width(), 400, 0.01f) << "rect ignores the scale";
}

TEST_F(UiFixture, GridFillsRowsFromTheTopLeftAndFitsItsContainer) {
  GameObject& grid = Widget("grid", {0.5f, 1}, {0, 0}, {750, 0});
  // With the pivot on the top edge, that edge stays at the screen top when fitHeight changes the
  // height.
  grid.GetComponent<ui::RectTransform>()->pivot = {0.5f, 1};
  auto& layout = grid.AddComponent<ui::GridLayout>();
  layout.cellSize = {200, 100};
  layout.spacing = {50, 20};
  layout.padding = {25, 25, 10, 10};
  layout.fitHeight = true;
  GameObject* cells[5];
  // The layout replaces the cells' own 10x10 size and centred position.
  for (int i = 0; i < 5; ++i) cells[i] = &Widget("cell" + std::to_string(i), {0.5f, 0.5f}, {0, 0}, {10, 10}, &grid);
  world.Service<ui::UiSystem>().Layout();

  EXPECT_EQ(layout.Columns(750, 5), 3) << "(750 - 50 padding + 50 spacing) / 250 per cell";
  // One unit less gives 749 / 250 = 2.996, which is rounded down: a column that does not fit whole
  // is dropped.
  EXPECT_EQ(layout.Columns(749, 5), 2);
  // Grid top at the screen top; first cell 25 in, 10 down; cells every 250 across and 120 down.
  const float left = 540 - 375;
  ExpectRect(ui::ScreenRectOf(*cells[0]), {left + 25, 1920 - 110}, {left + 225, 1920 - 10}, "cell 0");
  ExpectRect(ui::ScreenRectOf(*cells[2]), {left + 525, 1920 - 110}, {left + 725, 1920 - 10}, "cell 2");
  ExpectRect(ui::ScreenRectOf(*cells[3]), {left + 25, 1920 - 230}, {left + 225, 1920 - 130}, "cell 3 starts row 2");
  EXPECT_NEAR(ui::ScreenRectOf(grid).Height(), 10 + 100 + 20 + 100 + 10, 0.01f) << "container fits two rows";

  // The third cell now takes the second slot, at 25 + 250 = 275, once the layout has run again.
  cells[1]->SetActive(false);
  world.Service<ui::UiSystem>().Layout();
  ExpectRect(ui::ScreenRectOf(*cells[2]), {left + 275, 1920 - 110}, {left + 475, 1920 - 10},
             "inactive cells leave no hole");
}

TEST_F(UiFixture, VerticalListStacksRowsAndStretchesThemAcross) {
  GameObject& list = Widget("content", {0.5f, 1}, {0, 0}, {600, 0});
  list.GetComponent<ui::RectTransform>()->pivot = {0.5f, 1};
  auto& column = list.AddComponent<ui::VerticalLayout>();
  column.spacing = 10;
  column.fitHeight = true;
  GameObject& a = Widget("a", {0.5f, 0.5f}, {0, 0}, {100, 150}, &list);
  GameObject& b = Widget("b", {0.5f, 0.5f}, {0, 0}, {100, 50}, &list);
  world.Service<ui::UiSystem>().Layout();
  // The row's width of 100 becomes the list's 600 (540 - 300 to 540 + 300), while the heights
  // stay, so the list is 150 + 10 + 50 = 210 high.
  ExpectRect(ui::ScreenRectOf(a), {240, 1770}, {840, 1920}, "first row");
  ExpectRect(ui::ScreenRectOf(b), {240, 1710}, {840, 1760}, "second row under it");
  EXPECT_NEAR(ui::ScreenRectOf(list).Height(), 210, 0.01f);
}

TEST_F(UiFixture, VerticalListByChildScaleSetsScaledRowsEdgeToEdge) {
  GameObject& list = Widget("content", {0.5f, 1}, {0, 0}, {600, 0});
  list.GetComponent<ui::RectTransform>()->pivot = {0.5f, 1};
  auto& column = list.AddComponent<ui::VerticalLayout>();
  column.controlChildSize = false;
  // A row now counts with its scaled height: 100 at half scale takes 50, so two rows fill 100.
  // With controlChildSize off the rows keep their width of 400, which shows as 200 pixels.
  column.useChildScale = true;
  column.childAlignment = ui::ChildAlignment::UpperCenter;
  column.fitHeight = true;
  GameObject& a = Widget("a", {0.5f, 0.5f}, {0, 0}, {400, 100}, &list);
  GameObject& b = Widget("b", {0.5f, 0.5f}, {0, 0}, {400, 100}, &list);
  for (GameObject* row : {&a, &b}) row->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
  world.Service<ui::UiSystem>().Layout();
  ExpectRect(ui::ScreenRectOf(a), {440, 1870}, {640, 1920}, "first row, half size, centred");
  ExpectRect(ui::ScreenRectOf(b), {440, 1820}, {640, 1870}, "second row right under it");
  EXPECT_NEAR(ui::ScreenRectOf(list).Height(), 100, 0.01f);
  EXPECT_NEAR(a.GetComponent<ui::RectTransform>()->sizeDelta.x, 400, 0.01f) << "the row keeps its own size";
}
