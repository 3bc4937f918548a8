#include "game/menu/PreviewClips.h"

#include <chrono>
#include <filesystem>
#include <optional>

#include "engine/core/Log.h"
#include "engine/storage/Resources.h"

namespace Orvane::Velmora {

namespace {
constexpr size_t kKept = 2;

std::shared_future<engine::AudioLoadResult> Failed(std::string why) {
  std::promise<engine::AudioLoadResult> p;
  engine::AudioLoadResult result;
  result.error = std::move(why);
  p.set_value(std::move(result));
  return p.get_future().share();
}
}  // namespace

PreviewClips::~PreviewClips() {
  for (Entry& e : entries_)
    if (e.decoding.valid()) e.decoding.wait();
}

PreviewClips::Entry& PreviewClips::Find(const std::string& resourcePath) {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].path == resourcePath) {
      // Most recent last.
      Entry e = std::move(entries_[i]);
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
      entries_.push_back(std::move(e));
      return entries_.back();
    }
  Entry entry{resourcePath, {}, false};
  // A player's own song names its music by its full path on disk (the song-folder scan sets it);
  // the catalogue's songs name theirs inside the asset folders.
  std::optional<std::filesystem::path> file;
  if (std::filesystem::path(resourcePath).is_absolute())
    file = resourcePath;
  else
    file = world_->GetResources().Find(resourcePath);
  if (file)
    entry.decoding = std::async(std::launch::async, [f = *file] { return engine::LoadAudioClip(f); }).share();
  else
    entry.decoding = Failed("the song's music '" + resourcePath + "' is in none of the asset folders");
  entries_.push_back(std::move(entry));
  // Forget the oldest finished ones beyond the few kept.
  while (entries_.size() > kKept) {
    auto& oldest = entries_.front();
    if (oldest.decoding.wait_for(std::chrono::seconds(0)) != std::future_status::ready) break;
    entries_.erase(entries_.begin());
  }
  return entries_.back();
}

engine::ClipHandle PreviewClips::Take(Entry& entry) {
  const engine::AudioLoadResult& result = entry.decoding.get();
  if (!result && !entry.reported) {
    entry.reported = true;
    engine::Log::Error("Song preview: " + result.error + "; the preview stays silent");
  }
  return result.clip;
}

engine::ClipHandle PreviewClips::Get(const std::string& resourcePath) {
  Entry& entry = Find(resourcePath);
  if (entry.decoding.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return nullptr;
  return Take(entry);
}

engine::ClipHandle PreviewClips::Wait(const std::string& resourcePath) { return Take(Find(resourcePath)); }

}  // namespace Orvane::Velmora
