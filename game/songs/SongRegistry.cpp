#include "game/songs/SongRegistry.h"

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>

#include "engine/core/Printable.h"
#include "engine/storage/FileIo.h"
#include "engine/storage/JsonText.h"

namespace Orvane::Velmora {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The game writes about 150 bytes a song: 4 MiB holds over 20,000 songs, and reading it stays quick.
constexpr uintmax_t kLargestRegistryBytes = 4u << 20;

std::string Text(const json& j, const char* key) {
  return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
}

int Id(const json& j) {
  return j.contains("id") && j["id"].is_number_integer() ? j["id"].get<int>() : -1;
}

RegistryEntry Entry(std::string title) {
  RegistryEntry entry;
  entry.title = std::move(title);
  return entry;
}

// Titles and folders come from the file system and from charts: as JSON text they are Printable
// (valid UTF-8 always, so the writer cannot throw), and folders are compared in that form.
json PlaceJson(const RecordPlace& place) { return {{"id", place.id}, {"title", engine::Printable(place.title)}}; }

std::string FolderText(const fs::path& folder) { return engine::Printable(folder.string()); }

}  // namespace

SongRegistry SongRegistry::Read(const fs::path& file, std::string& problem) {
  SongRegistry registry;
  std::error_code ec;
  if (!fs::exists(file, ec)) return registry;
  // A damaged file is kept aside, as damaged preferences are, before it is rebuilt.
  const auto damaged = [&](const std::string& what) {
    fs::path aside;
    std::string error;
    if (engine::MoveDamagedFileAside(file, aside, error)) {
      problem = file.string() + ": " + what + "; kept it as " + aside.filename().string() + " and the songs' order starts again";
    } else {
      registry.keepDamaged = true;
      problem = file.string() + ": " + what + ". " + error + "; the songs' order starts again for this run only";
    }
    // What was read before the damage is not the order either: it starts again whole.
    registry.entries.clear();
    return registry;
  };
  // Only a regular file is read: a FIFO would wait for a writer for ever, a link to a device would
  // never end.
  if (const auto type = fs::status(file, ec).type(); ec || type != fs::file_type::regular)
    return damaged(ec ? "its status cannot be read (" + ec.message() + ")" : "not a regular file");
  std::string text, error;
  if (const uintmax_t size = fs::file_size(file, ec); !ec && size > kLargestRegistryBytes)
    return damaged("larger than " + std::to_string(kLargestRegistryBytes >> 20) + " MiB");
  if (!engine::ReadWholeFile(file, text, error)) return damaged(error);
  if (text.size() > kLargestRegistryBytes) return damaged("larger than " + std::to_string(kLargestRegistryBytes >> 20) + " MiB");
  engine::JsonTextProblem syntax;
  const std::optional<json> parsed = engine::ReadJsonText(text, syntax);
  if (!parsed) return damaged("not a JSON object (" + syntax.Text() + ")");
  const json& j = *parsed;
  if (!j.is_object()) return damaged("not a JSON object");
  // The game alone writes this file: a field of the wrong kind is damage, and reading on would lose
  // the order quietly.
  const auto wrong = [&](const std::string& where, const char* expected) { return damaged(where + " is not " + expected); };
  const auto isText = [](const json& o, const char* key) { return !o.contains(key) || o[key].is_string(); };
  const auto isId = [](const json& o) {
    if (!o.contains("id")) return true;
    const json& id = o["id"];
    if (id.is_number_unsigned()) return id.get<uint64_t>() <= uint64_t{INT_MAX};
    return id.is_number_integer() && id.get<int64_t>() >= -1 && id.get<int64_t>() <= INT_MAX;
  };
  if (j.contains("version") && !(j["version"].is_number_integer() && j["version"].get<int64_t>() >= 1 && j["version"].get<int64_t>() <= 1000))
    return wrong("version", "a version number");
  registry.version = j.contains("version") ? j["version"].get<int>() : 1;
  if (j.contains("titles") && !j["titles"].is_array()) return wrong("titles", "a list");
  if (j.contains("songs") && !j["songs"].is_array()) return wrong("songs", "a list");
  // Version 1 kept titles only: where their records were is not known, so they stay where they are.
  if (j.contains("titles"))
    for (size_t i = 0; i < j["titles"].size(); ++i) {
      if (!j["titles"][i].is_string()) return wrong("titles[" + std::to_string(i) + "]", "text");
      registry.entries.push_back(Entry(j["titles"][i].get<std::string>()));
    }
  if (j.contains("songs"))
    for (size_t i = 0; i < j["songs"].size(); ++i) {
      const json& s = j["songs"][i];
      const std::string where = "songs[" + std::to_string(i) + "]";
      if (!s.is_object()) return wrong(where, "an object");
      for (const char* key : {"title", "chartTitle", "folder"})
        if (!isText(s, key)) return wrong(where + "." + key, "text");
      if (!isId(s)) return wrong(where + ".id", "a whole number");
      if (s.contains("movedFrom") && !(s["movedFrom"].is_object() && isId(s["movedFrom"]) && isText(s["movedFrom"], "title")))
        return wrong(where + ".movedFrom", "an object of id and title");
      if (Text(s, "title").empty()) continue;
      RegistryEntry entry = Entry(Text(s, "title"));
      entry.chartTitle = Text(s, "chartTitle");
      entry.folder = Text(s, "folder");
      entry.id = Id(s);
      if (s.contains("movedFrom") && Id(s["movedFrom"]) >= 0)
        entry.movedFrom = RecordPlace{Id(s["movedFrom"]), Text(s["movedFrom"], "title")};
      registry.entries.push_back(std::move(entry));
    }
  return registry;
}

bool SongRegistry::Write(const fs::path& file, std::string& error) const {
  if (keepDamaged) {
    error = file.string() + ": not written over the damaged file that could not be moved aside";
    return false;
  }
  json songs = json::array();
  for (const RegistryEntry& e : entries) {
    json s{{"title", engine::Printable(e.title)}, {"chartTitle", engine::Printable(e.chartTitle)}, {"folder", engine::Printable(e.folder)}, {"id", e.id}};
    if (e.movedFrom) s["movedFrom"] = PlaceJson(*e.movedFrom);
    songs.push_back(std::move(s));
  }
  if (engine::WriteFileAtomically(file, json{{"version", version}, {"songs", songs}}.dump(2) + "\n", error)) return true;
  error = file.string() + ": " + error;
  return false;
}

bool SongRegistry::HasPendingMoves() const {
  return std::any_of(entries.begin(), entries.end(), [](const RegistryEntry& e) { return e.movedFrom.has_value(); });
}

std::string UniqueTitle(const std::string& base, const fs::path& folder, const std::set<std::string>& taken) {
  std::string title = base;
  if (taken.count(title)) title += " (" + engine::Printable(folder.filename().string()) + ")";
  for (int n = 2; taken.count(title); ++n) title = base + " (" + std::to_string(n) + ")";
  return title;
}

SongPlacement PlaceSongs(const SongRegistry& registry, const std::vector<FoundSong>& found,
                         const std::vector<std::string>& catalogueTitles) {
  SongPlacement placement;
  placement.registry = registry;
  auto& entries = placement.registry.entries;
  std::set<std::string> taken(catalogueTitles.begin(), catalogueTitles.end());
  std::vector<std::optional<size_t>> entryOf(found.size());
  std::vector<bool> claimed(entries.size(), false);
  const auto claim = [&](size_t song, size_t entry) {
    entryOf[song] = entry;
    claimed[entry] = true;
  };
  const auto sameSong = [&](const RegistryEntry& e, const FoundSong& f) {
    return !e.folder.empty() && fs::path(e.folder) == fs::path(FolderText(f.folder)) && e.chartTitle == engine::Printable(f.chartTitle);
  };
  placement.titles.resize(found.size());
  // First the songs that are where they were: they keep their titles, so a song added later with
  // the same chart title cannot take one (and its records) from them.
  for (size_t i = 0; i < found.size(); ++i)
    for (size_t e = 0; e < entries.size(); ++e)
      if (!claimed[e] && sameSong(entries[e], found[i]) && !taken.count(entries[e].title)) {
        claim(i, e);
        placement.titles[i] = entries[e].title;
        taken.insert(entries[e].title);
        break;
      }
  // Then the others: a moved folder finds its song by title; a song whose title the catalogue now
  // has gets a new one and finds its song by folder.
  for (size_t i = 0; i < found.size(); ++i) {
    if (entryOf[i]) continue;
    // A chart titled "" is shown, and its records kept, under its folder's name: an entry without
    // a title is not one the registry can find again.
    const std::string base = found[i].chartTitle.empty() ? found[i].folder.filename().string() : found[i].chartTitle;
    const std::string title = UniqueTitle(engine::Printable(base.empty() ? "song" : base), found[i].folder, taken);
    taken.insert(title);
    placement.titles[i] = title;
    for (size_t e = 0; e < entries.size() && !entryOf[i]; ++e)
      if (!claimed[e] && entries[e].title == title) claim(i, e);
    for (size_t e = 0; e < entries.size() && !entryOf[i]; ++e)
      if (!claimed[e] && sameSong(entries[e], found[i])) claim(i, e);
    if (!entryOf[i]) {
      entries.push_back(Entry(title));
      claimed.push_back(true);
      entryOf[i] = entries.size() - 1;
    }
  }
  // IDs follow the lasting order of the songs present.
  std::vector<size_t> present;
  for (size_t i = 0; i < found.size(); ++i) present.push_back(i);
  std::sort(present.begin(), present.end(), [&](size_t a, size_t b) { return *entryOf[a] < *entryOf[b]; });
  placement.ids.resize(found.size());
  for (size_t rank = 0; rank < present.size(); ++rank) {
    const size_t i = present[rank];
    RegistryEntry& entry = entries[*entryOf[i]];
    const RecordPlace now{static_cast<int>(catalogueTitles.size() + rank), placement.titles[i]};
    placement.ids[i] = now.id;
    SongRecordMove move;
    move.to = now;
    if (entry.id >= 0 && entry.Place() != now) move.from.push_back(entry.Place());
    if (entry.movedFrom && *entry.movedFrom != now) move.from.push_back(*entry.movedFrom);
    if (!move.from.empty()) {
      entry.movedFrom = move.from.front();
      placement.moves.push_back(std::move(move));
    }
    entry.title = now.title;
    entry.id = now.id;
    entry.chartTitle = engine::Printable(found[i].chartTitle);
    entry.folder = FolderText(found[i].folder);
  }
  return placement;
}

}  // namespace Orvane::Velmora
