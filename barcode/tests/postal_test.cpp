// Postal customer barcode: conversion, check character and bar layout.
#include <gtest/gtest.h>

#include <string>

#include "barcode/postal.h"

namespace tabulon::barcode {
namespace {

TEST(Postal, Conversion) {
  struct Case {
    std::string data;
    std::string characters;
  };
  // The result is 20 characters whatever the input: % fills the rest and excess is cut. A letter
  // takes two places, a control code for its group of ten and a digit, so K, the eleventh, gives
  // #0. Lower-case letters vanish, while a space or a byte above 0x7F becomes %.
  const Case cases[] = {
      {"", "%%%%%%%%%%%%%%%%%%%%"},
      {"123-4567", "123-4567%%%%%%%%%%%%"},
      {"A1", "!01%%%%%%%%%%%%%%%%%"},
      {"JKTUZ", "!9#0#9$0$5%%%%%%%%%%"},
      {"1a2", "1%2%%%%%%%%%%%%%%%%%"},
      {"1\x82\xa0" "2", "1%%2%%%%%%%%%%%%%%%%"},
      {"123456789012345678901234", "12345678901234567890"},
      // A letter whose pair would straddle the end keeps only its control code.
      {"1234567890123456789B", "1234567890123456789!"},
      {"263-0023 3-5-7-1205", "263-0023%3-5-7-1205%"},
  };
  for (const auto& c : cases) EXPECT_EQ(postalCharacters(c.data), c.characters) << c.data;
}

TEST(Postal, CheckCharacter) {
  EXPECT_EQ(postalCheckCharacter("%%%%%%%%%%%%%%%%%%%%"), '5');  // 280: 19 - 14
  // 1+2+3+10+4+5+6+7 + 12*14 = 206, 206 mod 19 = 16, check 3.
  EXPECT_EQ(postalCheckCharacter(postalCharacters("123-4567")), '3');
  // A sum that is a multiple of 19 gives 0, not 19.
  EXPECT_EQ(postalCheckCharacter("0%%%%%%%%%%%%%%%%%%%"), '0');  // 266 = 19 * 14
  // The nineteen % count 14 each, 266 in all, so the first character alone sets the remainder.
  // Results 10 and 11 come back as - and !.
  EXPECT_EQ(postalCheckCharacter("9%%%%%%%%%%%%%%%%%%%"), '-');  // 275: 19 - 9 = 10
  EXPECT_EQ(postalCheckCharacter("/%%%%%%%%%%%%%%%%%%%"), '1');  // 284: 19 - 18 = 1
  EXPECT_EQ(postalCheckCharacter("8%%%%%%%%%%%%%%%%%%%"), '!');  // 274: 19 - 8 = 11
}

TEST(Postal, BarsBarByBar) {
  // Start 1 3, the twenty characters, check, stop 3 1.
  const std::string bars = postalBarTypes("123-4567");
  // 2 start bars, 21 characters of 3 bars each, 2 stop bars.
  ASSERT_EQ(bars.size(), 67u);
  EXPECT_EQ(bars.substr(0, 2), "13");
  EXPECT_EQ(bars.substr(2, 24), "114" "132" "312" "414" "123" "141" "321" "213");
  for (int i = 8; i < 20; ++i) EXPECT_EQ(bars.substr(2 + 3 * i, 3), "432") << i;  // "%"
  EXPECT_EQ(bars.substr(62, 3), "312");  // check "3"
  EXPECT_EQ(bars.substr(65, 2), "31");

  const Symbol s = encodePostal("123-4567");
  // Fatal on a mismatch, because the loop below indexes both sequences together.
  ASSERT_EQ(s.bars.size(), 67u);
  // The last bar starts at 66 * 4 = 264 and is 2 wide.
  EXPECT_EQ(s.width, 266);
  EXPECT_EQ(s.height, 15);
  EXPECT_EQ(s.drawnWidth, 266);
  EXPECT_EQ(s.text, "123-4567");
  struct Rows {
    int top;
    int height;
  };
  // Indexed by bar digit; entry 0 is a filler. No bar reaches row 14, so the bottom row stays
  // white.
  const Rows byType[] = {{0, 0}, {0, 14}, {0, 9}, {5, 9}, {5, 4}};
  for (size_t i = 0; i < bars.size(); ++i) {
    const Rows r = byType[bars[i] - '0'];
    EXPECT_EQ(s.bars[i].x, static_cast<int>(4 * i));
    EXPECT_EQ(s.bars[i].width, 2);
    EXPECT_EQ(s.bars[i].y, r.top) << i;
    EXPECT_EQ(s.bars[i].height, r.height) << i;
  }
}

}  // namespace
}  // namespace tabulon::barcode
