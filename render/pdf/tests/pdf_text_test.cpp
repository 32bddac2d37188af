// The byte-level pieces of the PDF writer: numbers as content streams
// write them, text strings, and how drawText breaks lines.
#include <gtest/gtest.h>

#include "render/pdf/pdf_objects.h"
#include "render/pdf/text_layout.h"

namespace tabulon::render::pdf {
namespace {

// A value that rounds to zero loses its sign (-0.0001 gives "0"), trailing zeros go (9.9999 gives
// "10"), and 1e300 is expected as "0".
TEST(PdfNumbers, ShortestFormWithoutExponent) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {0, 3, "0"},          {-0.0001, 3, "0"},     {1.5, 3, "1.5"},         {-2.25, 3, "-2.25"},
      {0.72, 3, "0.72"},    {1.0005, 3, "1.001"},  {123456.789, 2, "123456.79"}, {1e-7, 5, "0"},
      {0.00001, 5, "0.00001"}, {10, 0, "10"},      {9.9999, 3, "10"},       {1e300, 3, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(number(c.value, c.decimals), c.text) << c.value;
}

// U+20BB7 less 0x10000 is 0x10BB7; its upper ten bits 0x42 give D842 and its lower ten 0x3B7 give
// DFB7. The leading FEFF is the byte order mark, present even for empty text.
TEST(PdfNumbers, TextStringsAreUtf16WithSurrogates) {
  EXPECT_EQ(textString(U"A請"), "<FEFF00418ACB>");
  EXPECT_EQ(textString(U"\U00020BB7"), "<FEFFD842DFB7>");  // outside the basic plane
  EXPECT_EQ(textString(U""), "<FEFF>");
  EXPECT_EQ(literalString("a(b)\\c"), "(a\\(b\\)\\\\c)");
}

struct Layout {
  const char32_t* text;
  double width;
  bool wrap;
  std::vector<std::u32string> lines;
};

// Characters from U+2E80 on advance by 2 and others by 1, so a width of 6 holds three Japanese
// characters.
std::vector<std::u32string> lay(const std::u32string& text, double width, bool wrap, bool single = false) {
  std::vector<double> advances;
  for (const char32_t c : text) advances.push_back(c >= 0x2E80 ? 2.0 : 1.0);
  std::vector<std::u32string> out;
  for (const TextLine& l : layoutLines(text, advances, width, wrap, single)) out.push_back(text.substr(l.begin, l.end - l.begin));
  return out;
}

TEST(TextLayout, WrapsAtBlanksAndBetweenJapaneseCharacters) {
  // In "two words here" the first nine characters fill the width of 9; the blank after them may
  // hang over, and the "h" forces the break.
  const Layout cases[] = {
      {U"short", 10, true, {U"short"}},
      {U"two words here", 9, true, {U"two words ", U"here"}},
      {U"averyveryverylongword", 5, true, {U"averyveryverylongword"}},  // no break inside a word
      {U"東京都千代田区", 6, true, {U"東京都", U"千代田", U"区"}},
      {U"請求書。ご確認", 6, true, {U"請求", U"書。ご", U"確認"}},  // "。" never starts a line
      {U"line\nnext", 100, false, {U"line", U"next"}},
      {U"no wrap at all", 3, false, {U"no wrap at all"}},
  };
  for (const auto& c : cases) EXPECT_EQ(lay(c.text, c.width, c.wrap), c.lines) << std::string(c.text, c.text + 3);
  EXPECT_EQ(lay(U"a\nb", 100, true, true), (std::vector<std::u32string>{U"a\nb"}));  // one line, the caller blanks it
}

// The doubled mark keeps its second "&", and one at the very end has nothing to mark and goes.
TEST(TextLayout, MnemonicMarksAreDropped) {
  EXPECT_EQ(withoutMnemonics(U"&File"), U"File");
  EXPECT_EQ(withoutMnemonics(U"A&&B"), U"A&B");
  EXPECT_EQ(withoutMnemonics(U"end&"), U"end");
}

}  // namespace
}  // namespace tabulon::render::pdf
