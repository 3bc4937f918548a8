/*
 * Turns slash-separated paths into scene objects and objects back into paths, and lists the drawn
 * widgets as JSON. FindByPath cuts the path into steps; Step splits off the index, and Pick
 * chooses among the roots or the current object's children, so the tree is walked from the top
 * down. PathOf goes the other way, climbing the parents and counting siblings of the same name,
 * and DumpUi labels its items with the result. Nothing is kept between calls.
 */
#include "game/uiscript/WidgetPaths.h"

#include <charconv>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

namespace Orvane::Velmora {

namespace {

// "Name[2]" -> ("Name", 2); "Name" -> ("Name", 0).
std::pair<std::string_view, int> Step(std::string_view step) {
  // The shortest indexed step has four characters, such as A[2]. A step whose brackets don't hold
  // a whole number, such as Name[] or Name[2x], stays in one piece as a plain name with index 0.
  if (step.size() > 3 && step.back() == ']') {
    const size_t open = step.rfind('[');
    int index = 0;
    if (open != std::string_view::npos) {
      const auto digits = step.substr(open + 1, step.size() - open - 2);
      auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
      if (ec == std::errc() && ptr == digits.data() + digits.size()) return {step.substr(0, open), index};
    }
  }
  return {step, 0};
}

template <class Range, class NameOf>
const engine::GameObject* Pick(const Range& candidates, std::string_view name, int index, NameOf object) {
  for (const auto& c : candidates) {
    const engine::GameObject* o = object(c);
    // The index drops only on a name match, since && stops before it otherwise: with index 2, two
    // matches bring it to 0 and the third is returned.
    if (o && o->Name() == name && index-- == 0) return o;
  }
  return nullptr;
}

}  // namespace

engine::GameObject* FindByPath(const engine::World& world, std::string_view path, std::string& why) {
  const engine::GameObject* at = nullptr;
  std::string walked;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const auto [name, index] = Step(path.substr(0, slash));
    if (!at) {
      at = Pick(world.Objects(), name, index, [](const std::shared_ptr<engine::GameObject>& o) -> const engine::GameObject* {
        return o && !o->IsTemplate() && !o->IsDestroyPending() && !o->transform().Parent() ? o.get() : nullptr;
      });
      if (!at) {
        why = "no object '" + std::string(name) + "' at the top of the scene";
        return nullptr;
      }
    } else {
      const engine::GameObject* parent = at;
      at = Pick(parent->transform().Children(), name, index, [](const engine::Transform* t) -> const engine::GameObject* {
        return t->Object().IsDestroyPending() ? nullptr : &t->Object();
      });
      if (!at) {
        why = "'" + walked + "' has no child '" + std::string(name) + "'";
        return nullptr;
      }
    }
    if (!walked.empty()) walked += '/';
    walked += path.substr(0, slash);
    // With no slash left the rest becomes empty and ends the loop. A trailing slash does the same,
    // so A/B/ finds the object that A/B finds.
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  if (!at) why = "the path is empty";
  return const_cast<engine::GameObject*>(at);
}

std::string PathOf(const engine::GameObject& object) {
  std::vector<const engine::GameObject*> chain;
  for (const engine::Transform* t = &object.transform(); t; t = t->Parent()) chain.push_back(&t->Object());
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const engine::GameObject* o = *it;
    int index = 0;
    if (const engine::Transform* parent = o->transform().Parent())
      for (const engine::Transform* sibling : parent->Children()) {
        if (sibling == &o->transform()) break;
        // The comparison adds 1 for each earlier sibling of the same name, so the third one gets
        // [2] and the first gets no brackets.
        index += sibling->Object().Name() == o->Name();
      }
    // Appended piece by piece: GCC 12's -Wrestrict misfires on literal + string in release builds.
    if (!path.empty()) path += '/';
    path += o->Name();
    if (index) path.append("[").append(std::to_string(index)).append("]");
  }
  return path;
}

nlohmann::ordered_json DumpUi(engine::World& world) {
  auto& ui = world.Service<engine::ui::UiSystem>();
  // Layout comes before the draw list is read, because the rects and clips below are taken from
  // that list.
  ui.Layout();
  nlohmann::ordered_json widgets = nlohmann::ordered_json::array();
  for (const engine::ui::UiDrawItem& item : ui.DrawList()) {
    nlohmann::ordered_json w;
    w["path"] = PathOf(*item.object);
    if (const auto* text = dynamic_cast<const engine::ui::Text*>(item.graphic)) {
      w["kind"] = "text";
      w["text"] = text->text;
    } else if (const auto* image = dynamic_cast<const engine::ui::Image*>(item.graphic)) {
      w["kind"] = "image";
      w["sprite"] = image->sprite;
      if (image->type == engine::ui::ImageType::Filled) w["fill"] = image->FillAmount();
    }
    if (const auto* button = item.object->GetComponent<engine::ui::Button>()) w["button"] = button->interactable ? "enabled" : "disabled";
    if (const auto* toggle = item.object->GetComponent<engine::ui::Toggle>()) w["toggle"] = toggle->IsOn() ? "on" : "off";
    w["catchesTouches"] = item.graphic->raycastTarget;
    // An item scrolled wholly out of its clip has an empty intersection and counts as off screen.
    w["onScreen"] = !item.rect.Intersect(item.clip).Empty();
    widgets.push_back(std::move(w));
  }
  return widgets;
}

}  // namespace Orvane::Velmora
