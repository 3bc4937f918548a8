// One line of a name or message as files and logs keep it: cut to its length on a character's
// start with "..." after it, and the escaped bytes read back as they were.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Printable.h"

namespace {

TEST(PrintableLine, ALongLineIsCutOnACharactersStartWithinTheLength) {
  const struct {
    std::string in;
    size_t maxBytes;
    std::string out;
  } cases[] = {
      {"abcdefgh", 8, "abcdefgh"},               // exactly the length: whole
      {"abcdefghij", 8, "abcde..."},             // 5 bytes and "..."
      {"ab\xe2\x99\xaa\xe2\x99\xaa", 6, "ab..."},  // not inside the first note
      {"ab\xe2\x99\xaa\xe2\x99\xaa", 7, "ab..."},
      {"ab\xe2\x99\xaa\xe2\x99\xaa", 8, "ab\xe2\x99\xaa\xe2\x99\xaa"},
      {"a\nbcdefg", 8, "a\\x0a..."},             // the escape counts as the four bytes it is
  };
  for (const auto& c : cases) {
    const std::string out = engine::PrintableLine(c.in, c.maxBytes);
    EXPECT_EQ(out, c.out) << c.in << " in " << c.maxBytes;
    EXPECT_LE(out.size(), c.maxBytes);
    EXPECT_TRUE(engine::IsValidUtf8(out)) << out;
  }
}

TEST(PrintableLine, EscapedBytesReadBackAsTheyWere) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"a\\x41", "aA"},        // an escape that ends the text
      {"\\x0a\\x09", "\n\t"},
      {"\\x4", "\\x4"},        // too short to be one
      {"\\xzz", "\\xzz"},
      {"\\x41\\", "A\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::BytesFromPrintable(c.in), c.out) << c.in;
  const std::string raw = "name\x01\xff\xc3\xa9";
  EXPECT_EQ(engine::BytesFromPrintable(engine::Printable(raw)), raw);
}

}  // namespace
