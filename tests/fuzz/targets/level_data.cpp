// The level's designer files (tuning, stages, colour styles, road objects) read through
// engine::JsonFields, each given the same bytes.
#include <cstdint>

#include "game/scenes/level/LevelData.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (fuzz::CheckLogMessages(), true);
  (void)ready;
  const std::string text(reinterpret_cast<const char*>(data), size);
  fuzz::ReadOrRefuseInOneLine([&] { (void)level_scene::ParseTuning(text, "assets/level/tuning.json"); });
  fuzz::ReadOrRefuseInOneLine([&] { (void)level_scene::ParseStages(text, "assets/level/stages.json"); });
  fuzz::ReadOrRefuseInOneLine([&] { (void)level_scene::ParseStyles(text, "assets/level/styles.json"); });
  fuzz::ReadOrRefuseInOneLine([&] { (void)level_scene::ParseRoadObjects(text, "assets/level/road-objects.json"); });
  return 0;
}
