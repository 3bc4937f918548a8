// Internal to game/progress: loads every entry of a catalogue folder ("Tracks", "Balls") from the
// bound resources, ordered by ID. A malformed asset is logged with its file and field and left out;
// so is an entry whose ID another entry already has (a copied file that kept its ID): the first in
// resource path order keeps it, and the message names both files. The other entries still load.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/JsonFields.h"
#include "engine/storage/Resources.h"
#include "game/progress/ProgressStore.h"

namespace Orvane::Velmora::detail {

template <class Entry>
std::vector<std::shared_ptr<Entry>> LoadCatalogue(std::string_view folder) {
  struct Loaded {
    std::shared_ptr<Entry> entry;
    std::string file;
  };
  std::vector<Loaded> loaded;
  for (const auto& asset : ProgressStore::Resources().LoadAll(folder, ".json")) {
    try {
      loaded.push_back({Entry::FromAsset(asset), asset.file.string()});
    } catch (const engine::JsonError& e) {
      engine::Log::Error(std::string(e.what()) + "; this catalogue entry is left out.");
    }
  }
  std::stable_sort(loaded.begin(), loaded.end(), [](const Loaded& a, const Loaded& b) { return a.entry->ID < b.entry->ID; });
  std::vector<std::shared_ptr<Entry>> entries;
  const Loaded* holder = nullptr;  // the entry that has the last ID kept
  for (const Loaded& l : loaded) {
    if (holder && holder->entry->ID == l.entry->ID) {
      // Keeping both would shift every later entry off the position its ID names.
      engine::Log::Error(l.file + ": field 'ID' is " + std::to_string(l.entry->ID) + ", which " + holder->file +
                         " already has; this catalogue entry is left out until it has an ID of its own.");
      continue;
    }
    entries.push_back(l.entry);
    holder = &l;
  }
  return entries;
}

}  // namespace Orvane::Velmora::detail
