#include "game/progress/Signal.h"

#include <algorithm>

namespace Orvane::Velmora {

int Signal::Add(Listener listener) {
  const int id = nextId_++;
  entries_.push_back({id, std::move(listener)});
  return id;
}

void Signal::Remove(int id) {
  const auto it =
      std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id && !e.removed; });
  if (it == entries_.end()) return;
  if (raising_ > 0)
    it->removed = true;  // the listener may be the one running: destroy it only after the raise
  else
    entries_.erase(it);
}

void Signal::Invoke() {
  // Ends the raise even when a listener throws, so removals made during it are still swept.
  struct Raise {
    Signal& event;
    explicit Raise(Signal& e) : event(e) { ++event.raising_; }
    ~Raise() {
      if (--event.raising_ > 0) return;
      auto& entries = event.entries_;
      entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return e.removed; }),
                    entries.end());
    }
  } raise(*this);
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i)
    if (!entries_[i].removed && entries_[i].listener) entries_[i].listener();
}

int Signal::ListenerCount() const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; }));
}

}  // namespace Orvane::Velmora
