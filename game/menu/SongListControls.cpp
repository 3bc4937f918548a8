#include "game/menu/SongListControls.h"

#include <chrono>
#include <optional>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/menu/ScrollViewContent.h"
#include "game/menu/ScrollViewSong.h"
#include "game/menu/SongPreview.h"
#include "game/progress/TrackScriptableObject.h"

namespace Orvane::Velmora {

namespace {

// Drops the last UTF-8 character (its lead byte and the continuation bytes after it).
void EraseLastCharacter(std::string& text) {
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text.back());
    text.pop_back();
    if ((byte & 0xC0) != 0x80) break;
  }
}

std::string WithSortName(std::string format, std::string_view name) {
  const size_t at = format.find("{sort}");
  if (at == std::string::npos) return format;
  return format.replace(at, 6, name);
}

}  // namespace

void SongListControls::Start() {
  entries_.clear();
  if (ScrollViewContent* content = Content.Get())
    for (const auto& track : content->songs)
      entries_.push_back({track->Title, track->Artist, track->Bpm, track->Seconds, track->Difficulty, track->ID,
                          track->GetLastPlayed()});
  shown_ = OrderSongs(entries_, sort_, query_);
  ShowSearch();
  if (auto* label = SortLabel.Get()) label->text = WithSortName(SortFormat, ListOrderName);
}

void SongListControls::Update() {
  engine::Input& input = GetWorld().input();
  if (!typing_) return;
  // A tap elsewhere (a row, a tab) or Enter ends the typing; Escape stays the menu's.
  if (input.KeyDown(engine::Key::Enter) || input.PointerDown()) {
    OnDisable();
    return;
  }
  bool changed = false;
  if (input.KeyDown(engine::Key::Backspace) && !query_.empty()) {
    EraseLastCharacter(query_);
    changed = true;
  }
  for (char c : input.TypedText())
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
      query_.push_back(c);
      changed = true;
    }
  if (changed) ShowList();
  ShowSearch();
}

void SongListControls::OnDisable() {
  if (!typing_) return;
  typing_ = false;
  GetWorld().input().SetTextCaptured(false);
  ShowSearch();
}

void SongListControls::OnSearchPress() {
  typing_ = true;
  GetWorld().input().SetTextCaptured(true);
  ShowSearch();
}

void SongListControls::OnSortPress() {
  // The list's own order, then each sort in turn, then the list's order again.
  if (!sort_) sort_ = SongSort::title;
  else if (static_cast<int>(*sort_) + 1 < kSongSortCount) sort_ = static_cast<SongSort>(static_cast<int>(*sort_) + 1);
  else sort_.reset();
  if (auto* label = SortLabel.Get()) label->text = WithSortName(SortFormat, sort_ ? SongSortName(*sort_) : ListOrderName);
  ShowList();
}

void SongListControls::OnRandomPress() {
  ScrollViewContent* content = Content.Get();
  if (!content) return;
  // A different pick at each press and each start, not the same song in every session.
  const auto now = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  const auto pick = RandomSong(shown_, now + ++picks_);
  if (!pick) return;
  const auto& track = content->songs[*pick];
  content->OnSongSelected(track);
  // The row's centre to the middle of the view; the list keeps its content within bounds. The row
  // may be far from the pool's rows: its place comes from its index, and the pool follows at once.
  engine::ui::ScrollView* list = List.Get();
  auto* listContent = list ? list->content.Get() : nullptr;
  const std::optional<float> offset = content->CentredOffsetOf(track);
  if (!listContent || !offset) return;
  list->StopMovement();
  listContent->anchoredPosition.y = *offset;
  content->BindRowsInView();
}

void SongListControls::ShowList() {
  shown_ = OrderSongs(entries_, sort_, query_);
  // Back to the list's top. The rows are laid out again only later in the frame, so the content
  // is placed at its start directly rather than by a position worked out from its old height;
  // before the rows are bound, so they are bound to the list's first songs.
  if (auto* list = List.Get()) {
    list->StopMovement();
    if (auto* content = list->content.Get()) content->anchoredPosition.y = 0;
  }
  if (ScrollViewContent* content = Content.Get()) content->ShowSongs(shown_);
}

void SongListControls::ShowSearch() {
  auto* text = SearchText.Get();
  if (!text) return;
  if (typing_) text->text = query_ + "|";
  else text->text = query_.empty() ? SearchPrompt : query_;
}

void SongListControls::RemapRefs(const engine::RefRemap& map) {
  SearchText.Remap(map);
  SortLabel.Remap(map);
  List.Remap(map);
  Content.Remap(map);
}

}  // namespace Orvane::Velmora
