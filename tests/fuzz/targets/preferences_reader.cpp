// The preferences file as the game opens it: any bytes in prefs.json (a damaged file is moved aside,
// and the scratch folder emptied for the next input).
#include <cstdint>

#include "engine/storage/Preferences.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (fuzz::CheckLogMessages(), true);
  (void)ready;
  const auto file = fuzz::Scratch() / "prefs.json";
  fuzz::WriteFile(file, data, size);
  { engine::Preferences prefs(file); }
  fuzz::ResetScratch();
  return 0;
}
