// Number codes, block check, packet layout and the 8.3 name rules.
#include <gtest/gtest.h>

#include <string>

#include "file_name.h"
#include "number_codes.h"
#include "packets.h"

namespace revadedi {
namespace {

std::string str(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// The hundreds choose the base of the first character, '0', '@' or 'P', and the tens digit is
// added to it; the second character is the units digit. So 128 gives '@' + 2 = 'B' and '8', and
// 234 gives 'P' + 3 = 'S' and '4'.
TEST(LengthCode, EncodesEveryRange) {
  struct Case { unsigned value; const char* code; };
  for (const Case& c : {Case{0, "00"}, Case{9, "09"}, Case{99, "99"}, Case{100, "@0"},
                        Case{128, "B8"}, Case{199, "I9"}, Case{200, "P0"}, Case{234, "S4"}, Case{254, "U4"},
                        Case{259, "U9"}}) {
    char out[2];
    ASSERT_TRUE(encodeLength(c.value, out)) << c.value;
    EXPECT_EQ(std::string(out, 2), c.code) << c.value;
  }
  char out[2];
  // 260 would need 'P' + 6 = 'V' as its first character, which decoding refuses too.
  EXPECT_FALSE(encodeLength(260, out));
}

// Decoding stops at 254, lower than encoding: U9 is refused here although 259 encodes to it. J0
// and O9 fall between the ranges, since '@' + 10 or more stands for no tens digit.
TEST(LengthCode, DecodesAndRejects) {
  struct Case { const char* code; int value; };  // -1: rejected
  for (const Case& c : {Case{"00", 0}, Case{"B8", 128}, Case{"S4", 234}, Case{"U4", 254}, Case{"U5", -1},
                        Case{"U9", -1}, Case{"J0", -1}, Case{"O9", -1}, Case{"V0", -1},
                        Case{"1A", -1}, Case{" 1", -1}, Case{"?0", -1}}) {
    auto v = decodeLength(reinterpret_cast<const uint8_t*>(c.code));
    if (c.value < 0) {
      EXPECT_FALSE(v) << c.code;
    } else {
      ASSERT_TRUE(v) << c.code;
      EXPECT_EQ(static_cast<int>(*v), c.value) << c.code;
    }
  }
}

TEST(FiveDigits, RoundTripAndLimits) {
  char out[5];
  ASSERT_TRUE(encodeFiveDigits(42, out));
  EXPECT_EQ(std::string(out, 5), "00042");
  EXPECT_FALSE(encodeFiveDigits(32768, out));
  for (auto [text, ok] : {std::pair{"32767", true}, {"32768", false}, {"0004a", false}, {"-0001", false}}) {
    EXPECT_EQ(decodeFiveDigits(reinterpret_cast<const uint8_t*>(text)).has_value(), ok) << text;
  }
}

TEST(Packets, HeaderOfFieldFile) {
  ProtocolSettings p;
  FieldTable f;
  f.push(10);
  f.push(128);
  auto packet = buildHeaderPacket(p, {"ITEMS.DAT", 3, FileKind::Field, f});
  ASSERT_TRUE(packet);
  // The name is padded with blanks to 12 characters; then follow the record count 00003, the field
  // count 02 and one length code per field, 10 and B8 (128).
  std::string body = "ITEMS.DAT   00003021" "0B8\x03";
  std::vector<uint8_t> expect{0x01};
  expect.insert(expect.end(), body.begin(), body.end());
  expect.push_back(blockCheck(std::span<const uint8_t>(expect).subspan(1)));
  EXPECT_EQ(*packet, expect);
  // The receiver's check over everything after SOH comes out 0.
  EXPECT_EQ(blockCheck(std::span<const uint8_t>(*packet).subspan(1)), 0);
}

// ETX and ETB differ here so that the choice between them shows: a count of 0 ends in ETX, a count
// of 1 in ETB. With SOH empty and the block check off, nothing stands before the name or after the
// terminator.
TEST(Packets, HeaderTerminatorAndOptions) {
  ProtocolSettings p;
  p.etx = {0x03, 0x04};
  p.etb = {0x17};
  p.soh = {};
  p.blockCheck = false;
  auto empty = buildHeaderPacket(p, {"A.PD3", 0, FileKind::Pd3, {}});
  ASSERT_TRUE(empty);
  EXPECT_EQ(str(*empty), std::string("A.PD3       00000\x03\x04"));
  auto some = buildHeaderPacket(p, {"A.PD3", 1, FileKind::Pd3, {}});
  EXPECT_EQ(str(*some), std::string("A.PD3       00001\x17"));
  EXPECT_FALSE(buildHeaderPacket(p, {"A.PD3", 32768, FileKind::Pd3, {}}));
}

TEST(Packets, DataWithSeparatorAndSerial) {
  ProtocolSettings p;
  p.sep = {','};
  FieldTable f;
  f.push(2);
  f.push(3);
  // The literal is split because a hex escape takes in every hex digit that follows, and d and e
  // are hex digits. The record is 2 + 3 = 5 bytes long, with a 0x03 that is plain data at the
  // start of the second field.
  const std::string rec = "ab\x03" "de";
  std::vector<uint8_t> r(rec.begin(), rec.end());
  auto mid = buildDataPacket(p, FileKind::Field, f, 7, false, r);
  ASSERT_TRUE(mid);
  std::string expect = std::string("\x02") + "00007ab,\x03" "de\x03";
  // The check leaves out STX but takes in the serial number, the separator and the terminator.
  expect.push_back(static_cast<char>(blockCheck(std::span<const uint8_t>(
      reinterpret_cast<const uint8_t*>(expect.data()) + 1, expect.size() - 1))));
  EXPECT_EQ(str(*mid), expect);
  p.serialNumbers = false;
  p.blockCheck = false;
  // The two-byte ETX shows that the last packet ends in p.etx. Its serial number 8 does not
  // appear, because serial numbers are off.
  p.etx = {0x03, 0x03};
  auto last = buildDataPacket(p, FileKind::Field, f, 8, true, r);
  EXPECT_EQ(str(*last), std::string("\x02" "ab,\x03" "de\x03\x03"));
  // Four bytes do not fill the five that the fields add up to, so no packet is built.
  EXPECT_FALSE(buildDataPacket(p, FileKind::Field, f, 1, true, std::vector<uint8_t>(4, 'x')));
}

// Letters are raised to upper case, and the limits are 8 characters for the base and 3 for the
// extension. Neither part may begin with '-'. Trailing blanks are dropped, but a blank inside a
// part refuses the name.
TEST(NameRules, Parts) {
  struct Case { const char* base; const char* ext; const char* full; };  // full null: refused
  for (const Case& c : {Case{"items", "dat", "ITEMS.DAT"}, Case{"A-1", "", "A-1"},
                        Case{"(file)", "", "(FILE)"}, Case{"!#$%&'()", "@^_", "!#$%&'().@^_"},
                        Case{"{}~`", "x", "{}~`.X"}, Case{"ABCDEFGH", "ABC", "ABCDEFGH.ABC"},
                        Case{"ABCDEFGHI", "", nullptr}, Case{"A", "ABCD", nullptr},
                        Case{"-A", "", nullptr}, Case{"A", "-B", nullptr}, Case{"", "DAT", nullptr},
                        Case{"A B", "", nullptr}, Case{"AB  ", "", "AB"}, Case{"A\"", "", nullptr},
                        Case{"A*", "", nullptr}, Case{"A+", "", nullptr}, Case{"A,", "", nullptr},
                        Case{"A:", "", nullptr}, Case{"A?", "", nullptr}, Case{"A[", "", nullptr},
                        Case{"A\\", "", nullptr}, Case{"A\x7f", "", nullptr}, Case{"A\x82", "", nullptr},
                        Case{"A\t", "", nullptr}}) {
    auto n = checkName(c.base, c.ext);
    if (!c.full) {
      EXPECT_FALSE(n) << c.base << "." << c.ext;
    } else {
      ASSERT_TRUE(n) << c.base;
      EXPECT_EQ(n->full(), c.full);
    }
  }
}

// Each field fills the 12 characters a header reserves for the name, since the pointer passed on
// carries no length. Blanks may only pad the end: one before the dot, or text after the padding,
// refuses the name.
TEST(NameRules, HeaderField) {
  struct Case { const char* field; const char* full; };
  for (const Case& c : {Case{"ITEMS.DAT   ", "ITEMS.DAT"}, Case{"ABCDEFGH.ABC", "ABCDEFGH.ABC"},
                        Case{"NAME        ", "NAME"}, Case{"NAME.       ", "NAME"},
                        Case{"NAME .DAT   ", nullptr}, Case{" NAME.DAT   ", nullptr},
                        Case{"ITEMS.DAT  X", nullptr}, Case{"ABCDEFGHI.AB", nullptr},
                        Case{"A.B.C       ", nullptr}, Case{"            ", nullptr}}) {
    auto n = parseHeaderName(reinterpret_cast<const uint8_t*>(c.field));
    if (!c.full) {
      EXPECT_FALSE(n) << c.field;
    } else {
      ASSERT_TRUE(n) << c.field;
      EXPECT_EQ(n->full(), c.full);
    }
  }
}

TEST(Paths, SplitLikeDos) {
  PathParts p = splitPath("C:\\DATA\\sub/(file)");
  EXPECT_EQ(p.drive, "C:");
  EXPECT_EQ(p.directory, "\\DATA\\sub/");
  EXPECT_EQ(p.base, "(file)");
  EXPECT_FALSE(p.hasDot);
  // The local form drops the drive and turns backslashes into slashes.
  EXPECT_EQ(localDirectory(p), "/DATA/sub/");
  p = splitPath("/tmp/x.y/ITEMS.DAT");
  // Only a dot after the last separator starts an extension, so the one in x.y stays in the
  // directory.
  EXPECT_EQ(p.directory, "/tmp/x.y/");
  EXPECT_EQ(p.base, "ITEMS");
  EXPECT_EQ(p.extension, "DAT");
  EXPECT_EQ(localDirectory(splitPath("ITEMS.DAT")), "./");
  EXPECT_EQ(kindOfExtension("pd3"), FileKind::Pd3);
  EXPECT_EQ(kindOfExtension("EX3"), FileKind::Ex3);
  EXPECT_EQ(kindOfExtension("Fn3"), FileKind::Fn3);
  EXPECT_EQ(kindOfExtension("PD4"), FileKind::Field);
}

}  // namespace
}  // namespace revadedi
