// Every key the game stores in the player's preferences (32-bit integers; booleans are 1 and 0; a
// missing key reads 0). Use these names instead of spelling a key twice.
//
// Flush "yes": the writer saves the preferences right after writing. "no": the value reaches the disk
// with the next save (any flushing write, or the save on a clean quit).
//
// | Key                      | Value                                   | Written by (flush)                                  | Read by                               |
// |--------------------------|-----------------------------------------|-----------------------------------------------------|---------------------------------------|
// | "Velmora.Gold"           | gold balance                            | Settings::SetGold (yes): road lines +2, key A +100, | gold counter, song list, colour sets  |
// |                          |                                         | song and colour-set purchases, rewarded video +20   |                                       |
// | "Velmora.TargetTrackID"  | ID of the song to play next             | Settings::SetTargetTrackID (yes): song list's play  | level driver, HUD, catcher, song list |
// | "Velmora.TargetBallID"   | colour set chosen when the song started | Settings::SetTargetBallID (yes): song list's play   | level driver, GetTargetBall           |
// | "IsPurchased{ID}{Title}" | 1: song owned (true only for 1)         | TrackScriptableObject (yes): purchase, video unlock,| main menu, song list                  |
// |                          |                                         | developer unlock-all                                |                                       |
// | "IsFavourite{ID}{Title}" | 1: song is a favourite (only 1 is true) | TrackScriptableObject (yes): song list toggle       | song list                             |
// | "Stars{ID}{Title}"       | stars on the song, 0 to 3               | TrackScriptableObject (yes): HUD                    | HUD, song list                        |
// | "HighScore{ID}{Title}"   | best score on the song                  | TrackScriptableObject (yes): scoring                | scoring, HUD, song list               |
// | "{product}.IsBallPurchased.{ID}" | 1: ball style owned (only 1)    | BallScriptableObject (yes)                          | ball-style grid                       |
// | "ColorSet{ID}"           | 1: colour set owned; set 0 is marked    | colour sets (no): entry creation, purchase, unlock; | colour sets (buy button hidden only   |
// |                          | owned whenever its entry is created     | main menu's unlock-all through them                 | for 1; any non-zero owned on press)   |
// | "Selected"               | ID of the selected colour set           | colour sets (no), when a set is chosen              | colour sets, song list (copied into   |
// |                          |                                         |                                                     | "Velmora.TargetBallID")               |
// | "Ad"                     | 1: rewarded adverts in use (haveAd)     | main menu (no), at every start                      | death and continue (tested for 1)     |
// | "Splash"                 | 1: skip the splash at the next menu     | HUD writes 1 (no) on return to menu; main menu      | main menu (tested for 1)              |
// |                          |                                         | writes 0 (no) at every start, after reading it      |                                       |
// | "SplashShownDay"         | local day (days since 1970) the splash  | main menu (no), when it shows the splash            | main menu (shown again on another day)|
// |                          | was last shown on; absent: never        |                                                     |                                       |
// | "Immortal"               | developer: catch everything, free spins | main menu toggle (no); main menu and death and      | main menu, catcher triggers, catching |
// |                          |                                         | continue write 0 (no) on pause and quit             | (non-zero is on)                      |
// | "AlPerf"                 | developer: every catch is perfect       | main menu toggle (no); main menu and death and      | main menu (non-zero on), catching     |
// |                          |                                         | continue write 0 (no) on pause and quit             | (tested for 1)                        |
// | "First"                  | 1: the level's tutorial was completed   | HUD (no), at the tutorial's second step             | HUD                                   |
// | "FirstEnter"             | 1: the menu has been entered before     | song list (no), at the first entry                  | song list                             |
// | "AudioOffsetMs"          | ms the player's sound comes late        | SoundSettings (yes): calibration confirm, settings  | the mixer's heard position (app)      |
// | "VisualOffsetMs"         | ms the player's display comes late      | SoundSettings (yes): settings                       | level driver's road clock             |
// | "MusicVolume"            | percent, 0..100 (absent: 100)           | SoundSettings (yes): settings                       | level driver, menu music              |
// | "EffectsVolume"          | percent, 0..100 (absent: 100)           | SoundSettings (yes): settings                       | level driver (count-in and effects)   |
// | "DeveloperMode"          | 1: the menu's DEVELOPER_MODE is on      | main menu (no), at every start                      | level pause panel (key R asks to      |
// |                          |                                         |                                                     | reset; otherwise it retries)          |
// | "MasterVolume"           | percent, 0..100 (absent: 100)           | SoundSettings (yes): settings                       | the mixer's master volume (app, menu) |
// | "LastPlayed{ID}{Title}"  | PlayCount when the song last started    | TrackScriptableObject (yes): song list's play press | song list (recently-played order)     |
// | "PlayCount"              | songs started from the song list        | TrackScriptableObject (yes): song list's play press | TrackScriptableObject                 |
// | "BestPerfect{ID}{Title}",| the figures of the song's best run:     | BestRunFigures (yes): the result screen, when the   | result screen                         |
// | "BestPlain…", "BestMisses…", | perfect and plain catches, misses,  | run's score reaches the best before it              |                                       |
// | "BestStreak…", "BestMeanUs…", | longest streak, mean hit offset in |                                                     |                                       |
// | "BestUnstableRate…"      | microseconds (+ late), unstable rate x10 | (absent in older files: no figures kept yet)    |                                       |
//
// A player's own song (game/songs) keys its four records "{Prefix}:{ID}:{Title}" (PlayerSongKey)
// and keeps them when its ID or title changes between runs: they are moved to the new keys at
// start, before anything reads them (SongRecords.h). Keys of the older form "{Prefix}{ID}{Title}"
// are moved to the new form once, at the first start that reads a registry of version 2.
//
// With the menu's developer mode on, the level's key R asks, then deletes every key at once
// (Preferences::DeleteAll) and returns to the menu; for a player R retries the level.
#pragma once

#include <string>
#include <string_view>

namespace Orvane::Velmora::StoredKeys {

inline constexpr std::string_view Gold = "Velmora.Gold";
inline constexpr std::string_view TargetTrackID = "Velmora.TargetTrackID";
inline constexpr std::string_view TargetBallID = "Velmora.TargetBallID";

inline constexpr std::string_view IsPurchasedPrefix = "IsPurchased";
inline constexpr std::string_view IsFavouritePrefix = "IsFavourite";
inline constexpr std::string_view StarsPrefix = "Stars";
inline constexpr std::string_view HighScorePrefix = "HighScore";
inline constexpr std::string_view LastPlayedPrefix = "LastPlayed";
// A player's song of several charts: the chosen one's place among them, plus one (0: the first).
inline constexpr std::string_view ChosenChartPrefix = "ChosenChart";
inline constexpr std::string_view PlayCount = "PlayCount";
inline constexpr std::string_view BestPerfectPrefix = "BestPerfect";
inline constexpr std::string_view BestPlainPrefix = "BestPlain";
inline constexpr std::string_view BestMissesPrefix = "BestMisses";
inline constexpr std::string_view BestStreakPrefix = "BestStreak";
inline constexpr std::string_view BestMeanUsPrefix = "BestMeanUs";
inline constexpr std::string_view BestUnstableRatePrefix = "BestUnstableRate";
inline constexpr std::string_view IsBallPurchasedInfix = ".IsBallPurchased.";

inline constexpr std::string_view ColorSetPrefix = "ColorSet";
inline constexpr std::string_view Selected = "Selected";
inline constexpr std::string_view Ad = "Ad";
inline constexpr std::string_view Splash = "Splash";
inline constexpr std::string_view SplashShownDay = "SplashShownDay";
inline constexpr std::string_view Immortal = "Immortal";
inline constexpr std::string_view AlPerf = "AlPerf";
inline constexpr std::string_view First = "First";
inline constexpr std::string_view FirstEnter = "FirstEnter";
inline constexpr std::string_view AudioOffsetMs = "AudioOffsetMs";
inline constexpr std::string_view VisualOffsetMs = "VisualOffsetMs";
inline constexpr std::string_view MusicVolume = "MusicVolume";
inline constexpr std::string_view EffectsVolume = "EffectsVolume";
inline constexpr std::string_view MasterVolume = "MasterVolume";
inline constexpr std::string_view DeveloperMode = "DeveloperMode";

// A catalogue song's key: prefix, decimal ID, title, no separators ("IsPurchased12Abc").
inline std::string SongKey(std::string_view prefix, int id, std::string_view title) {
  return std::string(prefix) + std::to_string(id) + std::string(title);
}

// A player's song's key: prefix, ':', decimal ID, ':', title ("HighScore:51:Beat"). Without the
// separators song 5 "1Beat" and song 51 "Beat" would share one key; with them the ID ends at the
// first ':' and no catalogue key (a digit right after the prefix) can equal one of these.
inline std::string PlayerSongKey(std::string_view prefix, int id, std::string_view title) {
  return std::string(prefix) + ":" + std::to_string(id) + ":" + std::string(title);
}

// "{product}.IsBallPurchased.{ID}"
inline std::string BallPurchasedKey(std::string_view productName, int id) {
  return std::string(productName) + std::string(IsBallPurchasedInfix) + std::to_string(id);
}

// "ColorSet" + ID ("ColorSet3")
inline std::string ColorSetKey(int id) { return std::string(ColorSetPrefix) + std::to_string(id); }

}  // namespace Orvane::Velmora::StoredKeys
