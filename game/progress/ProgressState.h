// Internal to game/progress: everything the static progress classes hold, in one place so that
// ProgressStore::Bind can reset all of it at once. Other folders use ProgressStore and Settings.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/progress/BallScriptableObject.h"
#include "game/progress/Signal.h"
#include "game/progress/Settings.h"

namespace engine {
class Preferences;
class Resources;
}  // namespace engine

namespace Orvane::Velmora::detail {

struct ProgressState {
  engine::Preferences* preferences = nullptr;
  const engine::Resources* resources = nullptr;
  std::string productName;

  // Settings' static initialisation: both made on its first use.
  bool settingsInitialised = false;
  Signal onGoldValueChanged;
  Settings::TrackList tracks;
  Settings::TrackList userTracks;  // appended after the catalogue's songs
  std::function<bool()> userTracksArrival;  // a background scan's hand-over; holds the scan

  std::optional<BallScriptableObject::List> balls;  // no list until Balls() is first called
};

ProgressState& State();

}  // namespace Orvane::Velmora::detail
