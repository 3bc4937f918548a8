// A parameterless signal: listeners add themselves (keeping the returned id) and remove themselves.
// Listeners may add or remove listeners, themselves included, while the event is being raised;
// one added during a raise is first called at the next raise.
#pragma once

#include <deque>
#include <functional>

namespace Orvane::Velmora {

class Signal {
 public:
  using Listener = std::function<void()>;

  int Add(Listener listener);
  void Remove(int id);
  void Invoke();
  int ListenerCount() const;

 private:
  struct Entry {
    int id;
    Listener listener;
    bool removed = false;  // removed during a raise; swept after it
  };
  // A deque keeps every entry in place while a listener adds another during a raise.
  std::deque<Entry> entries_;
  int nextId_ = 1;
  int raising_ = 0;
};

}  // namespace Orvane::Velmora
