/*
 * Checks how form settings survive a trip through an in-memory profile, and the pure helpers
 * beside that store. The store tests write a section either through the setting writer or entry by
 * entry, then compare raw entries or the setting read back, so writer and reader are tested apart.
 * The later tests cover the coordinate text, the column width table, unit conversion and code
 * bytes, and need no profile. No state passes from one test to the next.
 */
#include "document/form_setting.h"

#include <gtest/gtest.h>

#include "document/profile.h"

namespace tabulon::document {
namespace {

// Covers the writer's side of the ranges. Numbers go to the nearest limit, such as FormLines 150
// to 99 and FormWords 1 to 2, while a flag becomes 1 for any non-zero value, so LineConnect -1 is
// stored as 1.
TEST(FormSettingStore, IntegersAreForcedIntoTheirRangesAndFlagsToOneOrZero) {
  auto profile = Profile::openInMemory();
  FormSetting s;
  s.FormLines = 150;
  s.FormWords = 1;
  s.Tabs = 12;
  s.UpMargin = -3;
  s.YPitch = 100;
  s.LeftMargin = 201;
  s.FontKind = 7;
  s.XPitch = 9;  // not forced
  s.FontBaseLine = 5;
  s.LineConnect = -1;
  s.UsePrtMng = 0;
  ASSERT_TRUE(writeFormSetting(*profile, "Config\\A", s));
  struct Case {
    const char* key;
    std::int32_t stored;
  } cases[] = {{"FormLines", 99}, {"FormWords", 2},   {"Tabs", 9},     {"UpMargin", 0},
               {"YPitch", 99},    {"LeftMargin", 200}, {"FontKind", 4}, {"XPitch", 9},
               {"FontBaseLine", 1}, {"LineConnect", 1}, {"UsePrtMng", 0}};
  // Reads the raw entries, because readFormSetting forces values itself and would hide a writer
  // that stored them unforced. The fallback -99 equals none of the expected numbers, so a missing
  // entry fails too.
  for (const Case& c : cases) EXPECT_EQ(profile->readInt("Config\\A", c.key, -99), c.stored) << c.key;
  EXPECT_EQ(readFormSetting(*profile, "Config\\A"), forcedIntoStoreRanges(s));
}

TEST(FormSettingStore, ValuesWrittenStraightIntoTheProfileAreForcedWhenRead) {
  // Another program (or a hand) may put any number in the database; what
  // is read is always within the store range.
  auto profile = Profile::openInMemory();
  // The extremes of the 32-bit range show that forcing does not overflow. The smallest one is
  // spelled as a subtraction because 2147483648 does not fit an int.
  struct Case {
    const char* key;
    std::int32_t written;
    std::int32_t read;
  } cases[] = {{"FormLines", -5, 0},          {"FormWords", 2147483647, 500},  {"Tabs", 2147483647, 9},
               {"YPitch", -2147483647 - 1, 0}, {"LeftMargin", 2147483647, 200}, {"UpMargin", 2147483647, 100},
               {"FontKind", -1, 0},            {"FontBaseLine", 7, 1}};
  for (const Case& c : cases) ASSERT_TRUE(profile->writeInt("Config\\Raw", c.key, c.written));
  FormSetting expected;
  // The key finds the field's description, whose number is a pointer to member applied to
  // expected. Fields without a case keep their defaults, so the comparison also shows that forcing
  // one entry leaves the others alone.
  for (const Case& c : cases) expected.*formSettingField(c.key)->number = c.read;
  EXPECT_EQ(readFormSetting(*profile, "Config\\Raw"), expected);
}

TEST(FormSettingStore, MissingEntriesReadAsDefaults) {
  auto profile = Profile::openInMemory();
  profile->writeInt("Config\\Partial", "FormLines", 30);
  // One slot takes 15 digits: slot 005, x 00010, unit 1 (inch), y 00020, unit 2 (millimetre).
  profile->writeString("Config\\Partial", "RegPos", "005000101000202");
  FormSetting expected;
  expected.FormLines = 30;
  expected.RegPos[5] = {10, CoordinateUnit::Inch, 20, CoordinateUnit::Millimetre};
  EXPECT_EQ(readFormSetting(*profile, "Config\\Partial"), expected);
  EXPECT_EQ(readFormSetting(*profile, "Config\\Nothing"), FormSetting{});
  EXPECT_EQ(FormSetting{}.FontName, "\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9");
}

TEST(FormSettingStore, PrinterDataFollowsItsSize) {
  auto profile = Profile::openInMemory();
  FormSetting s;
  s.PDataSize = 4;
  s.PRINTERDATA = {1, 2, 3, 4};
  ASSERT_TRUE(writeFormSetting(*profile, "Config\\P", s));
  EXPECT_EQ(readFormSetting(*profile, "Config\\P").PRINTERDATA, s.PRINTERDATA);

  // Size 0: the block is neither written nor read; a stale one stays unused.
  s.PDataSize = 0;
  // Differs from the stored block, so the raw read below would show it if size 0 still wrote the
  // block.
  s.PRINTERDATA = {9};
  ASSERT_TRUE(writeFormSetting(*profile, "Config\\P", s));
  EXPECT_EQ(profile->readBinary("Config\\P", "PRINTERDATA"), (std::vector<std::uint8_t>{1, 2, 3, 4}));
  EXPECT_TRUE(readFormSetting(*profile, "Config\\P").PRINTERDATA.empty());

  // PDataSize decides the length and the block is fitted to it: size 6 pads four bytes with two
  // zeros, size 2 keeps the first two. A refused size, or a missing block, reads back as size 0
  // with no data, so size and block stay in agreement.
  struct Case {
    std::int32_t size;
    bool withBlock;
    std::int32_t readSize;
    std::vector<std::uint8_t> readBlock;
  } cases[] = {
      {6, true, 6, {1, 2, 3, 4, 0, 0}},   // shorter block: zero-filled
      {2, true, 2, {1, 2}},               // longer block: cut
      {4, false, 0, {}},                  // no block: no printer data
      {2000000000, true, 0, {}},          // not a device-mode size
      {-5, true, 0, {}},
  };
  for (const Case& c : cases) {
    auto p = Profile::openInMemory();
    p->writeInt("S", "FormLines", 58);
    p->writeInt("S", "PDataSize", c.size);
    if (c.withBlock) p->writeBinary("S", "PRINTERDATA", std::vector<std::uint8_t>{1, 2, 3, 4});
    const FormSetting r = readFormSetting(*p, "S");
    EXPECT_EQ(r.PDataSize, c.readSize) << c.size;
    EXPECT_EQ(r.PRINTERDATA, c.readBlock) << c.size;
  }
}

TEST(FormSettingStore, RegistrationWritesOnlyLinesAndCoordinates) {
  auto profile = Profile::openInMemory();
  RegisteredCoordinates slots{};
  slots[12] = {345, CoordinateUnit::Millimetre, 67, CoordinateUnit::Inch};
  // The line count is forced here as well, 120 to 99. The two entries are enough for the section
  // to count as a setting, and the rest, such as FormWords 80, reads as defaults.
  ASSERT_TRUE(writeRegisteredCoordinates(*profile, "Config\\R.TXT", 120, slots));
  EXPECT_EQ(profile->entryNames("Config\\R.TXT"), (std::vector<std::string>{"FormLines", "RegPos"}));
  const FormSetting r = readFormSetting(*profile, "Config\\R.TXT");
  EXPECT_EQ(r.FormLines, 99);
  EXPECT_EQ(r.RegPos, slots);
  EXPECT_EQ(r.FormWords, 80);
  EXPECT_TRUE(sectionIsSetting(*profile, "Config\\R.TXT"));
}

TEST(FormSettingStore, DeleteRemovesTheSection) {
  auto profile = Profile::openInMemory();
  ASSERT_TRUE(writeFormSetting(*profile, "Config\\D", FormSetting{}));
  // Section names match without regard to case.
  EXPECT_TRUE(sectionIsSetting(*profile, "config\\d"));
  ASSERT_TRUE(deleteFormSetting(*profile, "Config\\D"));
  EXPECT_FALSE(profile->sectionExists("Config\\D"));
}

TEST(RegPos, FormatsNonEmptySlotsInOrderAndReadsWholePieces) {
  RegisteredCoordinates slots{};
  slots[999] = {99999, CoordinateUnit::Millimetre, 0, CoordinateUnit::Char};
  slots[0] = {12, CoordinateUnit::Inch, 345, CoordinateUnit::Char};
  slots[7] = {-1, CoordinateUnit::Inch, 5, CoordinateUnit::Inch};  // empty: x negative
  const std::string text = formatRegPos(slots);
  // Slots come out in slot order, not in the order they were set. Slot 0 gives 000 00012 1 00345
  // 0; slot 7 is left out, so it reads back as a default slot.
  EXPECT_EQ(text, "000000121003450" "999999992000000");
  RegisteredCoordinates back = slots;
  back[7] = {};
  EXPECT_EQ(parseRegPos(text), back);

  // 29 characters: one slot, the tail of 14 is ignored.
  const RegisteredCoordinates one = parseRegPos("003000101000202" "00400010100020");
  EXPECT_EQ(one[3], (RegisteredCoordinate{10, CoordinateUnit::Inch, 20, CoordinateUnit::Millimetre}));
  EXPECT_TRUE(one[4].empty());
  // Non-digits are skipped; a later piece for the same slot wins.
  const RegisteredCoordinates odd = parseRegPos("0x1000101000202" "001000050000070" "001000060000080");
  // The skipped "x" still counts as a place in its 15-character piece; dropping it first would
  // shift the later pieces. Those both name slot 1, giving 5 and 7, then 6 and 8.
  EXPECT_EQ(odd[1], (RegisteredCoordinate{6, CoordinateUnit::Char, 8, CoordinateUnit::Char}));
  // Out-of-format values are clamped when written.
  RegisteredCoordinates big{};
  // x has five digits, so 123456 becomes 99999; a sixth digit would push the following fields out
  // of place.
  big[1] = {123456, CoordinateUnit::Char, 7, CoordinateUnit::Char};
  EXPECT_EQ(formatRegPos(big), "001999990000070");
}

// The results fit five widths per kind: kind 1, width 2 is 1 * 5 + 2 = 7. Width 5 of kind 1 must
// be refused, as it would otherwise land on 10, the first row of kind 2.
TEST(ColumnWidths, IndexAndFallback) {
  EXPECT_EQ(columnWidthIndex(1, 2), 7);
  EXPECT_EQ(kColumnWidths[7].numerator, 2);
  EXPECT_EQ(kColumnWidths[7].denominator, 23);
  EXPECT_EQ(columnWidthIndex(2, 4), 14);
  EXPECT_EQ(columnWidthIndex(3, 0), 0);   // kind 3 is storable but has no row
  EXPECT_EQ(columnWidthIndex(1, 5), 0);
  EXPECT_EQ(columnWidthIndex(-1, 0), 0);
}

// The last argument picks the column width and matters where unit 3 takes part. With width 5 a
// column is 3/40 inch, so 75 hundredths of an inch are ten columns, or 100 tenths.
TEST(ConvertCoordinate, FollowsTheUnitTable) {
  struct Case {
    std::int32_t value;
    int from;
    int to;
    int width;
    std::int32_t expected;
  } cases[] = {
      {123, 2, 2, 0, 123},   // same unit
      {254, 2, 1, 0, 100},   // tenths of a mm -> hundredths of an inch
      {100, 1, 2, 0, 254},
      {60, 4, 1, 0, 100},    // six tenths of a line (1/6 inch) -> 1/100 inch
      {100, 1, 4, 0, 60},
      {10, 3, 1, 0, 10},     // pica: a column is 1/10 inch
      {10, 3, 1, 5, 7},      // half-width 3/40: 7.5 truncated
      {75, 1, 3, 5, 100},
      {100, 3, 4, 0, 60},    // ten columns of 1/10 inch = one inch = six lines
      {-254, 2, 1, 0, -100},
      {10, 2, 1, 0, 3},      // 3.93 truncated
      {5, 9, 1, 0, 5},       // unknown unit: unchanged
  };
  for (const Case& c : cases)
    EXPECT_EQ(convertCoordinate(c.value, c.from, c.to, c.width), c.expected)
        << c.value << " " << c.from << "->" << c.to << " w" << c.width;
  // The pair tells rounding to nearest from truncating, which would give 3 for the first, and from
  // rounding up, which would give 5 for the second.
  EXPECT_EQ(convertCoordinateRounded(10, 2, 1, 0), 4);   // 3.937
  EXPECT_EQ(convertCoordinateRounded(11, 2, 1, 0), 4);   // 4.33
  // A Char coordinate depends on its axis: columns across, lines down.
  EXPECT_EQ(conversionUnitOf(CoordinateUnit::Char, Axis::X), ConversionUnit::TenthColumn);
  EXPECT_EQ(conversionUnitOf(CoordinateUnit::Char, Axis::Y), ConversionUnit::TenthLine);
  EXPECT_EQ(conversionUnitOf(CoordinateUnit::Millimetre, Axis::Y), ConversionUnit::TenthMillimetre);
}

TEST(CodeByte, OneByteOrTwoHexDigits) {
  // A single character stands for its own byte, and characters after the second are ignored. A
  // lower-case letter counts by its distance from '0', so "1b" gives 16 + 50 = 66, not 0x1B.
  struct Case {
    std::string code;
    int byte;
  } cases[] = {{"1B", 0x1B}, {"1C", 0x1C}, {"$", '$'}, {"7F", 0x7F}, {"A0", 0xA0},
               {"DF", 0xDF}, {"1b", (1 * 16 + ('b' - '0')) & 0xFF}, {"1B9", 0x1B}, {"", 0},
               {"\xB1", 0xB1}};
  for (const Case& c : cases) EXPECT_EQ(codeByte(c.code), c.byte) << c.code;
}

}  // namespace
}  // namespace tabulon::document
