// The command string: splitting, every option and its result codes.
#include <gtest/gtest.h>

#include <string>

#include "command_line.h"
#include "escapes.h"

namespace revadedi {
namespace {

int parse(const std::string& s, TransferCommand& c) { return parseCommand(s, c); }
int parse(const std::string& s) {
  TransferCommand c;
  return parseCommand(s, c);
}

TEST(CommandLine, SplitsAtBlanksAndQuotes) {
  // Quotes only protect blanks and do not end an argument, so d"e f"g joins into one. An empty
  // pair of quotes still counts as an argument.
  auto args = splitCommand("a  \"b c\"\td\"e f\"g \"\"");
  ASSERT_EQ(args.size(), 4u);
  EXPECT_EQ(args[0], "a");
  EXPECT_EQ(args[1], "b c");
  EXPECT_EQ(args[2], "de fg");
  EXPECT_EQ(args[3], "");
  // A quote that is never closed runs to the end of the string, so +R becomes text here and not an
  // option.
  auto open = splitCommand("\"x y +R");
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0], "x y +R");
}

// The first fault met from the left decides the result: "+Q +5" gives 9, but "+5 +Q" gives 99.
// Field lengths outside 1 to 254 give 4, a 17th field 5, and a second or unusable file name 2.
TEST(CommandLine, ResultCodes) {
  struct Case { std::string command; int result; };
  const Case cases[] = {
      {"", 9},
      {std::string(1017, 'A'), 9},
      {"ITEMS.DAT +F10,20 +B9600 +P2", 0},
      {"C:\\DATA\\(file) +R -V", 0},
      {"+Q", 9}, {"+5", 99}, {"+", 99}, {"-", 99}, {"+R1", 9}, {"-A1", 9},
      {"+B9601", 9}, {"+B", 9}, {"-B256000", 0}, {"+B14400", 0}, {"+B99999999999999", 9},
      {"+D7", 0}, {"+D9", 9}, {"+D", 9},
      {"+F0", 4}, {"+F255", 4}, {"+F1;2,3", 0}, {"+F1,,2", 9}, {"+F1,a", 9}, {"+F", 9},
      {"+F1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16", 0},
      {"+F1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17", 5},
      {"+L", 0}, {"+L0", 0}, {"+L65535", 0}, {"+L65536", 9}, {"+Lx", 9},
      {"+N", 0}, {"-N", 0}, {"+Nx", 9},
      {"+P1", 0}, {"+P99", 0}, {"+P0", 9}, {"+P100", 9}, {"+P", 9}, {"+PE", 0}, {"+pn", 0},
      {"-Po", 0}, {"+PB", 0}, {"-pb", 0}, {"+PX", 9}, {"+PEX", 9},
      {"+S1", 0}, {"+S2", 0}, {"+S3", 9}, {"+SN", 0}, {"-sn", 0}, {"+SNX", 9},
      {"+T", 0}, {"-T", 0}, {"-Tx", 9}, {"+T','", 0}, {"+T\\t", 0}, {"+T" + std::string(32, 'x'), 0},
      {"+T" + std::string(33, 'x'), 9}, {"+T\\q", 9},
      {"+V", 9}, {"+V0", 0}, {"+V2", 0}, {"+V7", 0}, {"+V22", 9}, {"-V", 0}, {"-V1", 9},
      {"+X", 0}, {"-X", 0}, {"+X100", 0}, {"-X-65535", 0}, {"+X65536", 9}, {"+X-", 9}, {"+X1a", 9},
      {"+Y", 0}, {"+Y-5", 0}, {"+Y70000", 9},
      {"+CSOH=", 0}, {"+CETX=\\x03\\x04", 0}, {"+CETX=", 9}, {"+CETB=", 9}, {"+CSTX=abc", 9},
      {"+Cstx=\\2", 0}, {"+CFOO=1", 9}, {"+CSOH", 9}, {"+CSEP=\\", 9},
      {"A.DAT B.DAT", 2}, {"A.DAT B", 2}, {"/tmp/.DAT", 2}, {"ABCDEFGHI.DAT", 2}, {"A*.DAT", 2},
      {"/tmp/dir/", 0}, {"/tmp/dir/ A.DAT", 0},
      {"+Q +5", 9}, {"+5 +Q", 99}, {"A.DAT B.DAT +Q", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(parse(c.command), c.result) << c.command;
}

TEST(CommandLine, OptionsSetTheirValues) {
  TransferCommand c;
  // The two bytes in front of the quoted path are skipped together with the blanks. The letter P
  // serves three settings, told apart by what follows it: +P2 is the port, -PB the block check and
  // +PO the parity.
  ASSERT_EQ(parse("\x01\x82  \"/tmp/a b/ITEMS.DAT\" +F10,20 +B9600 +P2 +R +A +N +X -PB -SN +D7 +S2 +PO "
                  "+L0 +CETX=\\x03\\x04 +CSOH= +CSEP=\\054 +T'|' +V2 -X-10 +Y20",
                  c),
            0);
  EXPECT_EQ(c.path.directory, "/tmp/a b/");
  ASSERT_TRUE(c.name);
  EXPECT_EQ(c.name->full(), "ITEMS.DAT");
  EXPECT_EQ(c.fields.count, 2u);
  EXPECT_EQ(c.fields.lengths[1], 20);
  EXPECT_EQ(c.line.baud, 9600u);
  EXPECT_EQ(c.line.port, 2u);
  EXPECT_TRUE(c.receive && c.append && c.nameCheck);
  // The mode is still Binary after the later -X-10, which sets windowX.
  EXPECT_EQ(c.mode, FileMode::Binary);
  EXPECT_FALSE(c.protocol.blockCheck);
  EXPECT_FALSE(c.protocol.serialNumbers);
  EXPECT_EQ(c.line.dataBits, 7u);
  EXPECT_EQ(c.line.stopBits, 2u);
  EXPECT_EQ(c.line.parity, Parity::Odd);
  EXPECT_EQ(c.protocol.linkWait, 0u);
  EXPECT_EQ(c.protocol.etx, (ByteSequence{0x03, 0x04}));
  EXPECT_TRUE(c.protocol.soh.empty());
  // The octal escape 054 is 5 * 8 + 4 = 44, the comma.
  EXPECT_EQ(c.protocol.sep, (ByteSequence{','}));
  EXPECT_EQ(c.separator, std::vector<uint8_t>{'|'});
  EXPECT_EQ(c.display, DisplayKind::Bar);
  EXPECT_EQ(c.windowX, -10);
  EXPECT_EQ(c.windowY, 20);

  // A command with nothing but a name shows the values that hold when no option is given.
  TransferCommand d;
  ASSERT_EQ(parse("X.DAT", d), 0);
  EXPECT_EQ(d.line.baud, 19200u);
  EXPECT_EQ(d.line.port, 1u);
  EXPECT_EQ(d.display, DisplayKind::Counter);
  EXPECT_TRUE(d.protocol.blockCheck && d.protocol.serialNumbers);
  EXPECT_EQ(d.protocol.linkWait, 30u);
  EXPECT_EQ(d.protocol.etb, (ByteSequence{0x03}));
}

// An octal escape takes up to three digits and a hex escape up to two; what follows is plain text,
// so \1777 gives 0177 and '7'. \400 would be 256, which does not fit a byte. A backslash has no
// escape of its own, so a doubled one is refused.
TEST(Escapes, EveryForm) {
  struct Case { const char* text; std::vector<uint8_t> bytes; bool ok; };
  const Case cases[] = {
      {"\\1", {1}, true}, {"\\17", {017}, true}, {"\\177", {0177}, true}, {"\\1777", {0177, '7'}, true},
      {"\\377", {0xFF}, true}, {"\\400", {}, false}, {"\\x3", {3}, true}, {"\\X1f", {0x1f}, true},
      {"\\x1ff", {0x1f, 'f'}, true}, {"\\x", {}, false}, {"\\xg", {}, false},
      {"\\b\\f\\n\\r\\t", {8, 12, 10, 13, 9}, true}, {"\\B\\F\\N\\R\\T", {8, 12, 10, 13, 9}, true},
      {"\\", {}, false}, {"a\\qb", {}, false}, {"\\\\", {}, false}, {"plain", {'p', 'l', 'a', 'i', 'n'}, true},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out;
    EXPECT_EQ(decodeEscapes(c.text, out), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(out, c.bytes) << c.text;
    }
  }
}

// 1016 characters are still parsed, which is why that string yields the 99 of an unknown option;
// from 1017 on the length alone gives 9.
TEST(CommandLine, HostileInputIsRefusedWithoutHarm) {
  // Long, unterminated and escape-laden strings end in a result code.
  EXPECT_EQ(parse(std::string(1016, '+')), 99);
  EXPECT_EQ(parse(std::string(2000, 'x')), 9);
  // An unterminated quote holds the rest; its leading blanks are skipped.
  EXPECT_EQ(parse("\"" + std::string(1000, ' ') + "+R"), 0);
  // The open quote makes "A.DAT +R" a single name, and its blank and plus sign are not allowed
  // there.
  EXPECT_EQ(parse("\"A.DAT +R"), 2);
  std::string escapes = "+CSEP=";
  // Each round adds ten characters, so the command grows to 3006, far past the accepted length.
  for (int i = 0; i < 300; ++i) escapes += "\\x41\\101\\n";
  EXPECT_EQ(parse(escapes), 9);
  std::string many;
  // Each +F replaces the field list. If the lists added up, the 17th would exceed the 16 fields
  // allowed and give 5.
  for (int i = 0; i < 200; ++i) many += "+F1 ";
  EXPECT_EQ(parse(many), 0);
}

}  // namespace
}  // namespace revadedi
