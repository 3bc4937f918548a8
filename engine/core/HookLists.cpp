/*
 * Keeps one list per hook sorted by key, so both insertion and removal find their place by binary
 * search. While a visit runs, the lists keep their length: removals blank slots and insertions
 * queue up. Settle applies both when the outermost visit ends.
 */
#include "engine/core/HookLists.h"

#include <algorithm>

namespace engine {

namespace {
template <class Entries, class Key>
auto Find(Entries& list, const Key& key) {
  return std::lower_bound(list.begin(), list.end(), key, [](const auto& e, const Key& k) { return e.key < k; });
}
}  // namespace

void HookLists::Insert(Component& component, Hook hook, Key key) {
  if (visiting_ > 0) {
    waiting_.push_back({&component, hook, key});
    return;
  }
  auto& list = lists_[Index(hook)];
  list.insert(Find(list, key), Entry{key, &component});
}

void HookLists::Remove(Component& component, Hook hook, Key key) {
  // An insertion still waiting is cancelled too, or Settle would list the component again after
  // its removal.
  std::erase_if(waiting_, [&](const WaitingInsert& w) { return w.component == &component && w.hook == hook; });
  auto& list = lists_[Index(hook)];
  auto pos = Find(list, key);
  if (pos == list.end() || pos->key != key) return;
  if (visiting_ > 0) {
    // The slot (and its key) stays so running visits keep their indices; dropped once they end.
    pos->component = nullptr;
    blanked_ = true;
  } else {
    list.erase(pos);
  }
}

std::vector<Component*> HookLists::Listed(Hook hook) const {
  std::vector<Component*> out;
  for (const Entry& e : lists_[Index(hook)])
    if (e.component) out.push_back(e.component);
  return out;
}

void HookLists::Settle() {
  // Blanks go first, so a component removed and added again within one visit does not meet its old
  // slot under the same key.
  if (blanked_) {
    for (auto& list : lists_) std::erase_if(list, [](const Entry& e) { return e.component == nullptr; });
    blanked_ = false;
  }
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (const WaitingInsert& w : waiting)
    if (w.component->IsLive()) Insert(*w.component, w.hook, w.key);
}

}  // namespace engine
