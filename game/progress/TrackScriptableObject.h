// One song of the catalogue: designer data from assets/Tracks/*.json plus the player's records for
// it (purchased, favourite, stars, high score), stored in the bound preferences under keys made of
// the song's ID and title, so a song whose ID or title changes starts with empty records.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
struct Asset;
}

namespace Orvane::Velmora {

class TrackScriptableObject {
 public:
  // Designer-set, in asset order.
  int ID = 0;
  std::string Title;
  std::string Preview;    // resource path of the artwork sprite
  std::string AudioClip;  // resource path of the music
  int Cost = 0;           // 0 free, > 0 price in gold, < 0 unlocked by a rewarded video
  // A song from the player's song folders: its chart on disk (AudioClip is then a path on disk
  // too). Empty for the catalogue's songs, whose chart sits beside AudioClip in the assets.
  std::string ChartFile;
  // The song's folder, in which its chart names the audio (a chart the game made is kept in its
  // cache, away from the song). Empty: the chart's own folder.
  std::string SongFolder;
  // A player's song: its length in seconds, tempo and difficulty figure (SongFacts), for the list's
  // sorts. 0 for the catalogue's songs.
  double Seconds = 0;
  double Bpm = 0;
  double Difficulty = 0;
  std::string Artist;  // a player's song: as its chart gives it
  // A player's song whose source has several difficulties (an osu! set, a simfile's or a .chart's
  // several charts): each one a chart of its own, the first the song's own (the one it had when it
  // had one chart, whose records keep their keys). Empty for a song of one chart.
  struct Chart {
    std::string file;
    std::string name;  // the source's name of the difficulty ("Hard", "Insane")
    double seconds = 0, bpm = 0, difficulty = 0;
  };
  std::vector<Chart> Charts;
  size_t ChosenChart = 0;  // into Charts: the one ChartFile, the figures and the stars are of now
  // Makes chart `index` of Charts the one played, shown and recorded (wraps around).
  void ChooseChart(size_t index);
  const std::string& ChosenChartName() const;
  // The chosen chart is kept for the next start (written with the records), and taken again.
  void RememberChosenChart() const;
  void ChooseRememberedChart();
  // The music's file on disk, for whoever plays it: the catalogue's songs find AudioClip in the
  // asset folders when the catalogue loads (empty when it is in none), the player's songs have
  // the file their chart names. Not stored.
  std::string AudioFile;

  // Reads one catalogue asset; throws engine::JsonError naming the file and field when it is malformed.
  static std::shared_ptr<TrackScriptableObject> FromAsset(const engine::Asset& asset);

  // Stored records; each write saves the preferences at once.
  bool GetIsPurchased() const;
  void SetIsPurchased(bool value);
  bool GetIsFavourite() const;
  void SetIsFavourite(bool value);
  int GetStars() const;
  void SetStars(int value);
  int GetHighScore() const;
  void SetHighScore(int value);
  // When the song was last started, as a count of plays over all songs (0: never), for the list's
  // recently-played order. MarkPlayed takes the next count.
  int GetLastPlayed() const;
  void MarkPlayed() const;  // writes the stored records only

  // The key of one of the chosen chart's records under `prefix` (a best run's figures), in the
  // form its stars and best score use.
  std::string RecordKey(std::string_view prefix) const { return ChartKey(prefix); }

  // -1, 0 or 1 as a's ID is less than, equal to or greater than b's.
  static int Compare(const TrackScriptableObject& a, const TrackScriptableObject& b);

 private:
  // Built anew on every access: ID and title may be edited at run time.
  std::string m_keyIsPurchased() const;
  std::string m_keyIsFavourite() const;
  std::string m_keyStars() const;
  std::string m_keyHighScore() const;
  std::string Key(std::string_view prefix) const;
  // The stars and the best score are the chosen chart's: another chart than the first adds its
  // name to the key ("HighScore[Insane]:51:Beat"), so the first keeps the keys it always had.
  std::string ChartKey(std::string_view prefix) const;
};

}  // namespace Orvane::Velmora
