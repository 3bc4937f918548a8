/*
 * Sends presses, moves and releases through the world's frame loop and checks which widget reacts.
 * A touch lands on the topmost picture or text that catches it, and the click goes to the button
 * or toggle it belongs to, so canvas order, sibling order, masks and drags decide the result.
 * Pointer steps are handled when a frame runs, so a test runs a frame after each step it wants
 * routed on its own.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace ui_test;

TEST_F(UiFixture, ClickGoesToTheTopmostWidgetThatCatchesTouches) {
  int below = 0, above = 0;
  ButtonWidget("below", {0, 0}, {300, 300}, &below);
  ui::Button& top = ButtonWidget("above", {0, 0}, {300, 300}, &above);  // later sibling: drawn on top
  TapOn(top.Object());
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);

  // A picture on top that does not catch touches lets the click through to what is beneath it.
  GameObject& overlay = Widget("splash", {0.5f, 0.5f}, {0, 0}, {1080, 1920});
  auto& picture = overlay.AddComponent<ui::Image>();
  TapOn(top.Object());
  EXPECT_EQ(above, 1) << "a catching overlay swallows the touch";
  picture.raycastTarget = false;
  TapOn(top.Object());
  EXPECT_EQ(above, 2);

  // Hidden or disabled widgets catch nothing.
  picture.raycastTarget = true;
  overlay.SetActive(false);
  TapOn(top.Object());
  EXPECT_EQ(above, 3);
  // The button is found through its picture. With that off the touch reaches the button beneath,
  // even though the top button itself was not disabled.
  top.Object().GetComponent<ui::Image>()->SetEnabled(false);
  TapOn(top.Object());
  EXPECT_EQ(above, 3);
  EXPECT_EQ(below, 1) << "with the top button's picture off, the one beneath gets it";
}

TEST_F(UiFixture, CanvasSortingOrderComesBeforeHierarchyOrder) {
  int menu = 0, popup = 0;
  GameObject& popupCanvas = world.CreateObject("popup canvas");
  popupCanvas.AddComponent<ui::Canvas>().sortingOrder = 5;
  ui::Button& popupButton = ButtonWidget("popup button", {0, 0}, {200, 200}, &popup, &popupCanvas);
  ButtonWidget("menu button", {0, 0}, {200, 200}, &menu);  // made later, but on the lower canvas
  TapOn(popupButton.Object());
  EXPECT_EQ(popup, 1);
  EXPECT_EQ(menu, 0);
}

TEST_F(UiFixture, ClickNeedsPressAndReleaseOnTheSameButton) {
  int a = 0, b = 0;
  ui::Button& left = ButtonWidget("left", {-300, 0}, {200, 200}, &a);
  ui::Button& right = ButtonWidget("right", {300, 0}, {200, 200}, &b);

  pointer.Press(ui::ScreenCenterOf(left.Object()));
  Frame();
  EXPECT_TRUE(left.IsPressed());
  EXPECT_EQ(a, 0) << "nothing fires on the press";
  pointer.MoveTo(ui::ScreenCenterOf(right.Object()));
  Frame();
  pointer.Release();
  Frame();
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0) << "released on another button: no click anywhere";
  EXPECT_FALSE(left.IsPressed());

  // Sliding off and back onto the same button before lifting still clicks it.
  pointer.Press(ui::ScreenCenterOf(left.Object()));
  Frame();
  // This point lies above both buttons, which cover y 860 to 1060, so the held pointer spends a
  // frame on neither.
  pointer.MoveTo({540, 1800});
  Frame();
  pointer.MoveTo(ui::ScreenCenterOf(left.Object()));
  // No frame runs between the move and the release, so both are handled in one frame and the
  // release must count at the new position.
  pointer.Release();
  Frame();
  EXPECT_EQ(a, 1);

  left.interactable = false;
  TapOn(left.Object());
  EXPECT_EQ(a, 1) << "a button that is not interactable does not fire";
}

TEST_F(UiFixture, LabelOnAButtonPassesTheClickToTheButton) {
  int clicks = 0;
  ui::Button& play = ButtonWidget("play", {0, 0}, {300, 120}, &clicks);
  // The label covers the whole button, so the touch meets the text first and the click has to pass
  // up to the parent.
  GameObject& label = Widget("label", {0.5f, 0.5f}, {0, 0}, {300, 120}, &play.Object());
  label.AddComponent<ui::Text>().text = "Play";
  label.GetComponent<ui::Text>()->raycastTarget = true;  // even a catching label
  TapOn(label);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, ToggleFlipsOnClickAndReportsEveryChange) {
  GameObject& o = Widget("immortal", {0.5f, 0.5f}, {0, 0}, {100, 100});
  o.AddComponent<ui::Image>();
  auto& toggle = o.AddComponent<ui::Toggle>();
  GameObject& check = Widget("check", {0.5f, 0.5f}, {0, 0}, {60, 60}, &o);
  auto& mark = check.AddComponent<ui::Image>();
  toggle.SetGraphic(&mark);
  EXPECT_FALSE(mark.Enabled());

  toggle.SetIsOnWithoutNotify(true);  // restoring a stored state writes nothing back
  std::vector<bool> changes;
  toggle.onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
  toggle.SetIsOn(true);
  EXPECT_TRUE(changes.empty()) << "no change, no call";
  TapOn(o);
  EXPECT_FALSE(toggle.IsOn());
  EXPECT_FALSE(mark.Enabled());
  // The mark is disabled at this point and catches nothing, so the touch at its centre lands on
  // the box's own picture.
  TapOn(check);
  EXPECT_TRUE(toggle.IsOn());
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(UiFixture, CanvasMakesOneRouterAndRoutingRunsOncePerFrame) {
  GameObject& second = world.CreateObject("second canvas");
  second.AddComponent<ui::Canvas>();
  // With this router beside the one made for the canvases, a tap would count twice if both of them
  // routed it.
  world.CreateObject("scene router").AddComponent<ui::EventSystem>();
  int clicks = 0;
  ui::Button& b = ButtonWidget("b", {0, 0}, {200, 200}, &clicks);
  TapOn(b.Object());
  EXPECT_EQ(clicks, 1);
  int routers = 0;
  for (const auto& o : world.Objects())
    if (o && o->GetComponent<ui::EventSystem>()) ++routers;
  EXPECT_EQ(routers, 2) << "the canvases made one; the scene brought its own";
}

TEST_F(UiFixture, ThrowingListenerIsLoggedAndTheOthersStillRun) {
  int clicks = 0;
  // Without a counter the helper adds no listener, so the throwing one is called first and the
  // count below shows that the calls went on after it.
  ui::Button& b = ButtonWidget("buy", {0, 0}, {200, 200}, nullptr);
  b.onClick.AddListener([] { throw std::out_of_range("stage index 7"); });
  b.onClick.AddListener([&] { ++clicks; });
  engine::LogCapture log;
  TapOn(b.Object());
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(log.Contains("button 'buy'"));
  EXPECT_TRUE(log.Contains("stage index 7"));
}

namespace {
struct Row : engine::ComponentOf<Row> {
  int clicks = 0;
  void OnClick() { ++clicks; }
};
}  // namespace

TEST_F(UiFixture, TemplateCopyCallsItsOwnHandler) {
  GameObject& prefab = world.CreateTemplate("row");
  prefab.AddComponent<ui::RectTransform>().PlaceAt({0.5f, 0.5f}, {0, 0}, {300, 100});
  prefab.AddComponent<ui::Image>();
  auto& templateRow = prefab.AddComponent<Row>();
  auto& button = prefab.AddComponent<ui::Button>();
  // This binding names a component and a member function, so a copy of the template can point it
  // at its own Row. The captures of a closure cannot be redirected like that.
  button.onClick.AddPersistentListener(templateRow, &Row::OnClick);
  int runtime = 0;
  button.onClick.AddListener([&] { ++runtime; });

  GameObject& copy = world.Instantiate(prefab, &canvasObject->transform());
  TapOn(copy);
  EXPECT_EQ(copy.GetComponent<Row>()->clicks, 1);
  EXPECT_EQ(templateRow.clicks, 0);
  EXPECT_EQ(runtime, 0) << "closures added in code stay with the original";
}

TEST_F(UiFixture, DraggingAListScrollsItAndCancelsTheRowClick) {
  // Viewport 600 high in the middle of the screen, content of ten 200-high rows.
  GameObject& view = Widget("scroll", {0.5f, 0.5f}, {0, 0}, {800, 600});
  view.AddComponent<ui::Image>();
  view.AddComponent<ui::RectMask>();
  auto& scroll = view.AddComponent<ui::ScrollView>();
  // Without coasting the content stays exactly where the drag left it, which the checks for 300
  // and 1400 need.
  scroll.inertia = false;
  GameObject& content = Widget("content", {0.5f, 1}, {0, 0}, {800, 2000}, &view);
  content.GetComponent<ui::RectTransform>()->pivot = {0.5f, 1};
  scroll.content = content.GetComponent<ui::RectTransform>();
  int clicks[10] = {};
  for (int i = 0; i < 10; ++i) {
    ui::Button& row = ButtonWidget("row" + std::to_string(i), {0, 0}, {800, 200}, &clicks[i], &content);
    auto* rt = row.Object().GetComponent<ui::RectTransform>();
    // ButtonWidget centres the row; anchoring it to the content's top edge instead puts row i 200
    // * i below that edge.
    rt->anchorMin = rt->anchorMax = {0.5f, 1};
    rt->pivot = {0.5f, 1};
    rt->anchoredPosition = {0, -200.0f * i};
  }
  EXPECT_FLOAT_EQ(scroll.VerticalPosition(), 1);

  // Drag up by 300 pixels starting on row 1.
  const Vec2 start{540, 960 + 300 - 250};
  // The viewport spans y 660 to 1260, so this press at y 1010 is 250 below its top, inside row 1
  // (200 to 400).
  pointer.Press(start);
  Frame();
  for (int step = 1; step <= 3; ++step) {
    pointer.MoveTo({start.x, start.y + 100.0f * step});
    Frame();
  }
  pointer.Release();
  Frame();
  EXPECT_EQ(clicks[1], 0) << "a drag is not a click";
  EXPECT_NEAR(content.GetComponent<ui::RectTransform>()->anchoredPosition.y, 300, 0.01f);

  // The list cannot be dragged past its ends.
  pointer.Press({540, 960});
  Frame();
  pointer.MoveTo({540, 960 + 5000});
  Frame();
  pointer.Release();
  Frame();
  // The farthest scroll is content height minus viewport height, 2000 - 600 = 1400, and the much
  // longer drag is cut to that. The vertical position runs from 1 at the top to 0 here at the end.
  EXPECT_NEAR(content.GetComponent<ui::RectTransform>()->anchoredPosition.y, 1400, 0.01f);
  EXPECT_FLOAT_EQ(scroll.VerticalPosition(), 0);

  // Rows scrolled out of the viewport are masked: a touch above the viewport reaches none of them.
  const int before = clicks[0] + clicks[1] + clicks[2] + clicks[3];
  Tap({540, 960 + 400});
  EXPECT_EQ(clicks[0] + clicks[1] + clicks[2] + clicks[3], before);
  // The last row now sits at the bottom of the viewport and takes a plain tap.
  Tap({540, 960 - 200});
  // With the content moved up by 1400, the tap at y 760 is 1900 below the content's top, inside
  // row 9 (1800 to 2000).
  EXPECT_EQ(clicks[9], 1);

  // Only the rows in the viewport are drawn: a list of thousands costs a screenful.
  auto& ui = world.Service<ui::UiSystem>();
  ui.Layout();
  std::vector<std::string> drawn;
  // Searching backwards from position 0 tests for a prefix, which leaves the view and the content
  // out. Row 6 is kept because its lower edge lies exactly on the viewport's top at y 1260.
  for (const ui::UiDrawItem& item : ui.DrawList())
    if (item.object->Name().rfind("row", 0) == 0) drawn.push_back(item.object->Name());
  EXPECT_EQ(drawn, (std::vector<std::string>{"row6", "row7", "row8", "row9"})) << "row 6 touches the viewport's top edge";
}

TEST_F(UiFixture, ReleasedListKeepsCoastingAndSlowsDown) {
  GameObject& view = Widget("scroll", {0.5f, 0.5f}, {0, 0}, {800, 600});
  view.AddComponent<ui::Image>();
  auto& scroll = view.AddComponent<ui::ScrollView>();
  // This height leaves 19400 to scroll. The drag uses about 400, and thirty frames at its pace of
  // 40 would add 1200, so the end of the list does not stop the coasting.
  GameObject& content = Widget("content", {0.5f, 1}, {0, 0}, {800, 20000}, &view);
  content.GetComponent<ui::RectTransform>()->pivot = {0.5f, 1};
  scroll.content = content.GetComponent<ui::RectTransform>();
  pointer.Press({540, 900});
  Frame();
  for (int i = 1; i <= 10; ++i) {
    pointer.MoveTo({540, 900.0f + 40 * i});
    Frame();
  }
  pointer.Release();
  Frame();
  const float released = content.GetComponent<ui::RectTransform>()->anchoredPosition.y;
  const float speed = scroll.Velocity().y;
  EXPECT_GT(speed, 0);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_GT(content.GetComponent<ui::RectTransform>()->anchoredPosition.y, released);
  EXPECT_LT(scroll.Velocity().y, speed);
}

TEST(UiScenes, ButtonsStillWorkAfterASceneLoad) {
  engine::World world;
  engine::ScriptedInput pointer(world.input());
  int clicks = 0;
  auto build = [&](engine::World& w) {
    auto& canvasObject = w.CreateObject("Canvas");
    canvasObject.AddComponent<ui::Canvas>();
    auto& o = w.CreateObject("restart", &canvasObject.transform());
    o.AddComponent<ui::RectTransform>().PlaceAt({0.5f, 0.5f}, {}, {300, 100});
    o.AddComponent<ui::Image>();
    o.AddComponent<ui::Button>().onClick.AddListener([&] {
      ++clicks;
      // The scene is reloaded from inside the click handler, so the button being clicked belongs
      // to the very scene that is replaced.
      w.LoadScene(1);
    });
  };
  world.RegisterScene(1, build);
  world.LoadScene(1);
  // No screen size is set here, so the press at 540, 960 relies on the world's default screen
  // having the centred button there. A round takes two frames, one for the press and one for the
  // release.
  for (int round = 0; round < 3; ++round) {
    pointer.Press({540, 960});
    pointer.Apply();
    world.Frame(1.0 / 60);
    pointer.Release();
    pointer.Apply();
    world.Frame(1.0 / 60);
  }
  EXPECT_EQ(clicks, 3) << "each rebuilt scene's button answers";
}
