// One catalogue asset of either kind (a song or a ball style) with any bytes in it.
#include <cstdint>

#include "engine/storage/JsonFields.h"
#include "engine/storage/Resources.h"
#include "game/progress/BallScriptableObject.h"
#include "game/progress/TrackScriptableObject.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

template <class Entry>
void Read(const engine::Asset& asset) {
  try {
    (void)Entry::FromAsset(asset);
  } catch (const engine::JsonError& e) {
    fuzz::ExpectOneLine(e.what());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (fuzz::CheckLogMessages(), true);
  (void)ready;
  const std::string text(reinterpret_cast<const char*>(data), size);
  Read<Orvane::Velmora::TrackScriptableObject>({"Tracks/fuzz.json", "assets/Tracks/fuzz.json", text});
  Read<Orvane::BallScriptableObject>({"Balls/fuzz.json", "assets/Balls/fuzz.json", text});
  return 0;
}
