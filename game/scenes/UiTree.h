// Builds a tree of UI widgets (canvas, rectangles, images, texts, buttons, animators) from
// designer JSON, so a screen's layout changes without recompiling. One node:
//   { "name": "ContinueButton", "active": true,
//     "canvas": { "referenceResolution": [1080, 1920], "match": 0.5, "sortingOrder": 0 },
//     "rect": { "anchor": [0.5, 0.5], "position": [0, -260], "size": [600, 150] },
//     "image": { "sprite": "shape:rounded", "color": [0.2, 0.7, 0.4, 1] },
//     "text": { "text": "CONTINUE", "fontSize": 64, "bold": true, "alignment": "middleCenter" },
//     "button": {}, "animator": "pulse", "children": [ ... ] }
// "rect" takes "stretch": true (fill the parent) or "anchor" (anchors and pivot at one point), then
// any of "anchorMin", "anchorMax", "pivot", "position", "size", "rotation" (degrees) on top. "animator" names an entry of
// the animator controllers handed in. Optional parts: "layout" ({"type": "vertical" | "horizontal" |
// "grid", "spacing", "padding": [l, r, t, b], "cellSize", "columns", "childAlignment", "fitWidth",
// "fitHeight", "controlChildSize", "forceExpand", "useChildScale"}), "mask": true (clips the children), "toggle"
// ({"isOn", "checkmark": "Path/To/Mark"}) and "scroll" ({"content": "Path/To/Content", "vertical",
// "horizontal", "inertia", "decelerationRate", "wheelStep"}); the paths run below the node itself. Every error
// names the file and the field.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/storage/JsonFields.h"

namespace engine {
class Transform;
class World;
}  // namespace engine

namespace ui_tree {

using AnimatorControllers = std::map<std::string, std::shared_ptr<const engine::AnimatorController>, std::less<>>;

// Reads {"name": {controller}, ...} (see engine/render/AnimatorData.h for one controller).
AnimatorControllers ReadAnimatorControllers(const engine::JsonFields& section);

// Makes the node and its children under `parent` (a root when null); as templates when asked, so a
// tree can be kept to be copied later.
engine::GameObject& Build(engine::World& world, const engine::JsonFields& node, const AnimatorControllers& animators,
                          engine::Transform* parent, bool asTemplate);

// Places an existing widget anew from a "rect" section (the same fields as a node's "rect").
void ApplyRect(const engine::JsonFields& rect, engine::GameObject& object);

// The object at "Child/Grandchild" below `root` ("" is the root itself); throws naming `where`'s
// file and `field` when a step of the path is missing.
engine::GameObject& FindPath(engine::GameObject& root, std::string_view path, const engine::JsonFields& where,
                             std::string_view field);

// The component a designer's link needs (`kind`, as the error names it: "text", "button") on the
// object at the path in `where`'s `field`; throws naming the file and the field when either is missing.
template <class T>
T& FindComponent(engine::GameObject& root, const engine::JsonFields& where, std::string_view field,
                 std::string_view kind) {
  engine::GameObject& object = FindPath(root, where.String(field), where, field);
  if (auto* component = object.GetComponent<T>()) return *component;
  where.Fail(field, "names '" + object.Name() + "', which has no " + std::string(kind));
}

}  // namespace ui_tree
