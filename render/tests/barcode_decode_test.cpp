// Symbols drawn through drawBarcode and read back by zbar.
#include <gtest/gtest.h>

#include <string>

#include "render/barcode_drawing.h"
#include "barcode/qr_tables.h"
#include "render/tests/raster_surface.h"
#include "render/tests/zbar_reader.h"

namespace tabulon::render {
namespace {

using namespace tabulon::barcode;

using test::RasterSurface;

// Draws the symbol `scale` pixels per image unit with a white margin and
// returns what zbar reads.
std::vector<test::Decoded> drawAndRead(BarcodeType type, std::string_view data, int scale = 2,
                                       int level = 1, bool vector = false) {
  const NaturalSize n = barcodeNaturalSize(type, data, 0, level);
  EXPECT_GT(n.width, 0);
  const int margin = 40;
  // A linear symbol reads the same at any height, so 60 units will do; QR keeps its natural height
  // so that its modules stay square.
  const int height = type == BarcodeType::QR ? n.height : 60;
  // The margin is in pixels, not units: a JAN symbol 190 units wide at scale 2 needs 190 * 2 + 80
  // = 460 by 60 * 2 + 80 = 200 pixels.
  RasterSurface page(n.width * scale + 2 * margin, height * scale + 2 * margin, scale, margin, margin);
  page.setVector(vector);
  // The height is negative because y grows upward and the symbol hangs down from the origin.
  // ASSERT macros cannot be used in a function that returns a value, so a failed draw is only
  // recorded here.
  EXPECT_TRUE(drawBarcode(page, 0, 0, n.width, -height, type, data, 0, level));
  return test::decodeAll(page, type == BarcodeType::QR ? zbar::ZBAR_QRCODE : zbar::ZBAR_NONE);
}

struct LinearCase {
  BarcodeType type;
  const char* data;
  zbar::zbar_symbol_type_t expectedType;
  const char* expected;
};

TEST(DecodeLinear, ZbarReadsEveryLinearType) {
  // Where the encoder adds a check digit, the expected text is one longer than the data. For ITF
  // 12345 the weights 3, 1, 3, 1, 3 give 3 + 2 + 9 + 4 + 15 = 33, so the digit is 7. The UPCE rows
  // have 0, 1 and 4 before that digit, which expand to the full number in different ways.
  const LinearCase cases[] = {
      {BarcodeType::JAN, "490123456789", zbar::ZBAR_EAN13, "4901234567894"},
      {BarcodeType::JAN, "400638133393", zbar::ZBAR_EAN13, "4006381333931"},
      {BarcodeType::JAN8, "4901234", zbar::ZBAR_EAN8, "49012347"},
      {BarcodeType::JAN8, "9638507", zbar::ZBAR_EAN8, "96385074"},
      {BarcodeType::UPCE, "0123450", zbar::ZBAR_UPCE, "01234505"},
      {BarcodeType::UPCE, "0654321", zbar::ZBAR_UPCE, "06543217"},
      {BarcodeType::UPCE, "0123454", zbar::ZBAR_UPCE, "01234543"},
      {BarcodeType::NW7, "A1234567890-$:/.+B", zbar::ZBAR_CODABAR, "A1234567890-$:/.+B"},
      {BarcodeType::NW7, "C12.3D", zbar::ZBAR_CODABAR, "C12.3D"},
      {BarcodeType::ITF, "12345", zbar::ZBAR_I25, "123457"},
      {BarcodeType::ITF, "4901234567890", zbar::ZBAR_I25, "49012345678904"},
      {BarcodeType::CODE39, "CODE39-. $/+%", zbar::ZBAR_CODE39, "CODE39-. $/+%"},
      {BarcodeType::CODE39, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", zbar::ZBAR_CODE39,
       "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
      {BarcodeType::CODE128, "|STARTB|Hello, World! ~{}", zbar::ZBAR_CODE128, "Hello, World! ~{}"},
      {BarcodeType::CODE128, "|STARTC|123456|CODEB|ab", zbar::ZBAR_CODE128, "123456ab"},
      {BarcodeType::CODE128, "|STARTA|AB|SHIFT|cD", zbar::ZBAR_CODE128, "ABcD"},
      {BarcodeType::CODE128, "|STARTA|X|HT|Y", zbar::ZBAR_CODE128, "X\tY"},
  };
  for (const auto& c : cases) {
    const auto got = drawAndRead(c.type, c.data);
    // Stops the test before got[0] is read from an empty result; a second symbol found on the page
    // fails here too.
    ASSERT_EQ(got.size(), 1u) << c.data;
    EXPECT_EQ(got[0].type, c.expectedType) << c.data;
    if (*c.expected) {
      EXPECT_EQ(got[0].data, c.expected) << c.data;
    }
  }
}

TEST(DecodeLinear, Gs1128CarriesItsFnc1) {
  struct Case {
    BarcodeType type;
    const char* data;
    const char* expected;  // zbar leaves out the leading FNC1, a later one is GS
    bool gs1;
  };
  // The third row holds 21 digits, ten pairs and a lone 8, so it reads back ending in 08. The last
  // two rows differ only in the FNC1 after the start code, which alone decides the gs1 flag.
  const Case cases[] = {
      {BarcodeType::EAN128, "(01)04912345123459(10)123456", "010491234512345910123456", true},
      {BarcodeType::EAN128, "(01)04912345123459|FNC1|(10)12|CODEB|AB-1", "0104912345123459\x1d" "1012AB-1", true},
      // An odd trailing digit in set C is read as the pair 0 and that digit.
      {BarcodeType::EAN128, "(00)0123456789012345678", "0001234567890123456708", true},
      {BarcodeType::CODE128, "|STARTC||FNC1|0104912345123459", "0104912345123459", true},
      {BarcodeType::CODE128, "|STARTC|0104912345123459", "0104912345123459", false},
  };
  for (const auto& c : cases) {
    const auto got = drawAndRead(c.type, c.data);
    ASSERT_EQ(got.size(), 1u) << c.data;
    EXPECT_EQ(got[0].data, c.expected) << c.data;
    EXPECT_EQ(got[0].gs1, c.gs1) << c.data;
  }
}

TEST(DecodeLinear, VectorTargetsReadTheSame) {
  const auto got = drawAndRead(BarcodeType::JAN, "490123456789", 3, 0, true);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].data, "4901234567894");
}

}  // namespace
}  // namespace tabulon::render

namespace tabulon::render {
namespace {

std::string repeat(std::string_view unit, size_t count) {
  std::string s;
  for (size_t i = 0; i < count; ++i) s += unit;
  return s;
}

// "漢字" and "日本語" in CP932 and UTF-8 (zbar answers in UTF-8).
const std::string kKanjiSjis = "\x8a\xbf\x8e\x9a\x93\xfa\x96\x7b\x8c\xea";
// The same five characters in the same order, 10 bytes in CP932 and 15 here, so the two constants
// must be changed together.
const std::string kKanjiUtf8 = "\xe6\xbc\xa2\xe5\xad\x97\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e";

TEST(DecodeQr, EveryLevelAndMode) {
  struct Case {
    std::string data;
    std::string expected;
  };
  // The rows suit numeric, alphanumeric, byte and Kanji mode in turn, and the last mixes them in
  // one symbol.
  const Case cases[] = {
      {"01234567890123456789", "01234567890123456789"},
      {"HELLO WORLD $%*+-./:", "HELLO WORLD $%*+-./:"},
      {"hello, world", "hello, world"},
      {kKanjiSjis, kKanjiUtf8},
      {"INVOICE-2024/0001 total 12345678 yen " + kKanjiSjis, "INVOICE-2024/0001 total 12345678 yen " + kKanjiUtf8},
  };
  for (int level = 0; level < 4; ++level) {
    for (const auto& c : cases) {
      const auto got = drawAndRead(BarcodeType::QR, c.data, 4, level);
      ASSERT_EQ(got.size(), 1u) << "level " << level << " " << c.expected;
      EXPECT_EQ(got[0].type, zbar::ZBAR_QRCODE);
      EXPECT_EQ(got[0].data, c.expected) << "level " << level;
    }
  }
}

TEST(DecodeQr, LargeVersions) {
  struct Case {
    std::string data;
    int level;
  };
  const Case cases[] = {
      {repeat("0123456789", 300), 0},                // numeric, version 22-L or so
      {repeat("QR CODE 12345 ", 80), 1},              // alphanumeric and numeric
      {repeat("mixed Data 0123456789 ", 60), 2},      // byte, numeric and alphanumeric
      {repeat(kKanjiSjis, 60), 3},                   // Kanji
      {repeat("abcdefghij", 295), 0},                 // 2950 bytes: version 40-L
  };
  for (const auto& c : cases) {
    const NaturalSize n = barcodeNaturalSize(BarcodeType::QR, c.data, 0, c.level);
    // Data too long for a QR symbol has no drawable size, so stop here rather than read a page
    // that is only margin.
    ASSERT_GT(n.width, 0);
    const auto got = drawAndRead(BarcodeType::QR, c.data, 3, c.level);
    ASSERT_EQ(got.size(), 1u) << "size " << n.width;
    EXPECT_EQ(got[0].data.size() > 0, true);
    // Only the Kanji row contains this byte. Its answer comes back in UTF-8 and is compared with
    // the converted text, whose count of 60 must match the one in the table.
    if (c.data.find('\x8a') == std::string::npos) {
      EXPECT_EQ(got[0].data, c.data) << "size " << n.width;
    } else {
      EXPECT_EQ(got[0].data, repeat(kKanjiUtf8, 60));
    }
  }
}

TEST(DecodeQr, ForcedMasksAllRead) {
  for (int mask = 0; mask < 8; ++mask) {
    const std::string data = "MASK TEST 0123456789 abc";
    const NaturalSize n = barcodeNaturalSize(BarcodeType::QR, data, 0, 2, 0, true, mask);
    // At 4 pixels a module this leaves 5 white modules on each side, above the 4 that QR asks for.
    const int margin = 20;
    RasterSurface page(n.width * 4 + 2 * margin, n.height * 4 + 2 * margin, 4, margin, margin);
    // Takes the same level, version and mask as the size query above, so the rectangle fits the
    // symbol at exactly one unit a module.
    drawBarcode(page, 0, 0, n.width, -n.height, BarcodeType::QR, data, 0, 2, 0, true, mask);
    const auto got = test::decodeAll(page, zbar::ZBAR_QRCODE);
    ASSERT_EQ(got.size(), 1u) << "mask " << mask;
    EXPECT_EQ(got[0].data, data);
  }
}

}  // namespace
}  // namespace tabulon::render

namespace tabulon::render {
namespace {

// Every version at every level, filled with 8-bit data to its capacity, so
// every row of the block tables, every alignment layout and every version
// information block is read back.
TEST(DecodeQr, EveryVersionAndLevelFull) {
  for (int version = 1; version <= 40; ++version) {
    for (int level = 0; level < 4; ++level) {
      const int countBits = version <= 9 ? 8 : 16;
      // What remains after the 4-bit mode indicator and the character count, which grows from 8 to
      // 16 bits at version 10, rounded down to whole bytes. Version 1-L has 19 codewords: (152 - 4
      // - 8) / 8 = 17 bytes.
      const int bytes = (detail::qrDataCodewords(version, level) * 8 - 4 - countBits) / 8;
      std::string data;
      // Lower-case letters fit neither numeric nor alphanumeric mode. Steps of 7 run through all
      // 26 letters before repeating, and the version shifts the start: version 1 begins b, i, p.
      for (int i = 0; i < bytes; ++i) data += static_cast<char>('a' + (i * 7 + version) % 26);
      const NaturalSize n = barcodeNaturalSize(BarcodeType::QR, data, 0, level, version, false);
      // Shows that the requested version was really used: 21 modules for version 1, 177 for
      // version 40.
      ASSERT_EQ(n.width, 17 + 4 * version) << "version " << version << " level " << level;
      const int margin = 16;
      RasterSurface page(n.width * 2 + 2 * margin, n.height * 2 + 2 * margin, 2, margin, margin);
      ASSERT_TRUE(drawBarcode(page, 0, 0, n.width, -n.height, BarcodeType::QR, data, 0, level, version, false));
      const auto got = test::decodeAll(page, zbar::ZBAR_QRCODE);
      ASSERT_EQ(got.size(), 1u) << "version " << version << " level " << level;
      EXPECT_EQ(got[0].data, data) << "version " << version << " level " << level;
    }
  }
}

}  // namespace
}  // namespace tabulon::render
