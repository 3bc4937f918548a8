// Per hook, the components the world visits for it, in a fixed order: execution order first, then
// creation order. A list may change while it is being visited (a hook that enables, disables or
// destroys others): a removal blanks the slot at once, an insertion waits until the visit ends, so
// a visit sees exactly the components listed when it began, minus those removed meanwhile.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class HookLists {
 public:
  // Where a component sorts in every list.
  struct Key {
    int order;          // execution order (lower runs first)
    uint64_t sequence;  // creation order
    friend auto operator<=>(const Key&, const Key&) = default;
  };

  void Insert(Component& component, Hook hook, Key key);
  void Remove(Component& component, Hook hook, Key key);

  // Calls visit(Component&) for each component in the hook's list, in order.
  template <class F>
  void Visit(Hook hook, F&& visit) {
    auto& list = lists_[Index(hook)];
    ++visiting_;
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i)
      if (Component* c = list[i].component) visit(*c);
    if (--visiting_ == 0) Settle();
  }

  // The components listed for the hook now, in visiting order (insertions waiting on a visit excluded).
  std::vector<Component*> Listed(Hook hook) const;

 private:
  struct Entry {
    Key key;
    Component* component;  // null once removed during a visit, until the visit ends
  };
  static constexpr int Index(Hook hook) { return static_cast<int>(hook); }
  // After the outermost visit: drops blanked slots, then makes the insertions that waited.
  void Settle();

  std::vector<Entry> lists_[static_cast<int>(Hook::Count)];
  struct WaitingInsert {
    Component* component;
    Hook hook;
    Key key;
  };
  std::vector<WaitingInsert> waiting_;
  int visiting_ = 0;
  bool blanked_ = false;
};

}  // namespace engine
