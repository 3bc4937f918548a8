// A list of listeners called when a widget fires (a button's click, a toggle's change).
// Two kinds of listener: runtime ones (any callable; like closures, they are not copied with the
// object) and persistent ones bound to a component, which a template copy re-binds to the copied
// component, so a button inside a template calls the copy's handler, not the template's.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace engine::ui {

template <class... Args>
class Event {
 public:
  using Callback = std::function<void(Args...)>;

  Event() = default;
  // A copy keeps the persistent listeners only (remap them with RemapRefs after a tree copy).
  Event(const Event& other) : nextId_(other.nextId_) {
    for (const Listener& l : other.listeners_)
      if (l.persistent) listeners_.push_back(l);
  }
  Event& operator=(const Event& other) {
    if (this != &other) *this = Event(other);
    return *this;
  }
  Event(Event&&) noexcept = default;
  Event& operator=(Event&&) noexcept = default;

  // Returns an id for RemoveListener.
  int AddListener(Callback callback) {
    listeners_.push_back(Listener{nextId_, false, {}, std::move(callback), {}});
    return nextId_++;
  }
  // `call(target, args...)` runs with the target component; copies of a tree call their own copy.
  template <class T, class F>
  int AddPersistentListener(T& target, F call) {
    std::function<void(Component&, Args...)> bound = [call](Component& c, Args... args) {
      call(static_cast<T&>(c), args...);
    };
    listeners_.push_back(Listener{nextId_, true, Ref<Component>(static_cast<Component&>(target)), {}, std::move(bound)});
    return nextId_++;
  }
  template <class T>
  int AddPersistentListener(T& target, void (T::*method)(Args...)) {
    return AddPersistentListener(target, [method](T& t, Args... args) { (t.*method)(args...); });
  }

  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int ListenerCount() const { return static_cast<int>(listeners_.size()); }

  // Calls every listener in the order added. A listener that throws is logged (naming `who`) and
  // the others still run; a persistent listener whose component is gone is skipped.
  void Invoke(std::string_view who, Args... args) const {
    // A listener may add or remove listeners; call the list as it was when the event fired.
    const std::vector<Listener> snapshot = listeners_;
    for (const Listener& l : snapshot) {
      try {
        if (l.persistent) {
          if (Component* target = l.target.Get()) l.bound(*target, args...);
        } else if (l.callback) {
          l.callback(args...);
        }
      } catch (const std::exception& e) {
        Log::Error(std::string("UI: a listener of ") + std::string(who) + " failed: " + e.what() +
                   " (the other listeners still ran)");
      }
    }
  }
  void Invoke(Args... args) const { Invoke("an event", args...); }

  void RemapRefs(const RefRemap& map) {
    for (Listener& l : listeners_)
      if (l.persistent) l.target.Remap(map);
  }

 private:
  struct Listener {
    int id;
    bool persistent;
    Ref<Component> target;
    Callback callback;
    std::function<void(Component&, Args...)> bound;
  };
  std::vector<Listener> listeners_;
  int nextId_ = 1;
};

}  // namespace engine::ui
