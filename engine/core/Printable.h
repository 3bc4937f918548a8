// Text from outside (a file's field names, a track id, a path, a parser's "last read" excerpt)
// made safe for a one-line log message: control characters, bytes that are not valid UTF-8 and
// the C1 and line-separator code points become \xNN escapes; valid UTF-8 text stays readable.
#pragma once

#include <string>
#include <string_view>

namespace engine {

std::string Printable(std::string_view text);

}  // namespace engine
