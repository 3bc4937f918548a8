// One catalogue asset of either kind (a song or a ball style) with any bytes in it.
#include <cstdint>

#include "engine/storage/Resources.h"
#include "game/progress/BallScriptableObject.h"
#include "game/progress/TrackScriptableObject.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (fuzz::CheckLogMessages(), true);
  (void)ready;
  const std::string text(reinterpret_cast<const char*>(data), size);
  fuzz::ReadOrRefuseInOneLine(
      [&] { (void)Orvane::Velmora::TrackScriptableObject::FromAsset({"Tracks/fuzz.json", "assets/Tracks/fuzz.json", text}); });
  fuzz::ReadOrRefuseInOneLine(
      [&] { (void)Orvane::BallScriptableObject::FromAsset({"Balls/fuzz.json", "assets/Balls/fuzz.json", text}); });
  return 0;
}
