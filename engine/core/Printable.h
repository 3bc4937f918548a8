// Text from outside (a file's field names, a track id, a path, a parser's "last read" excerpt)
// made safe for a one-line log message: control characters, bytes that are not valid UTF-8 and
// the C1 and line-separator code points become \xNN escapes; valid UTF-8 text stays readable.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

std::string Printable(std::string_view text);

// Printable, and cut to at most `maxBytes` (on a character boundary, "..." added) so that no name,
// however long, makes a message longer than a terminal can show usefully.
std::string PrintableLine(std::string_view text, std::size_t maxBytes = 1000);

// Printable's escapes undone: each "\xNN" becomes the byte NN again. A name that came from the
// file system (a folder, an audio file) is stored in JSON as Printable text, which is always valid
// UTF-8, and turned back into its bytes to reach the file it names.
std::string BytesFromPrintable(std::string_view text);

// Whether `text` is well-formed UTF-8 (what JSON text must be).
bool IsValidUtf8(std::string_view text);

}  // namespace engine
