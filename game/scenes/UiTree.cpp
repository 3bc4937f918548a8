/*
 * Builds a tree of UI objects from nested JSON nodes. Build makes one object per node, adds the
 * components its keys ask for, recurses into the children and only then reads the parts that refer
 * to objects below the node. The small readers follow one pattern: refuse unknown keys, add the
 * component, and let absent fields keep the component's own defaults. FindPath resolves
 * slash-separated names, both for those inner references and for callers that wire up a finished
 * tree.
 */
#include "game/scenes/UiTree.h"

#include <array>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/AnimatorData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/scenes/SceneFields.h"

namespace ui_tree {

namespace {

namespace ui = engine::ui;
using engine::JsonFields;
using engine::Vec2;

using scene_fields::ReadColor;
using scene_fields::ReadVec2;

// A name from a fixed list, spelled as in the designer files.
template <class E, size_t N>
E ReadChoice(const JsonFields& fields, std::string_view field, const std::array<std::pair<const char*, E>, N>& choices,
             E fallback) {
  // Only an absent field gives the fallback; a misspelt name is an error.
  if (!fields.Has(field)) return fallback;
  const std::string name = fields.String(field);
  // Collects the spellings passed over, so that when none matches the message lists them all, for
  // example "simple, sliced, filled".
  std::string known;
  for (const auto& [spelling, value] : choices) {
    if (name == spelling) return value;
    known += known.empty() ? "" : ", ";
    known += spelling;
  }
  fields.Fail(field, "is \"" + name + "\", which is not one of: " + known);
}

// Texts and layout groups name their nine alignments alike, in the same order.
template <class E>
constexpr std::array<std::pair<const char*, E>, 9> NineAlignments() {
  // The position in this list is cast straight to the enum, so both alignment enums must keep this
  // order: "middleCenter" is entry 4 and becomes the enum's value 4.
  constexpr std::array<const char*, 9> kNames{"upperLeft", "upperCenter", "upperRight", "middleLeft", "middleCenter",
                                              "middleRight", "lowerLeft", "lowerCenter", "lowerRight"};
  std::array<std::pair<const char*, E>, 9> out{};
  for (size_t i = 0; i < kNames.size(); ++i) out[i] = {kNames[i], static_cast<E>(i)};
  return out;
}

void ReadCanvas(const JsonFields& f, engine::GameObject& object) {
  f.AllowOnly({"referenceResolution", "match", "sortingOrder"});
  auto& canvas = object.AddComponent<ui::Canvas>();
  // Set for every canvas read from a file; the reference resolution and the match value below
  // belong to this scaling.
  canvas.scaleWithScreenSize = true;
  canvas.referenceResolution = ReadVec2(f, "referenceResolution", canvas.referenceResolution);
  canvas.matchWidthOrHeight = f.Float("match", canvas.matchWidthOrHeight);
  canvas.sortingOrder = f.Int("sortingOrder", canvas.sortingOrder);
}

// Also used on a rectangle that already has values: fields absent from the file leave the current
// ones alone. The order runs from broad to specific, so later fields override what earlier ones
// set.
void ReadRect(const JsonFields& f, ui::RectTransform& rect) {
  f.AllowOnly({"stretch", "anchor", "anchorMin", "anchorMax", "pivot", "position", "size", "rotation"});
  if (f.Bool("stretch", false)) rect.Stretch();
  // Degrees about the screen's z, counter-clockwise (a triangle turned -90 points right: a play icon).
  if (f.Has("rotation")) rect.Object().transform().SetLocalRotation(engine::Quat::Euler(0, 0, f.Float("rotation")));
  // One value sets three: "anchor" [0.5, 1] puts both anchors and the pivot at the top centre. A
  // "pivot" or "anchorMin" in the same block then replaces just its own part, which is why this
  // line comes before them.
  if (f.Has("anchor")) rect.anchorMin = rect.anchorMax = rect.pivot = ReadVec2(f, "anchor", {});
  rect.anchorMin = ReadVec2(f, "anchorMin", rect.anchorMin);
  rect.anchorMax = ReadVec2(f, "anchorMax", rect.anchorMax);
  rect.pivot = ReadVec2(f, "pivot", rect.pivot);
  rect.anchoredPosition = ReadVec2(f, "position", rect.anchoredPosition);
  rect.sizeDelta = ReadVec2(f, "size", rect.sizeDelta);
}

void ReadImage(const JsonFields& f, engine::GameObject& object) {
  f.AllowOnly({"sprite", "color", "type", "fillMethod", "fillOrigin", "fillClockwise", "fillAmount", "preserveAspect",
               "raycastTarget"});
  static constexpr std::array<std::pair<const char*, ui::ImageType>, 3> kTypes{
      {{"simple", ui::ImageType::Simple}, {"sliced", ui::ImageType::Sliced}, {"filled", ui::ImageType::Filled}}};
  static constexpr std::array<std::pair<const char*, ui::FillMethod>, 3> kMethods{
      {{"horizontal", ui::FillMethod::Horizontal},
       {"vertical", ui::FillMethod::Vertical},
       {"radial360", ui::FillMethod::Radial360}}};
  auto& image = object.AddComponent<ui::Image>();
  image.sprite = f.String("sprite", image.sprite);
  image.color = ReadColor(f, "color", image.color);
  image.type = ReadChoice(f, "type", kTypes, image.type);
  image.fillMethod = ReadChoice(f, "fillMethod", kMethods, image.fillMethod);
  image.fillOrigin = f.Int("fillOrigin", image.fillOrigin);
  image.fillClockwise = f.Bool("fillClockwise", image.fillClockwise);
  // The amount goes through its setter, with the current amount as the fallback, while the other
  // fields are assigned directly.
  image.SetFillAmount(f.Float("fillAmount", image.FillAmount()));
  image.preserveAspect = f.Bool("preserveAspect", image.preserveAspect);
  image.raycastTarget = f.Bool("raycastTarget", image.raycastTarget);
}

void ReadText(const JsonFields& f, engine::GameObject& object) {
  f.AllowOnly({"text", "fontSize", "alignment", "bold", "wrap", "font", "color", "raycastTarget"});
  static constexpr auto kAlignments = NineAlignments<ui::TextAlignment>();
  auto& text = object.AddComponent<ui::Text>();
  text.text = f.String("text", "");
  text.fontSize = f.Float("fontSize", text.fontSize);
  // Checked after the default is applied, so the test covers whichever size will be used.
  if (text.fontSize <= 0) f.Fail("fontSize", "must be greater than 0");
  text.alignment = ReadChoice(f, "alignment", kAlignments, text.alignment);
  text.bold = f.Bool("bold", text.bold);
  text.wrap = f.Bool("wrap", text.wrap);
  text.font = f.String("font", text.font);
  text.color = ReadColor(f, "color", text.color);
  text.raycastTarget = f.Bool("raycastTarget", text.raycastTarget);
}

void ReadButton(const JsonFields& f, engine::GameObject& object) {
  f.AllowOnly({"interactable"});
  auto& button = object.AddComponent<ui::Button>();
  button.interactable = f.Bool("interactable", button.interactable);
  // Looks for an image already on this object; without one the button's target graphic is left as
  // it was.
  if (auto* image = object.GetComponent<ui::Image>()) button.targetGraphic = image;
}

void ReadLayout(const JsonFields& f, engine::GameObject& object) {
  f.AllowOnly({"type", "spacing", "padding", "cellSize", "columns", "childAlignment", "fitWidth", "fitHeight",
               "controlChildSize", "forceExpand", "useChildScale"});
  static constexpr auto kAlignments = NineAlignments<ui::ChildAlignment>();
  const std::string type = f.String("type");
  // Points to whichever layout gets made, so that the fields common to all of them are read once
  // at the end.
  ui::LayoutGroup* group = nullptr;
  if (type == "grid") {
    auto& grid = object.AddComponent<ui::GridLayout>();
    grid.cellSize = ReadVec2(f, "cellSize", grid.cellSize);
    grid.spacing = ReadVec2(f, "spacing", grid.spacing);
    // Giving a column count is what switches the grid to a fixed number of columns; without it the
    // grid keeps its default constraint.
    if (f.Has("columns")) {
      grid.constraint = ui::GridLayout::Constraint::FixedColumnCount;
      grid.constraintCount = f.Int("columns");
      if (grid.constraintCount < 1) f.Fail("columns", "must be at least 1");
    }
    group = &grid;
  } else if (type == "vertical" || type == "horizontal") {
    // The cast gives both branches a common type, because pointers to two sibling classes cannot
    // meet in one conditional expression.
    ui::LinearLayout* linear = type == "vertical" ? static_cast<ui::LinearLayout*>(&object.AddComponent<ui::VerticalLayout>())
                                                  : &object.AddComponent<ui::HorizontalLayout>();
    linear->spacing = f.Float("spacing", linear->spacing);
    linear->controlChildSize = f.Bool("controlChildSize", linear->controlChildSize);
    linear->forceExpand = f.Bool("forceExpand", linear->forceExpand);
    linear->useChildScale = f.Bool("useChildScale", linear->useChildScale);
    group = linear;
  } else {
    // Fail does not return, so group is set whenever the lines below use it.
    f.Fail("type", "is \"" + type + "\", which is not one of: grid, vertical, horizontal");
  }
  if (f.Has("padding")) {
    const std::vector<float> p = f.Floats("padding", 4);
    group->padding = {p[0], p[1], p[2], p[3]};
  }
  group->childAlignment = ReadChoice(f, "childAlignment", kAlignments, group->childAlignment);
  group->fitWidth = f.Bool("fitWidth", group->fitWidth);
  group->fitHeight = f.Bool("fitHeight", group->fitHeight);
}

// Parts that name objects below their own node, read once the children exist.
void ReadLinks(const JsonFields& node, engine::GameObject& object) {
  // FindPath searches below this object, so the checkmark must be a descendant of the toggle's
  // node.
  if (node.Has("toggle")) {
    const JsonFields f = node.Object("toggle");
    f.AllowOnly({"isOn", "checkmark", "interactable"});
    auto& toggle = object.AddComponent<ui::Toggle>();
    toggle.interactable = f.Bool("interactable", toggle.interactable);
    if (f.Has("checkmark")) {
      engine::GameObject& mark = FindPath(object, f.String("checkmark"), f, "checkmark");
      // Asks for the common base, so either an image or a text can serve as the mark.
      auto* graphic = mark.GetComponent<ui::Graphic>();
      if (!graphic) f.Fail("checkmark", "names '" + mark.Name() + "', which has no image or text");
      toggle.SetGraphic(graphic);
    }
    // Comes after the graphic is connected, so the starting state is set on a toggle that already
    // has its mark. The variant without notification keeps building a screen from counting as a
    // change by the player.
    toggle.SetIsOnWithoutNotify(f.Bool("isOn", false));
  }
  if (node.Has("scroll")) {
    const JsonFields f = node.Object("scroll");
    f.AllowOnly({"content", "vertical", "horizontal", "inertia", "decelerationRate", "wheelStep"});
    auto& scroll = object.AddComponent<ui::ScrollView>();
    engine::GameObject& content = FindPath(object, f.String("content"), f, "content");
    // Build gives every node a RectTransform, so a content node made from the file has one to hand
    // over.
    scroll.content = content.GetComponent<ui::RectTransform>();
    scroll.vertical = f.Bool("vertical", scroll.vertical);
    scroll.horizontal = f.Bool("horizontal", scroll.horizontal);
    scroll.inertia = f.Bool("inertia", scroll.inertia);
    scroll.decelerationRate = f.Float("decelerationRate", scroll.decelerationRate);
    scroll.wheelStep = f.Float("wheelStep", scroll.wheelStep);
  }
}

}  // namespace

// Each key of the section is a controller's name, the same name that a node's "animator" field
// uses to pick it.
AnimatorControllers ReadAnimatorControllers(const JsonFields& section) {
  AnimatorControllers out;
  for (const auto& [name, data] : section.Json().items()) {
    try {
      out.emplace(name, engine::ParseAnimatorController(data, section.File()));
    } catch (const std::runtime_error& e) {
      // The parser is given only the file's name, so the controller's name is added here to show
      // which entry is at fault.
      throw engine::JsonError(std::string(e.what()) + " (in the animator controller '" + name + "')");
    }
  }
  return out;
}

// Works depth first, and passes the controllers and asTemplate unchanged to the children, so a
// tree is made of templates throughout or not at all. Callers get the node's own object back, with
// its whole subtree finished.
engine::GameObject& Build(engine::World& world, const JsonFields& node, const AnimatorControllers& animators,
                          engine::Transform* parent, bool asTemplate) {
  node.AllowOnly({"name", "active", "canvas", "rect", "image", "text", "button", "animator", "layout", "mask", "toggle",
                  "scroll", "children"});
  const std::string name = node.String("name");
  engine::GameObject& object = asTemplate ? world.CreateTemplate(name, parent) : world.CreateObject(name, parent);
  if (node.Has("canvas")) ReadCanvas(node.Object("canvas"), object);
  // Added to every node, even one without a "rect" block, so layouts, scroll views and ApplyRect
  // can count on it.
  auto& rect = object.AddComponent<ui::RectTransform>();
  if (node.Has("rect")) ReadRect(node.Object("rect"), rect);
  // The picture goes first so a button on the same object takes it as the graphic it tints.
  if (node.Has("image")) ReadImage(node.Object("image"), object);
  if (node.Has("text")) ReadText(node.Object("text"), object);
  if (node.Has("button")) ReadButton(node.Object("button"), object);
  if (node.Has("animator")) {
    const std::string controller = node.String("animator");
    // The map holds only what the caller passed in; with an empty one, any node that names an
    // animator stops here.
    const auto found = animators.find(controller);
    if (found == animators.end())
      node.Fail("animator", "names \"" + controller + "\", which is not among the file's 'animators'");
    object.AddComponent<engine::Animator>().SetController(found->second);
  }
  if (node.Has("layout")) ReadLayout(node.Object("layout"), object);
  if (node.Bool("mask", false)) object.AddComponent<ui::RectMask>();
  if (node.Has("children"))
    for (const JsonFields& child : node.Objects("children"))
      Build(world, child, animators, &object.transform(), asTemplate);
  // Has to stay after the children are built, since the paths read here would otherwise lead to
  // objects that do not exist yet.
  ReadLinks(node, object);
  // Applied last, so a node marked inactive is still built completely and its parts can be found
  // and wired while it is hidden.
  object.SetActive(node.Bool("active", true));
  return object;
}

// Changes only the fields present in the block, on top of the placement the object already has.
void ApplyRect(const JsonFields& rect, engine::GameObject& object) {
  auto* r = object.GetComponent<ui::RectTransform>();
  if (!r) rect.Fail("", "is for '" + object.Name() + "', which has no rectangle");
  ReadRect(rect, *r);
}

// Takes one step per name: "Panel/StartRow/Value" goes from the root to its child Panel, then to
// StartRow, then to Value. An empty path gives the root itself. The last two arguments serve only
// the error, telling which file and field held the path.
engine::GameObject& FindPath(engine::GameObject& root, std::string_view path, const JsonFields& where,
                             std::string_view field) {
  engine::GameObject* at = &root;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    // With no slash left, substr takes the whole remainder, so the last name needs no separate
    // case.
    const std::string_view step = path.substr(0, slash);
    engine::Transform* child = at->transform().Find(step);
    if (!child) where.Fail(field, "names '" + std::string(step) + "', which is not a child of '" + at->Name() + "'");
    at = &child->Object();
    // After the last name the path becomes empty, which ends the loop; a single trailing slash has
    // the same effect.
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return *at;
}

}  // namespace ui_tree
