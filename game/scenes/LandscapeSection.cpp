/*
 * Finds each entry's landscape placement by applying its rect to the live widget, reading the
 * result and then putting the portrait placement back.
 */
#include "game/scenes/LandscapeSection.h"

#include "engine/core/GameObject.h"
#include "engine/storage/JsonFields.h"
#include "engine/ui/RectTransform.h"
#include "game/menu/LandscapeLayout.h"
#include "game/scenes/UiTree.h"

void AddLandscapePlacements(engine::GameObject& root, const engine::JsonFields& landscape) {
  using Orvane::Velmora::LandscapeLayout;
  auto& layout = root.AddComponent<LandscapeLayout>();
  for (const auto& [path, value] : landscape.Json().items()) {
    const engine::JsonFields entry = landscape.Object(path);
    entry.AllowOnly({"rect"});
    auto& rect = ui_tree::FindPath(root, path, landscape, path).RequireComponent<engine::ui::RectTransform>();
    // The rect section reads on top of the portrait placement, which the widget keeps for now.
    const LandscapeLayout::Placement portrait = LandscapeLayout::Of(rect);
    // ApplyRect writes to the widget itself, so the portrait placement has to be captured before
    // this call.
    ui_tree::ApplyRect(entry.Object("rect"), rect.Object());
    const LandscapeLayout::Placement wide = LandscapeLayout::Of(rect);
    // Without this step the widget would stay in its landscape placement.
    LandscapeLayout::Put(rect, portrait);
    layout.Add(rect, wide);
  }
}
