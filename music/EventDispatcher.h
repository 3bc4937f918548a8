// The world's register of event callbacks by event id. Players report the events their playback
// passes; every registration for that id is called, in registration order, once per event.
// A registration ends with its owner component (or by Unregister).
// Obtained with world.Service<music::EventDispatcher>(); MusicPlayer::RegisterForEvents forwards here.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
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
  // Reports every event of `song` whose start lies in (fromSample, toSample] - or [fromSample,
  // toSample] when includeFrom - to the registrations of its track's id: track by track in
  // first-registration order, events in timeline order. When `jumpCounter` is given and a callback
  // changes it (a seek or a new song), the rest is skipped. Allocates nothing.
  void DispatchRange(const Song& song, int fromSample, int toSample, bool includeFrom, const uint64_t* jumpCounter = nullptr);

 private:
  struct Entry {
    std::string eventId;
    engine::Ref<engine::Component> owner;
    EventCallback callback;
  };
  void Compact();

  // Each entry stays at one address, so a callback that registers more (growing the list) is not
  // moved while it runs.
  std::vector<std::unique_ptr<Entry>> entries_;
  int dispatching_ = 0;
};

}  // namespace music
