#include "game/songs/SongRecords.h"

#include <array>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "engine/storage/Preferences.h"
#include "game/progress/StoredKeys.h"

namespace Orvane::Velmora {

namespace {

constexpr std::array<std::string_view, 4> kRecordPrefixes = {StoredKeys::IsPurchasedPrefix, StoredKeys::IsFavouritePrefix,
                                                            StoredKeys::StarsPrefix, StoredKeys::HighScorePrefix};

std::string KeyOf(std::string_view prefix, const RecordPlace& place) { return StoredKeys::PlayerSongKey(prefix, place.id, place.title); }

// A registry before version 3 knows each song's records under "{prefix}{ID}{title}": they move to
// "{prefix}:{ID}:{title}", pending places included, before any move is made. Two places that shared
// one old key (song 5 "1Beat", song 51 "Beat") cannot be told apart: the song listed first, the
// older one, takes the record, and the other starts without it.
bool SeparateOldKeys(engine::Preferences& preferences, SongRegistry& registry) {
  if (registry.version >= kSongRegistryVersion) return false;
  std::vector<RecordPlace> places;
  for (const RegistryEntry& e : registry.entries) {
    if (e.id >= 0) places.push_back(e.Place());
    if (e.movedFrom) places.push_back(*e.movedFrom);
  }
  std::set<std::string> taken;
  std::vector<std::pair<std::string, int>> written;
  for (const RecordPlace& place : places)
    for (const std::string_view prefix : kRecordPrefixes) {
      const std::string old = StoredKeys::SongKey(prefix, place.id, place.title);
      if (!preferences.HasKey(old) || !taken.insert(old).second) continue;
      written.emplace_back(KeyOf(prefix, place), preferences.GetInt(old));
    }
  for (const std::string& key : taken) preferences.DeleteKey(key);
  for (const auto& [key, value] : written) preferences.SetInt(key, value);
  registry.version = kSongRegistryVersion;
  return true;
}

bool ComesFrom(const SongRecordMove& move, int id) {
  for (const RecordPlace& from : move.from)
    if (from.id == id) return true;
  return false;
}

}  // namespace

void MoveSongRecords(engine::Preferences& preferences, const std::vector<SongRecordMove>& moves, TargetSong target) {
  std::vector<std::string> emptied;
  std::vector<std::pair<std::string, int>> written;
  // A flag and a plain int rather than an optional: GCC 12's -O2 warns (wrongly) that an optional
  // read through the inlined ComesFrom may be uninitialised.
  const bool hasTarget = preferences.HasKey(StoredKeys::TargetTrackID);
  const int targetId = hasTarget ? preferences.GetInt(StoredKeys::TargetTrackID) : 0;
  std::optional<int> newTarget;
  for (const SongRecordMove& move : moves) {
    // A move made again has landed when any record is at its new place already; one that moves
    // a record now had not, so the song to play next had not moved either.
    bool landed = false, movesNow = false;
    std::vector<std::string> prefixes(kRecordPrefixes.begin(), kRecordPrefixes.end());
    for (const std::string& chart : move.chartNames)
      for (const std::string_view prefix : {StoredKeys::StarsPrefix, StoredKeys::HighScorePrefix})
        prefixes.push_back(std::string(prefix) + "[" + chart + "]");
    for (const std::string& prefix : prefixes) {
      if (move.unlessThere && preferences.HasKey(KeyOf(prefix, move.to))) {
        landed = true;
        continue;
      }
      std::optional<int> value;
      for (const RecordPlace& from : move.from) {
        const std::string key = KeyOf(prefix, from);
        if (!value && preferences.HasKey(key)) value = preferences.GetInt(key);
        emptied.push_back(key);
      }
      if (value) written.emplace_back(KeyOf(prefix, move.to), *value);
      movesNow |= value.has_value();
    }
    const bool targetMoves = !move.unlessThere || (movesNow && !landed);
    if (target == TargetSong::Follows && hasTarget && !newTarget && targetMoves && ComesFrom(move, targetId)) newTarget = move.to.id;
  }
  for (const std::string& key : emptied) preferences.DeleteKey(key);
  for (const auto& [key, value] : written) preferences.SetInt(key, value);
  if (newTarget) preferences.SetInt(StoredKeys::TargetTrackID, *newTarget);
}

SettledRecords SettleSongRecords(engine::Preferences& preferences, const std::filesystem::path& registryFile,
                                 const std::vector<std::string>& catalogueTitles) {
  SettledRecords settled;
  std::string problem;
  settled.registry = SongRegistry::Read(registryFile, problem);
  if (!problem.empty()) settled.problems.push_back(problem);
  std::set<std::string> catalogue(catalogueTitles.begin(), catalogueTitles.end());
  std::set<std::string> taken = catalogue;
  for (const RegistryEntry& e : settled.registry.entries) taken.insert(e.title);
  // Pending moves are made first, so a rename takes the records from where they then are.
  std::vector<SongRecordMove> pending, renames;
  bool changed = SeparateOldKeys(preferences, settled.registry);
  for (RegistryEntry& e : settled.registry.entries) {
    if (e.movedFrom) pending.push_back({{*e.movedFrom}, e.Place(), true});
    changed |= e.movedFrom.has_value();
    e.movedFrom.reset();
    if (!catalogue.count(e.title)) continue;
    const std::string base = e.chartTitle.empty() ? e.title : e.chartTitle;
    const std::string title = UniqueTitle(base, e.folder.empty() ? std::filesystem::path("player's song") : std::filesystem::path(e.folder), taken);
    taken.insert(title);
    if (e.id >= 0) renames.push_back({{e.Place()}, {e.id, title}});
    e.title = title;
    changed = true;
  }
  if (!changed) return settled;
  MoveSongRecords(preferences, pending);
  MoveSongRecords(preferences, renames);
  if (!preferences.Save()) {
    settled.frozen = true;
    settled.problems.push_back("the preferences cannot be saved, so the songs' records stay where they are for this run");
    return settled;
  }
  std::string error;
  if (!settled.registry.Write(registryFile, error)) settled.problems.push_back(error + "; the songs' order holds for this run only");
  return settled;
}

}  // namespace Orvane::Velmora
