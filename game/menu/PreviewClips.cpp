/*
 * Keeps a short list of decoding jobs, keyed by music name and file, and hands out their clips.
 * Get() and Wait() both go through Find(), which reuses or starts a job, and Take(), which reads
 * the result and logs a failure once per entry. Get() polls without blocking, while Wait() blocks
 * inside Take().
 */
#include "game/menu/PreviewClips.h"

#include <chrono>

#include "engine/core/Log.h"

namespace Orvane::Velmora {

namespace {
constexpr size_t kKept = 2;

// A future that is ready at once, so missing music takes the same path as a failed decode.
std::shared_future<engine::AudioLoadResult> Failed(std::string why) {
  std::promise<engine::AudioLoadResult> p;
  engine::AudioLoadResult result;
  result.error = std::move(why);
  p.set_value(std::move(result));
  return p.get_future().share();
}
}  // namespace

// No decoding outlives the service.
PreviewClips::~PreviewClips() {
  for (Entry& e : entries_)
    if (e.decoding.valid()) e.decoding.wait();
}

// The returned reference holds until the next Find(), which may move or erase entries.
PreviewClips::Entry& PreviewClips::Find(const std::string& music, const std::string& file) {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].music == music && entries_[i].file == file) {
      // Most recent last.
      Entry e = std::move(entries_[i]);
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
      entries_.push_back(std::move(e));
      return entries_.back();
    }
  Entry entry{music, file, {}, false};
  if (!file.empty())
    entry.decoding = std::async(std::launch::async, [file] { return engine::LoadAudioClip(file); }).share();
  else
    entry.decoding = Failed("the song's music '" + music + "' is in none of the asset folders");
  entries_.push_back(std::move(entry));
  // Forget the oldest finished ones beyond the few kept.
  while (entries_.size() > kKept) {
    auto& oldest = entries_.front();
    // An unfinished job stays, even beyond the limit: dropping the last future of a std::async
    // task would block this frame until it ends.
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

engine::ClipHandle PreviewClips::Get(const std::string& music, const std::string& file) {
  Entry& entry = Find(music, file);
  if (entry.decoding.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return nullptr;
  return Take(entry);
}

engine::ClipHandle PreviewClips::Wait(const std::string& music, const std::string& file) { return Take(Find(music, file)); }

}  // namespace Orvane::Velmora
