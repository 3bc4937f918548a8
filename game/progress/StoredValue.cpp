#include "game/progress/StoredValue.h"

#include "engine/storage/Preferences.h"
#include "game/progress/ProgressStore.h"

namespace Orvane::Velmora::StoredValue {

int ReadInt(std::string_view key) {
  const engine::Preferences& prefs = ProgressStore::Preferences();
  return prefs.HasKey(key) ? prefs.GetInt(key, 0) : 0;
}

void WriteInt(std::string_view key, int value) {
  engine::Preferences& prefs = ProgressStore::Preferences();
  prefs.SetInt(key, value);
  prefs.SaveSoon();  // a failure is logged by the store; the value stays in memory for a later save
}

bool ReadFlag(std::string_view key) { return ReadInt(key) == 1; }

void WriteFlag(std::string_view key, bool value) { WriteInt(key, value ? 1 : 0); }

}  // namespace Orvane::Velmora::StoredValue
