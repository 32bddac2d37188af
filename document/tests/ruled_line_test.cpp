/*
 * Checks the completion of ruled lines, which rewrites line-drawing cells so that they join their
 * neighbours above, below and beside them. Most cases are rows of a table: a small page goes in,
 * the whole page is completed in place and one line is compared byte for byte. Separate tests
 * cover tabs, progress reports, malformed bytes and the helpers that convert between byte
 * positions and display columns. Cells take two bytes but one column, so the expected strings
 * depend on that distinction.
 */
#include "document/ruled_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tabulon::document {
namespace {

const std::string H = "\x86\x43";   // horizontal, thin
const std::string HH = "\x86\x44";  // horizontal, thick
const std::string V = "\x86\x45";   // vertical, thin
const std::string VV = "\x86\x46";  // vertical, thick
const std::string CORNER = "\x86\x4F";

// Puts the high byte first, so 0x8680 becomes the bytes 86 80, in the same order as the constants
// above.
std::string cell(unsigned code) { return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)}; }

// ESC followed by "!" (bold) or "X" (underline) is a control sequence.
RuledLineSyntax syntax(int tabs = 8) {
  RuledLineSyntax s;
  s.tabs = tabs;
  s.escByte = 0x1B;
  // Receives the text after the ESC byte and returns how many further bytes belong to the
  // sequence. With nullopt the escape is unknown and its bytes count as ordinary text.
  s.matchControl = [](std::string_view after) -> std::optional<std::size_t> {
    if (!after.empty() && (after[0] == '!' || after[0] == 'X')) return 1;
    return std::nullopt;
  };
  return s;
}

struct Case {
  const char* name;
  std::vector<std::string> page;
  std::size_t line;      // the line to look at afterwards
  std::string expected;  // what that line holds then
  // Lets the test framework print the case name in place of the raw members.
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class CompletionCases : public ::testing::TestWithParam<Case> {};

TEST_P(CompletionCases, WritesTheExpectedCells) {
  const Case& c = GetParam();
  // Completion edits the page in place and the parameter is const, so each case works on a copy.
  std::vector<std::string> page = c.page;
  completeRuledLines(page, syntax(), nullptr);
  EXPECT_EQ(page[c.line], c.expected) << c.name;
}

const std::string ESC = "\x1B";

// In "thin cross" the verticals stand at column 1, right above and below the middle horizontal,
// which already has neighbours on both sides; four arms give 0x8680. Columns are what count, not
// bytes: in "double-width characters" the kana fills columns 0 and 1, so the horizontal after it
// stands under the vertical at column 2 and, with nothing beside it, turns into a vertical.
INSTANTIATE_TEST_SUITE_P(
    NeighbourTable, CompletionCases,
    ::testing::Values(
        Case{"thin cross", {" " + V, H + H + H, " " + V}, 1, H + cell(0x8680) + H},
        Case{"blank between verticals", {V, " " + std::string("   ") + H, V}, 1, V + "   " + H},
        Case{"blank with vertical above only", {V, "   " + H, "x"}, 1, "   " + H},
        Case{"horizontal with up and right arms", {V, H + H, ""}, 1, cell(0x8657) + H},
        Case{"corner keeps its shape", {"", CORNER + H, V}, 1, CORNER + H},
        Case{"corner gains a left arm", {"", H + CORNER + H, " " + V}, 1, H + cell(0x866F) + H},
        Case{"thick vertical between thin ones", {V, VV, V}, 1, V},
        Case{"mixed weights become thick", {" " + V, H + H + HH, " " + VV}, 1, H + cell(0x868A) + HH},
        Case{"no ruled cell", {V, "  abc", V}, 1, "  abc"},
        Case{"single line page", {H + CORNER + H}, 0, H + CORNER + H},
        Case{"records are not neighbours", {" " + V, "\x05\x0A" + V, H + H + H, "\x05\x0B", " " + V}, 2,
             H + cell(0x8680) + H},
        Case{"a record is completed itself", {" " + V, "\x05" + VV, " " + V}, 1, "\x05" + V},
        Case{"control sequences take no columns", {" " + V, ESC + "!" + H + ESC + "X" + H + H, " " + V}, 1,
             ESC + "!" + H + ESC + "X" + cell(0x8680) + H},
        Case{"blank past the end becomes a cell", {" " + V, H, " " + V}, 1, H + cell(0x8667)},
        Case{"cell past the end goes before trailing control", {" " + V, H + ESC + "!", " " + V}, 1,
             H + cell(0x8667) + ESC + "!"},
        Case{"two blanks in a row shift the writes", {V + V, "  " + H, V + V}, 1, V + cell(0x865F) + H},
        Case{"double-width characters take two columns", {"  " + V, "\x82\xA0" + H, "  " + V}, 1,
             "\x82\xA0" + V},
        Case{"unknown escape stays a byte", {"  " + V, ESC + "Q" + H, "  " + V}, 1, ESC + "Q" + V}),
    [](const ::testing::TestParamInfo<Case>& info) {
      // Test names may hold only letters, digits and underscores, so "thin cross" becomes
      // "thin_cross". The cast is needed because isalnum is undefined for negative char values.
      std::string n = info.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(RuledLineCompletion, DecisionsAreTakenOnTheOriginalPage) {
  // The blank of line 1 becomes a thick vertical piece; line 2 must still
  // see the blank that was there, so it gets no up arm and keeps its shape.
  std::vector<std::string> page = {V, "   " + H, VV, V};
  completeRuledLines(page, syntax(), nullptr);
  EXPECT_EQ(page[1], VV + "  " + H);
  EXPECT_EQ(page[2], VV);
}

TEST(RuledLineCompletion, BlankInsideATabLandsOnItsColumn) {
  // The tab covers columns 0-7; the verticals stand at column 3.
  std::vector<std::string> page = {"   " + V, "\t" + H, "   " + V};
  completeRuledLines(page, syntax(8), nullptr);
  // The tab is spelled out as three blanks, the new piece and four blanks, which is again eight
  // columns, so the horizontal stays at column 8.
  EXPECT_EQ(page[1], "   " + V + "    " + H);
}

TEST(RuledLineCompletion, TabsOfZeroCountOneBlank) {
  std::vector<std::string> page = {" " + V, "\t" + H, " " + V};
  completeRuledLines(page, syntax(0), nullptr);
  EXPECT_EQ(page[1], "\t" + V);  // the piece stands at column 1
  page = {V, "\t" + H, V};
  completeRuledLines(page, syntax(0), nullptr);
  // The tab is now the blank at column 0 between two verticals and is itself replaced. The
  // horizontal on its right adds an arm, so the result is 0x865F and not a plain vertical.
  EXPECT_EQ(page[1], cell(0x865F) + H);
}

TEST(RuledLineCompletion, PlainFormAndColumns) {
  const RuledLineSyntax s = syntax(4);
  // The known sequence disappears and the tab fills up to column 4, giving three blanks after "a".
  // The unknown ESC Z stays.
  EXPECT_EQ(plainForm(ESC + "!a\tb" + ESC + "Z", s), "a   b" + ESC + "Z");
  // Byte offsets are a 0, ruled cell 1, kana 3, b 5; the columns are 0, 1, 2 and 4. A column
  // inside a wide character or past the end has no position.
  const std::string plain = "a" + H + "\x82\xA0" + "b";
  EXPECT_EQ(displayColumn(plain, 1), 1);
  EXPECT_EQ(displayColumn(plain, 3), 2);  // the ruled cell took one column
  EXPECT_EQ(displayColumn(plain, 5), 4);  // the kana took two
  EXPECT_EQ(positionOfColumn(plain, 2), 3u);
  EXPECT_EQ(positionOfColumn(plain, 3), std::nullopt);  // second half of the kana
  EXPECT_EQ(positionOfColumn(plain, 4), 5u);
  EXPECT_EQ(positionOfColumn(plain, 9), std::nullopt);
}

struct RecordedProgress : ProgressReporter {
  std::vector<std::string> events;
  void beginProgress(std::string_view text) override { events.push_back("begin " + std::string(text)); }
  void setProgress(int percent) override {
    EXPECT_GE(percent, 0);
    EXPECT_LE(percent, 100);
    // Looks at the last event, so beginProgress has to come before the first setProgress call.
    EXPECT_NE(events.back(), "set " + std::to_string(percent));  // only changes are reported
    events.push_back("set " + std::to_string(percent));
  }
  void endProgress() override { events.push_back("end"); }
};

TEST(RuledLineCompletion, ReportsProgressOnlyForPagesWithText) {
  RecordedProgress progress;
  std::vector<std::string> empty = {"", ""};
  completeRuledLines(empty, syntax(), &progress);
  EXPECT_TRUE(progress.events.empty());

  std::vector<std::string> page = {V, " " + H, V};
  completeRuledLines(page, syntax(), &progress);
  ASSERT_GE(progress.events.size(), 3u);
  EXPECT_EQ(progress.events.front(), "begin " + std::string(kCompletionProgressText));
  EXPECT_EQ(progress.events[1], "set 0");
  EXPECT_EQ(progress.events.back(), "end");
}

TEST(RuledLineCompletion, OddBytesNeverBreakIt) {
  // Covers lead bytes without a trail byte, a run of bare escapes and a record mark with nothing
  // after it. Only the line count is checked, since the point is that completion returns normally.
  std::vector<std::string> page = {"\x86", "\x86\x43\x86", std::string(3, '\x1B'), "\x86\x45\x81", "\x05"};
  completeRuledLines(page, syntax(), nullptr);
  EXPECT_EQ(page.size(), 5u);
}

}  // namespace
}  // namespace tabulon::document
