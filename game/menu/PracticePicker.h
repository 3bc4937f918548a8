// The practice picker: opened from the song preview's PRACTICE button, it shows the song's chart as
// a bar view of its density (chips per column of bars, spin zones as a strip beneath), and lets the
// player pick where a loop starts (a tap on a column, or the start's - / +), where it ends and a
// speed of 50 to 100 % in 5 % steps; START PRACTICE loads the level in practice (PracticeSession).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/menu/PracticeDensity.h"
#include "music/Song.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Text;
}

namespace Orvane::Velmora {

class SongPreview;
class TrackScriptableObject;

class PracticePicker : public engine::ComponentOf<PracticePicker> {
 public:
  static constexpr int kDefaultSpeedPercent = 75;
  static constexpr double kDefaultLoopSeconds = 20;

  // Designer-set (the menu builder links them from assets/menu/practice.json).
  engine::Ref<engine::GameObject> Panel;
  engine::Ref<engine::ui::Text> SongTitle, StartText, EndText, SpeedText, Message;
  engine::Ref<engine::Transform> Columns;           // the bar view's area; columns are made inside
  engine::Ref<engine::GameObject> ColumnTemplate;   // one column: an image whose first child is its spin strip
  engine::Ref<engine::GameObject> StartMarker, EndMarker;
  engine::Ref<engine::GameObject> BeginButton;
  engine::Ref<engine::GameObject> PracticeButton;   // on the preview panel
  engine::Ref<engine::GameObject> PlayButton;       // the preview's PLAY: practice is offered with it
  engine::Ref<SongPreview> Preview;
  engine::Vec2 ColumnsSize{960, 320};
  engine::Color InSection{0.45f, 0.75f, 1, 1}, OutOfSection{0.45f, 0.45f, 0.6f, 0.45f}, Spin{0.8f, 0.45f, 1, 1};
  // The chart of a song for the view (the builder knows where songs live).
  std::function<music::SongHandle(const TrackScriptableObject&, std::string& error)> LoadChart;

  void Update() override;  // the PRACTICE button is shown while PLAY is

  void Open();  // for the preview's song
  void Close();
  void MoveStart(int columns);
  void MoveEnd(int columns);
  void ChangeSpeed(int steps);
  void PickColumn(int column);
  void Begin();

  // What is picked now (tests, the UI script's checks).
  std::optional<double> FromSeconds() const;
  std::optional<double> ToSeconds() const;
  int SpeedPercent() const { return speedPercent_; }
  const PracticeDensity& Density() const { return density_; }

  void RemapRefs(const engine::RefRemap& map) override;

 private:
  void Show();
  void SetMessage(const std::string& text);

  std::shared_ptr<TrackScriptableObject> track_;
  PracticeDensity density_;
  int startColumn_ = 0;
  int endColumn_ = 0;  // one past the last column of the loop
  int speedPercent_ = kDefaultSpeedPercent;
  std::vector<engine::Ref<engine::GameObject>> columns_;
};

}  // namespace Orvane::Velmora
