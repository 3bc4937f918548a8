/*
 * Runs the panel on which a player picks a loop of a song and its speed, then starts the level in
 * practice. Open() loads the chart, turns it into a PracticeDensity and builds one clickable
 * object per column; the move, pick and speed methods change the selection and call Show() to
 * redraw it. The loop is the half-open column range from startColumn_ to endColumn_ and holds at
 * least one column while a chart is loaded. An empty density_ means no chart is loaded, and the
 * methods that depend on columns then return early. Begin() checks the selection before it opens
 * the session and loads the song.
 */
#include "game/menu/PracticePicker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/PracticeSession.h"
#include "game/menu/MainMenu.h"
#include "game/menu/ScrollViewSong.h"
#include "game/menu/SongPreview.h"
#include "game/progress/TrackScriptableObject.h"

namespace Orvane::Velmora {

namespace {

// Minutes, then seconds padded to four characters with one decimal: 83.5 gives "1:23.5" and 5
// gives "0:05.0".
std::string Clock(double seconds) {
  char text[32];
  const int whole = static_cast<int>(seconds);
  std::snprintf(text, sizeof text, "%d:%04.1f", whole / 60, seconds - (whole / 60) * 60);
  return text;
}

void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
  if (auto* t = text.Get()) t->text = value;
}

// Anchors and pivot share the parent's (0, 0) corner, so the position is an offset from that
// corner and sizeDelta is the plain size.
void Place(engine::GameObject& object, engine::Vec2 position, engine::Vec2 size) {
  auto& rect = object.RequireComponent<engine::ui::RectTransform>();
  rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
}

}  // namespace

void PracticePicker::Update() {
  engine::GameObject* practice = PracticeButton.Get();
  const engine::GameObject* play = PlayButton.Get();
  // The states are compared first, so SetActive is called just when the two buttons differ.
  if (practice && play && practice->ActiveSelf() != play->ActiveSelf()) practice->SetActive(play->ActiveSelf());
}

void PracticePicker::Open() {
  SongPreview* preview = Preview.Get();
  if (!preview || !preview->Track) return;
  track_ = preview->Track;
  // The old density is dropped before anything can fail. Each early return below then leaves it
  // empty, so the selection methods cannot act on the previous song's columns.
  density_ = {};
  for (auto& column : columns_)
    if (engine::GameObject* c = column.Get()) GetWorld().Destroy(*c);
  columns_.clear();
  if (engine::GameObject* panel = Panel.Get()) panel->SetActive(true);
  SetText(SongTitle, track_->Title);
  SetMessage("");
  // Hidden until the chart has loaded and its columns are built; the failure paths leave it
  // hidden.
  if (BeginButton) BeginButton->SetActive(false);

  if (auto missing = PracticeSession::Unavailable()) {
    SetMessage(*missing + ".");
    return;
  }
  std::string error;
  // An unset LoadChart counts as a failed load and, with no error text, gives the general message.
  const music::SongHandle song = LoadChart ? LoadChart(*track_, error) : nullptr;
  if (!song) {
    SetMessage(error.empty() ? "This song's chart cannot be read." : error);
    return;
  }
  density_ = PracticeDensity::Of(*song, "Chips");
  if (density_.columns.empty()) {
    SetMessage("This song has no bars to practise.");
    return;
  }
  // A first loop of about twenty seconds from the first chip.
  startColumn_ = density_.ColumnAt(density_.firstEventSeconds);
  // The end is exclusive, so the loop stops where the column holding the later time begins. With
  // columns of 2 s and a first event at 3 s, the start is column 1 and the end column 11 (23 s), a
  // loop from 2 s to 22 s. The maximum keeps at least one column when the song ends early.
  endColumn_ = std::max(startColumn_ + 1, density_.ColumnAt(density_.firstEventSeconds + kDefaultLoopSeconds));
  endColumn_ = std::min(endColumn_, static_cast<int>(density_.columns.size()));
  speedPercent_ = kDefaultSpeedPercent;

  // The bar view: one column per entry, its height the chips it holds.
  engine::Transform* area = Columns.Get();
  const engine::GameObject* templ = ColumnTemplate.Get();
  if (area && templ) {
    const float width = ColumnsSize.x / static_cast<float>(density_.columns.size());
    // At least 1, so a chart without chips does not divide by zero.
    const float most = static_cast<float>(std::max(1, density_.MostChips()));
    for (size_t c = 0; c < density_.columns.size(); ++c) {
      const PracticeColumn& column = density_.columns[c];
      engine::GameObject& made = GetWorld().Instantiate(*templ, area);
      made.SetActive(true);
      // Twelve units are the least height, so an empty column can still be seen and tapped. At a
      // view height of 320 the densest column is 292 high and one with half its chips 152.
      const float height = 12 + (ColumnsSize.y - 40) * static_cast<float>(column.chips) / most;
      Place(made, {width * static_cast<float>(c) + 1, 0}, {std::max(1.0f, width - 2), height});
      if (made.transform().ChildCount() > 0) {
        engine::GameObject& strip = made.transform().GetChild(0).Object();
        // The part of the column covered by spin zone; a column of zero width counts as none.
        const double share = column.toSeconds > column.fromSeconds ? column.spinSeconds / (column.toSeconds - column.fromSeconds) : 0;
        strip.SetActive(share > 0);
        auto& rect = strip.RequireComponent<engine::ui::RectTransform>();
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 1};
        rect.anchoredPosition = {0, 6};
        rect.sizeDelta = {std::max(1.0f, width - 2), 14};
        // Even a short spin zone starts from 0.4 of the colour; a share of 0.5 gives 0.7. The
        // share is capped at 1 because overlapping spans can add up to more than the column's
        // length.
        strip.RequireComponent<engine::ui::Image>().color = Spin * static_cast<float>(0.4 + 0.6 * std::min(1.0, share));
      }
      // The index is captured by value, since the listener runs long after the loop variable is
      // gone.
      if (auto* button = made.GetComponent<engine::ui::Button>())
        button->onClick.AddPersistentListener(*this, [c](PracticePicker& p) { p.PickColumn(static_cast<int>(c)); });
      columns_.emplace_back(made);
    }
  }
  if (BeginButton) BeginButton->SetActive(true);
  Show();
}

void PracticePicker::Close() {
  if (engine::GameObject* panel = Panel.Get()) panel->SetActive(false);
}

void PracticePicker::MoveStart(int columns) {
  if (density_.columns.empty()) return;
  // The start stops one column before the end: with the end at 11, a start of 10 does not move
  // further right.
  startColumn_ = std::clamp(startColumn_ + columns, 0, endColumn_ - 1);
  Show();
}

void PracticePicker::MoveEnd(int columns) {
  if (density_.columns.empty()) return;
  // The end may equal the column count, as it is one past the last column of the loop.
  endColumn_ = std::clamp(endColumn_ + columns, startColumn_ + 1, static_cast<int>(density_.columns.size()));
  Show();
}

void PracticePicker::ChangeSpeed(int steps) {
  // Needs no check for a chart: the speed does not depend on columns, and Show() returns when
  // there are none.
  speedPercent_ = PracticeSection::ClampSpeedPercent(speedPercent_ + steps * PracticeSection::kSpeedStepPercent);
  Show();
}

void PracticePicker::PickColumn(int column) {
  if (density_.columns.empty()) return;
  const int count = static_cast<int>(density_.columns.size());
  // Taken before the start moves, because the new end is worked out from the old length. In 40
  // columns, a loop of 10 picked at column 35 becomes 35 to 40; the next pick then carries on with
  // the shortened length of 5.
  const int length = endColumn_ - startColumn_;
  startColumn_ = std::clamp(column, 0, count - 1);
  // The loop keeps its length where it fits, and ends with the song where it does not.
  endColumn_ = std::min(count, startColumn_ + std::max(1, length));
  Show();
}

std::optional<double> PracticePicker::FromSeconds() const {
  if (density_.columns.empty()) return std::nullopt;
  return density_.columns[static_cast<size_t>(startColumn_)].fromSeconds;
}

std::optional<double> PracticePicker::ToSeconds() const {
  if (density_.columns.empty()) return std::nullopt;
  // endColumn_ is one past the loop, so its last column is the one before. The index is valid
  // because the loop is never empty once columns exist.
  return density_.columns[static_cast<size_t>(endColumn_ - 1)].toSeconds;
}

void PracticePicker::Begin() {
  // This check also makes the two dereferences below valid, as both optionals are filled when
  // there are columns.
  if (!track_ || density_.columns.empty()) return;
  std::string why;
  const auto section = PracticeSection::Make(*FromSeconds(), *ToSeconds(), speedPercent_, density_.songSeconds, &why);
  if (!section) {
    SetMessage(why.substr(why.find(':') + 2));
    return;
  }
  // Spin zones do not count here: a section with spin time but no chips is refused.
  int chips = 0;
  for (int c = startColumn_; c < endColumn_; ++c) chips += density_.columns[static_cast<size_t>(c)].chips;
  if (chips == 0) {
    SetMessage("This part of the song has no chips; pick another start or a later loop end.");
    return;
  }
  MainMenu* menu = MainMenu::instance.Get();
  // Tested before the session begins, so a press while a level is already loading opens no
  // practice session.
  if (!menu || menu->IsLoading()) return;
  // From here every change is held, the song's choice included: practice stores nothing.
  PracticeSession::Begin(*section);
  PlaySong(*track_);
}

// Redraws the texts, column colours and markers from the selection. Whatever changes the selection
// must call it, as nothing here polls for changes.
void PracticePicker::Show() {
  if (density_.columns.empty()) return;
  const double from = *FromSeconds(), to = *ToSeconds();
  SetText(StartText, "Start " + Clock(from));
  SetText(EndText, "End " + Clock(to) + " (" + std::to_string(static_cast<int>(std::lround(to - from))) + " s)");
  SetText(SpeedText, "Speed " + std::to_string(speedPercent_) + " %");
  const float width = ColumnsSize.x / static_cast<float>(density_.columns.size());
  for (size_t c = 0; c < columns_.size(); ++c) {
    engine::GameObject* column = columns_[c].Get();
    if (!column) continue;
    const bool inside = static_cast<int>(c) >= startColumn_ && static_cast<int>(c) < endColumn_;
    column->RequireComponent<engine::ui::Image>().color = inside ? InSection : OutOfSection;
  }
  // The markers are 6 wide and shifted left by 3, so each is centred on its boundary: the left
  // edge of the first column and the right edge of the last one in the loop.
  if (engine::GameObject* marker = StartMarker.Get()) Place(*marker, {width * static_cast<float>(startColumn_) - 3, 0}, {6, ColumnsSize.y});
  if (engine::GameObject* marker = EndMarker.Get()) Place(*marker, {width * static_cast<float>(endColumn_) - 3, 0}, {6, ColumnsSize.y});
}

void PracticePicker::SetMessage(const std::string& text) { SetText(Message, text); }

// Each Ref the class holds is passed through the map, the generated columns too; a Ref added to
// the class needs its own line here.
void PracticePicker::RemapRefs(const engine::RefRemap& map) {
  Panel.Remap(map);
  SongTitle.Remap(map);
  StartText.Remap(map);
  EndText.Remap(map);
  SpeedText.Remap(map);
  Message.Remap(map);
  Columns.Remap(map);
  ColumnTemplate.Remap(map);
  StartMarker.Remap(map);
  EndMarker.Remap(map);
  BeginButton.Remap(map);
  PracticeButton.Remap(map);
  PlayButton.Remap(map);
  Preview.Remap(map);
  engine::RemapAll(columns_, map);
}

}  // namespace Orvane::Velmora
