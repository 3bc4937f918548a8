// Internal to game/progress: loads every entry of a catalogue folder ("Tracks", "Balls") from the
// bound resources, ordered by ID with equal IDs in load order (resource path order). A malformed
// asset is logged with its file and field and left out; the other entries still load.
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
  std::vector<std::shared_ptr<Entry>> entries;
  for (const auto& asset : ProgressStore::Resources().LoadAll(folder, ".json")) {
    try {
      entries.push_back(Entry::FromAsset(asset));
    } catch (const engine::JsonError& e) {
      engine::Log::Error(std::string(e.what()) + "; this catalogue entry is left out.");
    }
  }
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a->ID < b->ID; });
  return entries;
}

}  // namespace Orvane::Velmora::detail
