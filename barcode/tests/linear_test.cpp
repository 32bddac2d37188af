// JAN, JAN8, UPC-E, NW7, ITF and Code 39: check digits, refused data,
// widths and module patterns.
#include <gtest/gtest.h>

#include <string>

#include "barcode/barcode.h"
#include "barcode/linear.h"

namespace tabulon::barcode {
namespace {

// The symbol as one character per image unit along a row: '#' dark, '.' light.
std::string row(const Symbol& s, int y = 0) {
  std::string out(static_cast<size_t>(s.drawnWidth), '.');
  for (const Bar& b : s.bars)
    if (y >= b.y && y < b.y + b.height)
      for (int x = b.x; x < b.x + b.width; ++x) out[static_cast<size_t>(x)] = '#';
  return out;
}

// The same with one character per module of `unit` units.
std::string modules(const Symbol& s, int unit) {
  const std::string r = row(s);
  std::string out;
  for (size_t i = 0; i < r.size(); i += static_cast<size_t>(unit)) out += r[i] == '#' ? '1' : '0';
  return out;
}

struct CheckCase {
  const char* data;
  const char* text;  // the type's text, with its check digit
};

TEST(Jan, CheckDigitAndText) {
  const CheckCase cases[] = {
      {"490123456789", "4901234567894"},
      {"400638133393", "4006381333931"},
      {"978020137962", "9780201379624"},
      {"000000000000", "0000000000000"},
  };
  for (const auto& c : cases) {
    auto s = encodeJan(c.data);
    ASSERT_TRUE(s) << c.data;
    EXPECT_EQ(s->text, c.text);
    EXPECT_EQ(s->drawnWidth, 190);
    EXPECT_EQ(s->width, 190);
  }
}

TEST(Jan8, CheckDigitAndText) {
  const CheckCase cases[] = {{"4901234", "49012347"}, {"9638507", "96385074"}, {"0000000", "00000000"}};
  for (const auto& c : cases) {
    auto s = encodeJan8(c.data);
    ASSERT_TRUE(s) << c.data;
    EXPECT_EQ(s->text, c.text);
    EXPECT_EQ(s->drawnWidth, 134);
  }
}

TEST(Upce, ExpansionCheckDigitAndParity) {
  struct Case {
    const char* data;
    const char* upca;  // the ten digits after the number system
    const char* text;
  };
  const Case cases[] = {
      {"0123450", "1200000345", "01234505"},
      {"0123451", "1210000345", "01234514"},
      {"0123453", "1230000045", "01234531"},
      {"0123454", "1234000005", "01234543"},
      {"0123455", "1234500005", "01234558"},
      {"0654321", "6510000432", "06543217"},
      // The number system is always taken as 0.
      {"1123450", "1200000345", "11234505"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(upceExpand(c.data), c.upca) << c.data;
    auto s = encodeUpce(c.data);
    ASSERT_TRUE(s) << c.data;
    EXPECT_EQ(s->text, c.text);
    EXPECT_EQ(s->drawnWidth, 102);
  }
}

TEST(Itf, CheckDigitPairsAndWidth) {
  auto s = encodeItf("12345");
  ASSERT_TRUE(s);
  EXPECT_EQ(itfCheckDigit("12345"), 7);
  EXPECT_EQ(s->text, "12345");  // the text leaves the check digit out
  EXPECT_EQ(s->width, 16 * 5 + 33);
  EXPECT_EQ(s->drawnWidth, s->width);
  EXPECT_EQ(itfCheckDigit("1"), 7);
  EXPECT_EQ(itfCheckDigit("0000000000001"), 7);
}

TEST(LinearRefusals, WrongLengthsAndNonDigits) {
  const char* jan[] = {"", "49012345678", "4901234567894", "49012345678A", "4901234 6789"};
  for (const char* d : jan) EXPECT_FALSE(encodeJan(d)) << d;
  const char* jan8[] = {"", "490123", "49012347", "490123X"};
  for (const char* d : jan8) EXPECT_FALSE(encodeJan8(d)) << d;
  const char* upce[] = {"", "123456", "01234567", "012345A"};
  for (const char* d : upce) EXPECT_FALSE(encodeUpce(d)) << d;
  const char* itf[] = {"", "12", "123456", "12A45", "1234\x82"};
  for (const char* d : itf) EXPECT_FALSE(encodeItf(d)) << d;
}

TEST(Jan, ModulePattern) {
  // 4901234567894: parity ABAABB for the first digit 4.
  auto s = encodeJan("490123456789");
  ASSERT_TRUE(s);
  EXPECT_EQ(modules(*s, 2),
            std::string("101") + "0001011" /*9 A*/ + "0100111" /*0 B*/ + "0011001" /*1 A*/ +
                "0010011" /*2 A*/ + "0100001" /*3 B*/ + "0011101" /*4 B*/ + "01010" + "1001110" /*5*/ +
                "1010000" /*6*/ + "1000100" /*7*/ + "1001000" /*8*/ + "1110100" /*9*/ + "1011100" /*4*/ +
                "101");
  // Every bar runs the full 50 rows.
  for (const Bar& b : s->bars) {
    EXPECT_EQ(b.y, 0);
    EXPECT_EQ(b.height, 50);
  }
}

TEST(Upce, ModulePattern) {
  // 0123450 has check digit 5: parity 011001 (B A A B B A).
  auto s = encodeUpce("0123450");
  ASSERT_TRUE(s);
  EXPECT_EQ(modules(*s, 2), std::string("101") + "0110011" /*1 B*/ + "0010011" /*2 A*/ + "0111101" /*3 A*/ +
                                "0011101" /*4 B*/ + "0111001" /*5 B*/ + "0001101" /*0 A*/ + "010101");
}

TEST(Nw7, SetWidthsAndSkippedCharacters) {
  auto s = encodeNw7("A12.B");
  EXPECT_EQ(s.width, 23 + 20 + 20 + 23 + 23 + 2 * 5);
  EXPECT_EQ(s.drawnWidth, s.width - 2);  // ends at the last bar
  EXPECT_EQ(s.bars.size(), 5u * 4u);
  // A lower-case letter and other bytes are left out but count in the width.
  auto t = encodeNw7("A1a2\x82.B");
  EXPECT_EQ(t.bars.size(), 5u * 4u);
  EXPECT_EQ(row(t), row(s));
  EXPECT_EQ(t.width, s.width + 2 * 2);
  EXPECT_EQ(t.text, "A1a2\x82.B");
  // "1" is 0000110: bar 2, space 2, bar 2, space 2, bar 5, space 5, bar 2.
  EXPECT_EQ(row(encodeNw7("1")), "##..##..#####.....##");
}

TEST(Code39, FramingWidthAndPattern) {
  auto s = encodeCode39("AB1");
  EXPECT_EQ(s.width, 29 * 3 + 56);
  EXPECT_EQ(s.drawnWidth, s.width);
  EXPECT_EQ(s.text, "AB1");
  EXPECT_EQ(s.bars.size(), 5u * 5u);
  // "*" alone: n w n n w n w n n; bar, space, ...
  auto star = encodeCode39("");
  EXPECT_EQ(star.drawnWidth, 56);
  EXPECT_EQ(row(star).substr(0, 27), "##.....##..#####..#####..##");
  // Characters outside the set are left out.
  EXPECT_EQ(row(encodeCode39("A#b")), row(encodeCode39("A")));
}

TEST(NaturalSize, TableOfTypes) {
  struct Case {
    BarcodeType type;
    const char* data;
    int width;
    int height;
  };
  const Case cases[] = {
      {BarcodeType::JAN, "490123456789", 190, 50}, {BarcodeType::JAN, "12", 190, 50},
      {BarcodeType::NW7, "A12.B", 119, 50},        {BarcodeType::ITF, "12345", 113, 50},
      {BarcodeType::CODE39, "ABC", 143, 50},       {BarcodeType::JAN8, "4901234", 134, 50},
      {BarcodeType::UPCE, "0123450", 102, 50},     {BarcodeType::POST, "", 266, 15},
      {BarcodeType::CODE128, "|STARTB|AB", 11 * 5 + 2, 50},
      {BarcodeType::EAN128, "(10)123", 11 * 7 + 2, 50},
      {BarcodeType::QR, "01234567890123456789", 21, 21}, {BarcodeType::QR, "", 0, 0},
      {static_cast<BarcodeType>(10), "1", 0, 0},   {static_cast<BarcodeType>(-1), "1", 0, 0},
  };
  for (const auto& c : cases) {
    const NaturalSize s = barcodeNaturalSize(c.type, c.data, 0, 1);
    EXPECT_EQ(s.width, c.width) << static_cast<int>(c.type) << " " << c.data;
    EXPECT_EQ(s.height, c.height) << static_cast<int>(c.type) << " " << c.data;
  }
}

TEST(BarcodeTypeName, KeywordsIgnoreCase) {
  EXPECT_EQ(barcodeTypeFromName("jan"), BarcodeType::JAN);
  EXPECT_EQ(barcodeTypeFromName("Code128"), BarcodeType::CODE128);
  EXPECT_EQ(barcodeTypeFromName("ean128"), BarcodeType::EAN128);
  EXPECT_EQ(barcodeTypeFromName("qr"), BarcodeType::QR);
  EXPECT_EQ(barcodeTypeFromName("QR "), std::nullopt);
  EXPECT_EQ(barcodeTypeFromName(""), std::nullopt);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(barcodeTypeFromName(barcodeTypeName(static_cast<BarcodeType>(i))), static_cast<BarcodeType>(i));
}

}  // namespace
}  // namespace tabulon::barcode
