// CODE128 and EAN-128: value lists, text and the escape language.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "barcode/code128.h"

namespace tabulon::barcode {
namespace {

int check(std::vector<int> v) {
  if (v.empty()) return 0;
  long sum = v[0];
  for (size_t i = 1; i < v.size(); ++i) sum += static_cast<long>(i) * v[i];
  return static_cast<int>(sum % 103);
}

// The values with their check and STOP appended.
std::vector<int> closed(std::vector<int> v) {
  v.push_back(check(v));
  v.push_back(106);
  return v;
}

struct Case {
  Code128Kind kind;
  std::string data;
  std::vector<int> values;  // before check and stop; empty: refused
  std::string text;
};

TEST(Code128, ValuesAndText) {
  const auto C = Code128Kind::Code128;
  const auto E = Code128Kind::Ean128;
  const Case cases[] = {
      {C, "|STARTB|AB", {104, 33, 34}, "AB"},
      {E, "(10)123", {105, 102, 10, 12, 3}, "(10)123"},
      {C, "|STARTB||||A", {104, 92, 33}, "|A"},
      {C, "|STARTC|127", {105, 12, 7}, "127"},
      {C, "|STARTB||SHIFT||SOH|", {104, 98, 65}, "a"},
      // Letters read the same in sets A and B; FNC4 shows the set: A while
      // the shift lasts, B again after the shifted item.
      {C, "|STARTB||SHIFT||FNC4|", {104, 98, 101}, ""},
      {C, "|STARTB||SHIFT||SOH||FNC4|", {104, 98, 65, 100}, "a"},
      {C, "|STARTA||SHIFT|x|FNC4|", {103, 98, 88, 101}, "x"},
      // The shift lasts for one item, then set B is back.
      {C, "|STARTB||SHIFT|ab", {104, 98, 65, 66}, "ab"},
      {C, "|STARTA||SHIFT|aB", {103, 98, 65, 34}, "aB"},
      // SHIFT while a shift is pending ends it.
      {C, "|STARTB||SHIFT||SHIFT|a", {104, 98, 65}, "a"},
      // SHIFT in set C is ignored.
      {C, "|STARTC||SHIFT|12", {105, 12}, "12"},
      {C, "|STARTA||FNC1||FNC2||FNC3||FNC4|", {103, 102, 97, 96, 101}, ""},
      {C, "|STARTB||FNC4||CODEC||FNC4|12", {104, 100, 99, 12}, "12"},
      {C, "|STARTB|a|CODEA|A|CODEC|99|CODEB|b", {104, 65, 101, 33, 99, 99, 100, 66}, "aA99b"},
      {C, "|STARTA||NUL||SUB||ESC||FS||GS||RS||US||DEL|",
       {103, 64, 90, 91, 92, 93, 94, 95, 95}, "`z{|}~"},
      // Unknown names produce nothing; an open escape at the end is dropped.
      {C, "|STARTB||NOPE|A|STX", {104, 33}, "A"},
      {C, "|stARTB|A", {33}, "A"},
      // Set C pairs read by their leading digits; parentheses only go to the text.
      {E, "(01)12A4", {105, 102, 1, 12, 0}, "(01)12A4"},
      {E, "7", {105, 102, 7}, "7"},
      {C, "", {}, ""},
      {C, "|STARTB| ~", {104, 0, 94}, " ~"},
  };
  for (const auto& c : cases) {
    const Code128Result r = encodeCode128(c.kind, c.data);
    EXPECT_EQ(r.values, closed(c.values)) << c.data;
    EXPECT_EQ(r.text, c.text) << c.data;
  }
}

TEST(Code128, EdgeCaseCheckValues) {
  EXPECT_EQ(encodeCode128(Code128Kind::Code128, "|STARTB|AB").values,
            (std::vector<int>{104, 33, 34, 102, 106}));
  // 105 + 102 + 2*10 + 3*12 + 4*3 = 275 = 69 mod 103.
  EXPECT_EQ(encodeCode128(Code128Kind::Ean128, "(10)123").values,
            (std::vector<int>{105, 102, 10, 12, 3, 69, 106}));
}

TEST(Code128, BytesOutsideTheSetEmptyTheSymbolButKeepText) {
  const std::string bad[] = {"|STARTB|AB\tC", "|STARTA|x\x7f", std::string("|STARTB|A\0B", 11), "|STARTB|\x82\xa0"};
  for (const auto& d : bad) {
    const Code128Result r = encodeCode128(Code128Kind::Code128, d);
    EXPECT_TRUE(r.values.empty()) << d;
    EXPECT_EQ(code128NaturalWidth(r), 2);
    EXPECT_TRUE(code128Symbol(r).bars.empty());
  }
  EXPECT_EQ(encodeCode128(Code128Kind::Code128, "|STARTB|AB\tC").text, "AB");
  // In set C every byte is part of a pair, so nothing is refused.
  EXPECT_FALSE(encodeCode128(Code128Kind::Ean128, "\x82\xa0\t").values.empty());
}

TEST(Code128, TableIsTheStandardShape) {
  const auto& t = code128Widths();
  std::set<std::string> seen;
  for (size_t v = 0; v < t.size(); ++v) {
    const std::string w = t[v];
    int sum = 0, bars = 0;
    for (size_t i = 0; i < w.size(); ++i) {
      sum += w[i] - '0';
      if (i % 2 == 0) bars += w[i] - '0';
    }
    EXPECT_EQ(w.size(), v == 106 ? 7u : 6u) << v;
    EXPECT_EQ(sum, v == 106 ? 13 : 11) << v;
    EXPECT_EQ(bars % 2, 0) << v;  // even parity of bar modules
    EXPECT_TRUE(seen.insert(w).second) << v;
  }
}

TEST(Code128, SymbolWidthIsElevenPerValuePlusTwo) {
  const Code128Result r = encodeCode128(Code128Kind::Code128, "|STARTB|Tabulon");
  const Symbol s = code128Symbol(r);
  EXPECT_EQ(s.drawnWidth, 11 * static_cast<int>(r.values.size()) + 2);
  EXPECT_EQ(s.width, s.drawnWidth);
  EXPECT_EQ(s.text, "Tabulon");
  // STOP ends with the 2-module bar.
  EXPECT_EQ(s.bars.back().x + s.bars.back().width, s.drawnWidth);
  EXPECT_EQ(s.bars.back().width, 2);
}

TEST(Code128, LongDataStaysLinear) {
  const std::string data = "|STARTB|" + std::string(100000, 'Z');
  const Code128Result r = encodeCode128(Code128Kind::Code128, data);
  ASSERT_EQ(r.values.size(), 100003u);
  EXPECT_EQ(r.values[r.values.size() - 2], check(std::vector<int>(r.values.begin(), r.values.end() - 2)));
}

}  // namespace
}  // namespace tabulon::barcode
