/*
 * Holds the one state object the progress classes share. Bind fills it, the accessors reach it
 * through a check that throws while it is unbound, and Unbind empties it.
 */
#include "game/progress/ProgressStore.h"

#include <stdexcept>

#include "game/progress/ProgressState.h"

namespace Orvane::Velmora {

namespace detail {
ProgressState& State() {
  static ProgressState state;
  return state;
}
}  // namespace detail

namespace {
const detail::ProgressState& Bound() {
  const auto& state = detail::State();
  // Bind sets both pointers together, so testing this one covers the resources as well.
  if (!state.preferences)
    throw std::logic_error(
        "ProgressStore: the progress store was used before ProgressStore::Bind; the app must bind its "
        "preferences and resources before building the first scene.");
  return state;
}
}  // namespace

void ProgressStore::Bind(engine::Preferences& preferences, const engine::Resources& resources,
                         std::string productName) {
  auto& state = detail::State();
  // Must come before the assignments below, which it would otherwise wipe. It also clears
  // settingsInitialised, so Settings loads its songs again on next use.
  state = detail::ProgressState{};
  state.preferences = &preferences;
  state.resources = &resources;
  state.productName = std::move(productName);
}

void ProgressStore::Unbind() { detail::State() = detail::ProgressState{}; }

bool ProgressStore::IsBound() { return detail::State().preferences != nullptr; }

engine::Preferences& ProgressStore::Preferences() { return *Bound().preferences; }
const engine::Resources& ProgressStore::Resources() { return *Bound().resources; }
const std::string& ProgressStore::ProductName() { return Bound().productName; }

}  // namespace Orvane::Velmora
