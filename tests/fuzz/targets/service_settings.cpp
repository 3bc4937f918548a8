// services.json with any bytes in it, no environment variables set.
#include <cstdint>

#include "game/services/ServiceSettings.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (fuzz::CheckLogMessages(), true);
  (void)ready;
  const auto file = fuzz::Scratch() / Tavrel::kServicesSettingsFileName;
  fuzz::WriteFile(file, data, size);
  (void)Tavrel::LoadServiceSettings(file, [](const char*) { return std::optional<std::string>(); });
  return 0;
}
