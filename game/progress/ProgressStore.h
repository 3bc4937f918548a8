// The one binding the game publishes for its static progress classes (Settings, the catalogue
// entries): which preferences they store into, which resources the catalogues load from, and the
// product name in the ball-style keys.
//
// The app binds once at start-up, before the first scene is built, and keeps the preferences and
// resources alive until the process ends:
//   engine::Preferences prefs(engine::ResolvePreferencesPath(app, cli.prefs));
//   engine::Resources resources({VELMORA_SOURCE_ASSETS, VELMORA_GENERATED_ASSETS});
//   Orvane::Velmora::ProgressStore::Bind(prefs, resources, app.productName);
// Binding again (tests do, with a fresh store per test) forgets everything that came from the old
// binding: the loaded `Settings::Tracks`, the cached `BallScriptableObject::Balls` and every
// `OnGoldValueChanged` listener, as if the process had just started.
#pragma once

#include <string>

namespace engine {
class Preferences;
class Resources;
}  // namespace engine

namespace Orvane::Velmora {

class ProgressStore {
 public:
  ProgressStore() = delete;

  static void Bind(engine::Preferences& preferences, const engine::Resources& resources, std::string productName);
  // Back to the unbound state of a fresh process (the next use throws until Bind is called).
  static void Unbind();
  static bool IsBound();

  // Each throws std::logic_error when nothing is bound: a read before Bind is a start-up order bug.
  static engine::Preferences& Preferences();
  static const engine::Resources& Resources();
  static const std::string& ProductName();
};

}  // namespace Orvane::Velmora
