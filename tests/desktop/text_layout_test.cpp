/*
 * Checks UTF-8 decoding, line breaking and glyph measurements. The layout tests share a fixture
 * that loads a real font, and they are skipped where that font is not installed; decoding needs no
 * font and runs regardless.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/gl/Font.h"

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST(Utf8, DecodesCodepointsAndReplacesBrokenBytes) {
  const std::string text = "a\xc3\xa9\xe2\x98\x85\xf0\x9f\x8e\xb5\xff\xe2\x98";  // a é ★ 🎵 <bad> <cut>
  size_t i = 0;
  std::vector<uint32_t> got;
  while (i < text.size()) got.push_back(desktop::NextCodepoint(text, i));
  // The cut-off sequence at the end is two bytes long but gives a single U+FFFD, like the lone bad
  // byte before it.
  EXPECT_EQ(got, (std::vector<uint32_t>{'a', 0xe9, 0x2605, 0x1f3b5, 0xfffd, 0xfffd}));
}

class TextLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kFontPath)) GTEST_SKIP() << "no DejaVu Sans (package fonts-dejavu-core)";
    std::string error;
    ASSERT_TRUE(font.Load(kFontPath, &error)) << error;
  }
  // Lines are byte ranges of the text, copied into strings here because the next call reuses the
  // member.
  std::vector<std::string> Lines(std::string_view text, float width, bool wrap = true) {
    desktop::BreakLines(font, text, 20, width, wrap, lines);
    std::vector<std::string> out;
    for (const auto& l : lines) out.emplace_back(text.substr(l.begin, l.end - l.begin));
    return out;
  }
  // With wrapping off and no newline in the text, the first line holds all of it.
  float Width(std::string_view text) {
    desktop::BreakLines(font, text, 20, 1e9f, false, lines);
    return lines[0].width;
  }
  desktop::Font font;
  std::vector<desktop::TextLine> lines;
};

TEST_F(TextLayout, WrapsBeforeTheWordThatWouldOverflow) {
  // One unit more than this is too little for "points", which moves down; the space at the break
  // belongs to neither line.
  const float w = Width("Best: 1200 ");
  EXPECT_EQ(Lines("Best: 1200 points", w + 1), (std::vector<std::string>{"Best: 1200", "points"}));
  EXPECT_EQ(Lines("Best: 1200 points", 1e6f), (std::vector<std::string>{"Best: 1200 points"}));
  EXPECT_EQ(Lines("Best: 1200 points", 10, false), (std::vector<std::string>{"Best: 1200 points"}))
      << "no wrapping: one line however narrow";
}

TEST_F(TextLayout, NewlinesBreakAndLongWordsSplitBetweenLetters) {
  EXPECT_EQ(Lines("GAME\nOVER", 1e6f), (std::vector<std::string>{"GAME", "OVER"}));
  const auto parts = Lines("Velmora", Width("Vel") + 1);
  ASSERT_GE(parts.size(), 2u);
  EXPECT_EQ(parts[0], "Vel");
  // Even an empty text yields one line, so reading lines[0] is valid.
  EXPECT_EQ(Lines("", 100), (std::vector<std::string>{""}));
}

TEST_F(TextLayout, GlyphsScaleWithTheTextSize) {
  EXPECT_NEAR(font.Advance('M', 40), 2 * font.Advance('M', 20), 1e-3f);
  EXPECT_GT(font.LineHeight(20), 20.0f);
  EXPECT_EQ(font.Glyph(0x4e2d).codepoint, '?') << "a character the atlas lacks draws as '?'";
  EXPECT_EQ(font.Glyph(0x2605).codepoint, 0x2605u) << "stars are baked";
}

}  // namespace
