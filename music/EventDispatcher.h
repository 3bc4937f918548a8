// The world's register of event callbacks by event id. Players report the events their playback
// passes; every registration for that id is called, in registration order, once per event.
// A registration ends with its owner component (or by Unregister).
// Obtained with world.Service<music::EventDispatcher>(); MusicPlayer::RegisterForEvents forwards here.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "music/Song.h"

namespace music {

using EventCallback = std::function<void(const Event&)>;

class EventDispatcher : public engine::WorldService {
 public:
  explicit EventDispatcher(engine::World& world);

  void Register(std::string eventId, engine::Component& owner, EventCallback callback);
  // Ends the owner's registrations for this id (or all of them).
  void Unregister(std::string_view eventId, const engine::Component& owner);
  void UnregisterAll(const engine::Component& owner);

  // Registrations whose owner still exists.
  size_t Count() const;
  bool HasListeners(std::string_view eventId) const;

  // Calls every live registration of `eventId` with `event`. Registrations made by a callback
  // start with the next event; ones ended by a callback are not called again. Allocates nothing.
  void Dispatch(std::string_view eventId, const Event& event);
  // The distinct event ids with live registrations, visited in first-registration order.
  template <class F>
  void ForEachEventId(F&& visit) const {
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (!entries_[i].owner) continue;
      bool seen = false;
      for (size_t j = 0; j < i && !seen; ++j) seen = entries_[j].owner && entries_[j].eventId == entries_[i].eventId;
      if (!seen) visit(std::string_view(entries_[i].eventId));
    }
  }

 private:
  struct Entry {
    std::string eventId;
    engine::Ref<engine::Component> owner;
    EventCallback callback;
  };
  void Compact();

  std::vector<Entry> entries_;
  int dispatching_ = 0;
};

}  // namespace music
