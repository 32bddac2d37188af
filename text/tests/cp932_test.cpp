#include "text/cp932.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>
#include <vector>

#include "tools/cp932-table/iconv_one_character.h"

namespace tabulon::text {
namespace {

TEST(Cp932, DecodesValidTextAndReplacesBadBytes) {
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"abc", "abc"},
      {"\x83\x66\x83\x74\x83\x48\x83\x8B\x83\x67", "デフォルト"},
      {"\xC3\xDE\xCC\xAB\xD9\xC4", "ﾃﾞﾌｫﾙﾄ"},
      {"\x5C\x7E", "\\~"},
      {"a\x80" "b", "a\uFFFDb"},     // no such byte
      {"\x85\x41" "b", "\uFFFD" "Ab"},  // unmapped pair with an ASCII trail: the trail stays
      {"\x85\x9F" "b", "\uFFFDb"},     // unmapped pair: one replacement
      {"x\x82", "x\uFFFD"},            // lead byte at the end
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(cp932ToUtf8Lossy(c.in), c.out) << c.in;
}

// The table made at build time against iconv at run time, for every byte and
// every pair of a lead and a trail byte; also through the string decoder.
TEST(Cp932, DecodingTableIsIconvForEveryCode) {
  iconv_t cd = iconv_open("UTF-32LE", "CP932");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));  // NOLINT(performance-no-int-to-ptr)
  struct Range {
    int first;
    int last;
  };
  const Range singles[] = {{0x01, 0x7F}, {0x80, 0x80}, {0xA0, 0xDF}, {0xFD, 0xFF}};
  const Range leads[] = {{0x81, 0x9F}, {0xE0, 0xFC}};
  const Range trails[] = {{0x40, 0x7E}, {0x80, 0xFC}};
  int mismatches = 0;
  int decoded = 0;
  for (const Range& r : singles) {
    for (int b = r.first; b <= r.last; ++b) {
      const std::string bytes(1, static_cast<char>(b));
      const char32_t expected = tools::iconvOneCharacter(cd, bytes);
      if (cp932DecodeByte(static_cast<unsigned char>(b)) != expected && ++mismatches < 10)
        ADD_FAILURE() << "byte " << std::hex << b;
    }
  }
  for (const Range& lr : leads) {
    for (int lead = lr.first; lead <= lr.last; ++lead) {
      EXPECT_EQ(cp932DecodeByte(static_cast<unsigned char>(lead)), 0u) << std::hex << lead;
      for (const Range& tr : trails) {
        for (int trail = tr.first; trail <= tr.last; ++trail) {
          const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
          const char32_t expected = tools::iconvOneCharacter(cd, bytes);
          decoded += expected != 0;
          const char32_t got = cp932DecodePair(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
          const std::optional<std::string> text = cp932ToUtf8(bytes);
          if ((got != expected || text.has_value() != (expected != 0)) && ++mismatches < 10)
            ADD_FAILURE() << "pair " << std::hex << lead << " " << trail;
        }
      }
    }
  }
  iconv_close(cd);
  EXPECT_EQ(mismatches, 0);
  EXPECT_GT(decoded, 7000);  // the table is not empty where iconv decodes
  EXPECT_EQ(cp932DecodeByte(0), 0u);
}

TEST(Cp932, ExactDecodingRefusesWhatDoesNotDecode) {
  struct Case {
    std::string in;
    std::optional<std::string> out;
  } cases[] = {
      {"\x83\x66\x83\x74 ABC", "デフ ABC"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      {"", ""},
      {"a\x80" "b", std::nullopt},
      {"\x85\x41", std::nullopt},
      {"x\x82", std::nullopt},
      {"\x82\x20", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(cp932ToUtf8(c.in), c.out) << c.in;
}

TEST(Cp932, EncodesAndRefusesWhatItCannot) {
  EXPECT_EQ(utf8ToCp932("ＭＳ 明朝"), std::string("\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9"));
  EXPECT_EQ(utf8ToCp932("😀"), std::nullopt);
  EXPECT_EQ(utf8ToCp932("a\xFF"), std::nullopt);
  EXPECT_EQ(utf8ToCp932Lossy("a😀b\xFF" "c"), "a?b?c");
}

TEST(Cp932, TextsForTheHostAreCp932WhereTheyCanBe) {
  EXPECT_EQ(utf8ToCp932OrUnchanged("\xE6\x97\xA5\xE6\x9C\xAC.txt"), "\x93\xfa\x96\x7b.txt");
  EXPECT_EQ(utf8ToCp932OrUnchanged("plain"), "plain");
  EXPECT_EQ(utf8ToCp932OrUnchanged(""), "");
  // A character CP932 cannot hold, and bytes that are not UTF-8, stay as they were.
  EXPECT_EQ(utf8ToCp932OrUnchanged("a\xF0\x9F\x98\x80" "b"), "a\xF0\x9F\x98\x80" "b");
  EXPECT_EQ(utf8ToCp932OrUnchanged("\x93\xfa"), "\x93\xfa");
  EXPECT_EQ(utf8ToCp932OrUnchanged(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(Cp932, CutsAndSearchesAtCharacterBoundaries) {
  const std::string so = "\x83\x5C";  // "ソ": its trail byte is a backslash
  const std::string s = "A" + so + "\\B";
  EXPECT_EQ(cp932Find(s, '\\'), 3u);
  EXPECT_EQ(cp932FindLast(s, '\\'), 3u);
  EXPECT_EQ(cp932CutLength(s, 2), 1u);
  EXPECT_EQ(cp932CutLength(s, 3), 3u);
  EXPECT_EQ(cp932CutLength(s, 100), s.size());
  EXPECT_EQ(cp932Truncate("\x82\xA0\x82", 3), "\x82\xA0\x82");  // a lone lead byte at the end counts as one
}

TEST(Cp932, SearchesStepOverDoubleByteCharacters) {
  const std::string s = "\x95\x5C.\x83\x5C";  // "表.ソ": both trail bytes are backslashes
  EXPECT_EQ(cp932FindLast(s, '\\'), std::string::npos);
  EXPECT_EQ(cp932FindLast(s, '.'), 2u);
  EXPECT_EQ(cp932ReplaceChar(s, '\\', '/'), s);
  EXPECT_EQ(cp932ReplaceChar("a\\b\\", '\\', '/'), "a/b/");
  EXPECT_TRUE(cp932EqualsIgnoreAsciiCase("Abc" + s, "aBC" + s));
  EXPECT_TRUE(cp932StartsWithIgnoreAsciiCase("TMP001.dat", "tmp"));
  EXPECT_FALSE(cp932StartsWithIgnoreAsciiCase("tm", "tmp"));
  EXPECT_FALSE(cp932StartsWithIgnoreAsciiCase("\x83\x41", "\x83"));  // ends inside a character
  EXPECT_EQ(cp932Truncate("\x82\xA0\x82\xA2\x82\xA4", 3), "\x82\xA0");
}

TEST(Cp932, FoldsOnlyAsciiLetters) {
  // "ア" is 83 41: its trail byte is "A" and must not be folded.
  EXPECT_EQ(cp932FoldAsciiCase("Config\\\x83\x41X"), "config\\\x83\x41x");
  EXPECT_TRUE(cp932EqualsIgnoreAsciiCase("INVOICE.txt", "invoice.TXT"));
  EXPECT_FALSE(cp932EqualsIgnoreAsciiCase("\x83\x41", "\x83\x61"));
}

}  // namespace
}  // namespace tabulon::text
