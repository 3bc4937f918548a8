/*
 * Keeps callbacks by event id and calls them for a single event or for a stretch of a song. Ending
 * a registration only clears the entry's owner; Compact erases such entries once no dispatch is
 * running, so indexes and entry pointers stay valid while callbacks change the list. dispatching_
 * is a counter rather than a flag because a callback may start another dispatch.
 */
#include "music/EventDispatcher.h"

#include <algorithm>

namespace music {

EventDispatcher::EventDispatcher(engine::World& /*world*/) {}

void EventDispatcher::Register(std::string eventId, engine::Component& owner, EventCallback callback) {
  // Calling an empty std::function would throw during a dispatch, so it is not stored.
  if (!callback) return;
  entries_.push_back(std::make_unique<Entry>(Entry{std::move(eventId), engine::Ref<engine::Component>(owner), std::move(callback)}));
}

void EventDispatcher::Unregister(std::string_view eventId, const engine::Component& owner) {
  // Only cleared here: a dispatch may be walking the list, so entries are removed by Compact.
  for (auto& e : entries_)
    if (e->owner == &owner && e->eventId == eventId) e->owner.Reset();
  Compact();
}

void EventDispatcher::UnregisterAll(const engine::Component& owner) {
  for (auto& e : entries_)
    if (e->owner == &owner) e->owner.Reset();
  Compact();
}

size_t EventDispatcher::Count() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return bool(e->owner); }));
}

bool EventDispatcher::HasListeners(std::string_view eventId) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) { return e->owner && e->eventId == eventId; });
}

void EventDispatcher::Dispatch(std::string_view eventId, const Event& event) {
  ++dispatching_;
  // Entries appended by a callback wait for the next event; the count is fixed before the walk.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry* entry = entries_[i].get();
    if (!entry->owner || entry->eventId != eventId) continue;
    entry->callback(event);
  }
  --dispatching_;
  Compact();
}

void EventDispatcher::DispatchRange(const Song& song, int fromSample, int toSample, bool includeFrom,
                                    const uint64_t* jumpCounter) {
  // Equal ends still cover one sample when includeFrom is set.
  if (toSample < fromSample || (toSample == fromSample && !includeFrom)) return;
  ++dispatching_;
  const uint64_t jumpsAtStart = jumpCounter ? *jumpCounter : 0;
  const size_t count = entries_.size();
  bool aborted = false;
  for (size_t i = 0; i < count && !aborted; ++i) {
    const std::string& id = entries_[i]->eventId;
    bool visited = false;
    // Searches the earlier entries instead of building a set, which would allocate. With ids a, b,
    // a the third entry is skipped, as its callback was served in the pass for the first.
    for (size_t j = 0; j < i && !visited; ++j) visited = entries_[j]->eventId == id;
    if (visited) continue;
    const EventTrack* track = song.FindTrack(id);
    if (!track) continue;
    const size_t first = includeFrom ? track->FirstAtOrAfter(fromSample) : track->FirstAfter(fromSample);
    // With events at 100, 200 and 300 and the range (100, 200], first is 1 and last is 2, so only
    // 200 fires; includeFrom makes first 0 and adds 100.
    const size_t last = track->FirstAfter(toSample);
    for (size_t k = first; k < last && !aborted; ++k) {
      const Event& event = track->Events()[k];
      // Starts at i because no earlier entry has this id.
      for (size_t m = i; m < count && !aborted; ++m) {
        Entry* entry = entries_[m].get();
        if (!entry->owner || entry->eventId != id) continue;
        entry->callback(event);
        // Tested after each callback, so a jump also keeps the same event from the remaining
        // listeners.
        aborted = jumpCounter && *jumpCounter != jumpsAtStart;
      }
    }
  }
  --dispatching_;
  Compact();
}

void EventDispatcher::Compact() {
  // In nested dispatches only the outermost one gets past this, when its own count is back to
  // zero.
  if (dispatching_ > 0) return;
  std::erase_if(entries_, [](const auto& e) { return !e->owner; });
}

}  // namespace music
