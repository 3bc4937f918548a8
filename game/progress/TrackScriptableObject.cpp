/*
 * Builds a song from its JSON asset and keeps the player's records for it as integers in the
 * preferences. Each getter and setter makes its key afresh and passes it to StoredValue, so
 * changing the ID, the title or the chosen chart at once points to other records. Purchase,
 * favourite, last play and the remembered chart belong to the song as a whole, while stars and
 * high score belong to the chosen chart.
 */
#include "game/progress/TrackScriptableObject.h"

#include "engine/storage/JsonFields.h"
#include "engine/storage/Resources.h"
#include "game/progress/StoredKeys.h"
#include "game/progress/StoredValue.h"

namespace Orvane::Velmora {

std::shared_ptr<TrackScriptableObject> TrackScriptableObject::FromAsset(const engine::Asset& asset) {
  const auto document = engine::ParseJson(asset.text, asset.file.string());
  const engine::JsonFields fields(document, asset.file.string());
  // Lists exactly the fields read below; a new field has to be added in both places.
  fields.AllowOnly({"ID", "Title", "Preview", "AudioClip", "Cost"});
  auto track = std::make_shared<TrackScriptableObject>();
  track->ID = fields.Int("ID");
  track->Title = fields.String("Title");
  track->Preview = fields.String("Preview");
  track->AudioClip = fields.String("AudioClip");
  track->Cost = fields.Int("Cost");
  return track;
}

// The catalogue's songs keep the keys their players' records are stored under; the player's own
// songs (with a chart on disk) have keys that cannot collide.
std::string TrackScriptableObject::Key(std::string_view prefix) const {
  return ChartFile.empty() ? StoredKeys::SongKey(prefix, ID, Title) : StoredKeys::PlayerSongKey(prefix, ID, Title);
}

std::string TrackScriptableObject::ChartKey(std::string_view prefix) const {
  if (ChosenChart == 0 || ChosenChart >= Charts.size()) return Key(prefix);
  // The chart's name goes into the key, not its index, so records follow a chart that moves among
  // the later places.
  return Key(std::string(prefix) + "[" + Charts[ChosenChart].name + "]");
}

void TrackScriptableObject::ChooseChart(size_t index) {
  if (Charts.empty()) return;
  // The empty list has already returned, so the modulo never divides by zero. With three charts,
  // index 3 wraps to 0, which lets a caller step forward by passing ChosenChart + 1.
  ChosenChart = index % Charts.size();
  const Chart& chart = Charts[ChosenChart];
  // The song's own fields are copies of the chosen chart's, so they must be set again whenever the
  // choice changes.
  ChartFile = chart.file;
  Seconds = chart.seconds;
  Bpm = chart.bpm;
  Difficulty = chart.difficulty;
}

void TrackScriptableObject::RememberChosenChart() const {
  // Stored one higher than the index, because a missing key reads 0: chart 2 is stored as 3. The
  // key comes from Key and not ChartKey, as it has to be found before the choice is known.
  if (Charts.size() > 1) StoredValue::WriteInt(Key(StoredKeys::ChosenChartPrefix), static_cast<int>(ChosenChart) + 1);
}

void TrackScriptableObject::ChooseRememberedChart() {
  if (Charts.size() < 2) return;
  const int stored = StoredValue::ReadInt(Key(StoredKeys::ChosenChartPrefix));
  // A song whose source lost a difficulty since has fewer charts: its first is taken then.
  const auto index = static_cast<size_t>(stored > 0 ? stored - 1 : 0);
  // The range is checked here because ChooseChart would wrap: a remembered index 3 with two charts
  // left would pick chart 1 instead of the first.
  ChooseChart(index < Charts.size() ? index : 0);
}

const std::string& TrackScriptableObject::ChosenChartName() const {
  // Static, so the returned reference stays valid after the call.
  static const std::string none;
  return ChosenChart < Charts.size() ? Charts[ChosenChart].name : none;
}

std::string TrackScriptableObject::m_keyIsPurchased() const {
  return Key(StoredKeys::IsPurchasedPrefix);
}
std::string TrackScriptableObject::m_keyIsFavourite() const {
  return Key(StoredKeys::IsFavouritePrefix);
}
std::string TrackScriptableObject::m_keyStars() const {
  return ChartKey(StoredKeys::StarsPrefix);
}
std::string TrackScriptableObject::m_keyHighScore() const {
  return ChartKey(StoredKeys::HighScorePrefix);
}

bool TrackScriptableObject::GetIsPurchased() const { return StoredValue::ReadFlag(m_keyIsPurchased()); }
void TrackScriptableObject::SetIsPurchased(bool value) { StoredValue::WriteFlag(m_keyIsPurchased(), value); }
bool TrackScriptableObject::GetIsFavourite() const { return StoredValue::ReadFlag(m_keyIsFavourite()); }
void TrackScriptableObject::SetIsFavourite(bool value) { StoredValue::WriteFlag(m_keyIsFavourite(), value); }
int TrackScriptableObject::GetStars() const { return StoredValue::ReadInt(m_keyStars()); }
void TrackScriptableObject::SetStars(int value) { StoredValue::WriteInt(m_keyStars(), value); }
int TrackScriptableObject::GetHighScore() const { return StoredValue::ReadInt(m_keyHighScore()); }
void TrackScriptableObject::SetHighScore(int value) { StoredValue::WriteInt(m_keyHighScore(), value); }
int TrackScriptableObject::GetLastPlayed() const { return StoredValue::ReadInt(Key(StoredKeys::LastPlayedPrefix)); }
void TrackScriptableObject::MarkPlayed() const {
  // One counter serves all songs: if it stood at 41, both it and this song's record become 42, and
  // a higher record means a more recent play.
  const int count = StoredValue::ReadInt(StoredKeys::PlayCount) + 1;
  StoredValue::WriteInt(StoredKeys::PlayCount, count);
  StoredValue::WriteInt(Key(StoredKeys::LastPlayedPrefix), count);
}

int TrackScriptableObject::Compare(const TrackScriptableObject& a, const TrackScriptableObject& b) {
  // Compared rather than subtracted, since the difference of two distant IDs could overflow an
  // int.
  if (a.ID < b.ID) return -1;
  return a.ID > b.ID ? 1 : 0;
}

}  // namespace Orvane::Velmora
