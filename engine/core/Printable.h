// Text from outside (file contents, names, ids) made safe for a one-line message.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Bytes outside printable ASCII (control characters, newlines, anything non-ASCII) as \xNN.
std::string Printable(std::string_view text);

}  // namespace engine
