// The level's designer files (tuning, stages, colour styles, road objects) read through
// engine::JsonFields, each given the same bytes.
#include <cstdint>

#include "engine/storage/JsonFields.h"
#include "game/scenes/level/LevelData.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

template <class Parse>
void Read(Parse parse, const std::string& text, const char* file) {
  try {
    (void)parse(text, file);
  } catch (const engine::JsonError& e) {
    fuzz::ExpectOneLine(e.what());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (fuzz::CheckLogMessages(), true);
  (void)ready;
  const std::string text(reinterpret_cast<const char*>(data), size);
  Read(level_scene::ParseTuning, text, "assets/Level/tuning.json");
  Read(level_scene::ParseStages, text, "assets/Level/stages.json");
  Read(level_scene::ParseStyles, text, "assets/Level/styles.json");
  Read(level_scene::ParseRoadObjects, text, "assets/Level/road_objects.json");
  return 0;
}
