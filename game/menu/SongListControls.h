// The controls above the song list: a search field that takes the keyboard's text once clicked
// (the list shows the songs whose title or artist holds every word), a sort switch that steps
// through the list's own order and the seven sorts with the chosen one's name on it, and a random
// pick that shows one of the listed songs in the preview and scrolls the list to its row.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/songs/SongListOrder.h"

namespace engine::ui {
class ScrollView;
class Text;
}  // namespace engine::ui

namespace Orvane::Velmora {

class ScrollViewContent;

class SongListControls : public engine::ComponentOf<SongListControls> {
 public:
  // Designer-set.
  engine::Ref<engine::ui::Text> SearchText;
  engine::Ref<engine::ui::Text> SortLabel;
  engine::Ref<engine::ui::ScrollView> List;
  engine::Ref<ScrollViewContent> Content;
  std::string SearchPrompt = "Search";  // shown while the field is empty and not typed in
  std::string SortFormat = "Sort: {sort}";
  std::string ListOrderName = "list";

  void Start() override;
  void Update() override;
  void OnDisable() override;  // leaving the page ends the typing
  void RemapRefs(const engine::RefRemap& map) override;

  // Bound to the controls' buttons.
  void OnSearchPress();
  void OnSortPress();
  void OnRandomPress();

  const std::string& Query() const { return query_; }
  std::optional<SongSort> Sort() const { return sort_; }

 private:
  void ShowList();
  void ShowSearch();
  std::vector<SongListEntry> entries_;
  std::vector<size_t> shown_;
  std::string query_;
  std::optional<SongSort> sort_;
  bool typing_ = false;
  uint64_t picks_ = 0;
};

}  // namespace Orvane::Velmora
