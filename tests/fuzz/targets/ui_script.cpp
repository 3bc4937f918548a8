// The UI script reader (velmora --script FILE) over any bytes.
#include <cstdint>
#include <string_view>

#include "game/uiscript/UiScript.h"
#include "tests/fuzz/FuzzSupport.h"

// Each input goes straight from the fuzzer's buffer to the parser with its length, so NUL bytes
// reach it too; when no script comes back, error is checked.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (fuzz::CheckLogMessages(), true);
  (void)ready;
  std::string error;
  const auto script = Orvane::Velmora::ParseUiScript(std::string_view(reinterpret_cast<const char*>(data), size),
                                                     "scripts/fuzz.txt", error);
  if (!script) fuzz::ExpectOneLine(error);
  return 0;
}
