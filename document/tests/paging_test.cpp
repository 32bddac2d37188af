// The line loop: form feeds, wrapping, header and footer files, includes,
// extension records, CSV and ICV data, page ends by count and height.
#include <gtest/gtest.h>

#include <map>

#include "document/code_table.h"
#include "document/command_record.h"
#include "document/csv_fields.h"
#include "document/paginator.h"

namespace tabulon::document {
namespace {

// Text lines as they are; records as "#<command>|arg|arg" without the
// trailing empty arguments.
std::string describe(std::string_view line) {
  if (!isCommandRecord(line)) return std::string(line);
  const CommandRecordView r = parseCommandRecord(line);
  std::string out = "#" + std::to_string(r.command);
  size_t last = 0;
  for (size_t i = 0; i < r.args.size(); ++i)
    if (!r.args[i].empty()) last = i + 1;
  for (size_t i = 0; i < last; ++i) out += "|" + std::string(r.args[i]);
  return out;
}

using Pages = std::vector<std::vector<std::string>>;

struct Paging {
  PagingSettings settings;
  std::map<std::string, std::string> files;  // inserted files by name
  std::vector<std::string> templates = builtinExtensionTable();
  ControlTable control{builtinControlTable()};
  std::vector<std::string>* notices = nullptr;
  ProgressReporter* progress = nullptr;

  Paging() { settings.pageHeight = 1000; }

  Pages run(std::string_view data) {
    PagingInput input;
    input.settings = settings;
    input.control = &control;
    input.templates = &templates;
    input.notices = notices;
    input.progress = progress;
    input.dataName = "DATA.TXT";
    input.openFile = [this](std::string_view name) -> std::unique_ptr<LineReader> {
      auto it = files.find(std::string(name));
      if (it == files.end()) return nullptr;
      return LineReader::fromMemory(it->second);
    };
    auto reader = LineReader::fromMemory(data);
    Pages pages;
    for (const Page& page : paginate(*reader, input)) {
      pages.emplace_back();
      for (std::string_view line : page) pages.back().push_back(describe(line));
    }
    return pages;
  }
};

TEST(Paging, FormFeedsAndLineCount) {
  struct Case {
    const char* name;
    int formLines;
    std::string data;
    Pages pages;
  };
  const Case cases[] = {
      {"empty file", 3, "", {}},
      {"form feed first", 3, "\f", {{}}},
      {"form feed after full page adds no page", 3, "A\nB\nC\n\f\nD\n", {{"A", "B", "C"}, {"D"}}},
      {"form feed ends short page", 3, "A\nB\n\f\nC\n", {{"A", "B"}, {"C"}}},
      {"text after form feed starts next page", 3, "A\n\fB\n", {{"A"}, {"B"}}},
      {"two form feeds leave an empty page", 3, "A\n\f\f\nB", {{"A"}, {}, {"B"}}},
      {"line count ends pages", 2, "1\n2\n3\n4\n5", {{"1", "2"}, {"3", "4"}, {"5"}}},
      {"trailing form feed adds no page", 3, "A\n\f", {{"A"}}},
      {"empty lines count", 2, "\n\n\n", {{"", ""}, {""}}},
  };
  for (const Case& c : cases) {
    Paging p;
    p.settings.formLines = c.formLines;
    EXPECT_EQ(p.run(c.data), c.pages) << c.name;
  }
}

// A form feed right after a page that ended by its line count only
// confirms that page end, whatever header and footer files are inserted
// around it; on a page that is not full it ends the page.
TEST(Paging, FormFeedAfterFullPageWithHeaderAndFooter) {
  enum Form { None, Header, Footer, Both };
  struct Case {
    const char* name;
    Form form;
    std::string data;
    Pages pages;
  };
  // Three lines a page; the header's line counts, the footer's does not.
  const Case cases[] = {
      {"full page, form feed, more data", None, "A\nB\nC\n\f\nD\n", {{"A", "B", "C"}, {"D"}}},
      {"full page, form feed, more data", Header, "A\nB\n\f\nC\nD\n\f\nE\n",
       {{"H", "A", "B"}, {"H", "C", "D"}, {"H", "E"}}},
      {"full page, form feed, more data", Footer, "A\nB\nC\n\f\nD\n", {{"A", "B", "C", "F"}, {"D", "F"}}},
      {"full page, form feed, more data", Both, "A\nB\n\f\nC\nD\n\f\nE\n",
       {{"H", "A", "B", "F"}, {"H", "C", "D", "F"}, {"H", "E", "F"}}},
      {"full page, form feed at the end", None, "A\nB\nC\n\f\n", {{"A", "B", "C"}}},
      {"full page, form feed at the end", Header, "A\nB\n\f\n", {{"H", "A", "B"}}},
      {"full page, form feed at the end", Footer, "A\nB\nC\n\f", {{"A", "B", "C", "F"}}},
      {"full page, form feed at the end", Both, "A\nB\n\f\n", {{"H", "A", "B", "F"}}},
      {"full page, form feed and text", None, "A\nB\nC\n\fD\n", {{"A", "B", "C"}, {"D"}}},
      {"full page, form feed and text", Both, "A\nB\n\fC\n", {{"H", "A", "B", "F"}, {"H", "C", "F"}}},
      {"full page, two form feeds", None, "A\nB\nC\n\f\f\nD", {{"A", "B", "C"}, {"D"}}},
      {"full page, two form feeds", Both, "A\nB\n\f\f\nC", {{"H", "A", "B", "F"}, {"H", "C", "F"}}},
      {"page filled in an include", Both, "A\n$INCLUDE=I\n\f\nC\n",
       {{"H", "A", "#18|I", "B", "F"}, {"H", "C", "F"}}},
      {"page filled in an include, end", Both, "A\n$INCLUDE=I\n\f\n", {{"H", "A", "#18|I", "B", "F"}}},
      {"page not full", None, "A\nB\n\f\nC", {{"A", "B"}, {"C"}}},
      {"page not full", Both, "A\n\f\nB", {{"H", "A", "F"}, {"H", "B", "F"}}},
      {"page not full, form feed at the end", Both, "A\n\f\n", {{"H", "A", "F"}}},
      {"two form feeds leave an empty page", None, "A\n\f\f\nB", {{"A"}, {}, {"B"}}},
      {"two form feeds leave an empty page", Both, "A\n\f\f\nB", {{"H", "A", "F"}, {"H", "F"}, {"H", "B", "F"}}},
      {"form feed first", None, "\f\nA", {{}, {"A"}}},
      {"form feed first", Both, "\f\nA", {{"H", "F"}, {"H", "A", "F"}}},
  };
  for (const Case& c : cases) {
    Paging p;
    p.settings.formLines = 3;
    p.files["I"] = "B\n";
    if (c.form == Header || c.form == Both) {
      p.settings.headerFile = "HEAD";
      p.files["HEAD"] = "H\n";
    }
    if (c.form == Footer || c.form == Both) {
      p.settings.footerFile = "FOOT";
      p.files["FOOT"] = "F\n";
    }
    EXPECT_EQ(p.run(c.data), c.pages) << c.name << " (form " << c.form << ")";
  }
}

// A footer whose lines bring the count to the page length does not make
// the page one that ended by its count: the form feed after it still ends
// the next page.
TEST(Paging, FooterLinesLeaveTheFormFeedAlone) {
  Paging p;
  p.settings.formLines = 3;
  p.settings.footerFile = "FOOT";
  p.files["FOOT"] = "F1\nF2\n";
  EXPECT_EQ(p.run("A\n\f\n\f\nB"), (Pages{{"A", "F1", "F2"}, {"F1", "F2"}, {"B", "F1", "F2"}}));
}

TEST(Paging, LineBreaksAndNul) {
  Paging p;
  p.settings.formLines = 10;
  EXPECT_EQ(p.run("a\r\nb\rc\nd"), (Pages{{"a", "b", "c", "d"}}));
  EXPECT_EQ(p.run("a\n\rb\n"), (Pages{{"a", "", "b"}}));
  EXPECT_EQ(p.run(std::string("ab\0cd\nef", 8)), (Pages{{"ab", "ef"}}));
}

TEST(Paging, Wrapping) {
  struct Case {
    const char* name;
    std::string data;
    std::vector<std::string> lines;
  };
  const std::string nine = "123456789";
  const std::string kAa = "\x82\xA0";    // two columns
  const std::string kCell = "\x86\x43";  // a ruled cell: one column
  const Case cases[] = {
      {"25 bytes in 10 columns", std::string(25, 'x'),
       {std::string(10, 'x'), std::string(10, 'x'), std::string(5, 'x')}},
      {"double-width across the last column moves", nine + "\x82\xA0" + "z", {nine, "\x82\xA0z"}},
      {"double-width as the last thing stays", nine + "\x82\xA0", {nine + "\x82\xA0"}},
      {"control sequences take no columns", "\x1b!" + std::string(10, 'b'), {"\x1b!" + std::string(10, 'b')}},
      {"ruled cells take one column", "\x86\x43\x86\x43\x86\x43\x86\x43\x86\x43" "12345",
       {"\x86\x43\x86\x43\x86\x43\x86\x43\x86\x43" "12345"}},
      {"tab to the next stop", "ab\tcdefghij", {"ab\tcd", "efghij"}},
      {"unmatched ESC alone is skipped", "\x1b" "0123456789", {"\x1b" "0123456789"}},
      {"exactly the width stays", std::string(10, 'x'), {std::string(10, 'x')}},
      {"double-width ending at the width stays", "12345678\x82\xA0", {"12345678\x82\xA0"}},
      // The tab crosses the last column: the break goes two bytes back.
      {"a tab in a line shorter than the width still breaks", "abcdefgh\tz", {"abcdefg", "h\tz"}},
      {"a tab reaching the last column stays", "a\tb", {"a\tb"}},
      {"two tabs cross the width", "a\t\tb", {"a", "\t\t", "b"}},
      // Runs of double-width characters are taken two bytes at a time.
      {"a run of five fills the width", kAa + kAa + kAa + kAa + kAa + "z", {kAa + kAa + kAa + kAa + kAa, "z"}},
      {"a run across the last column moves its last character", "x" + kAa + kAa + kAa + kAa + kAa + "z",
       {"x" + kAa + kAa + kAa + kAa, kAa + "z"}},
      {"a run across the last column at the end stays", "x" + kAa + kAa + kAa + kAa + kAa,
       {"x" + kAa + kAa + kAa + kAa + kAa}},
      {"ruled cells inside a run", kAa + kCell + kAa + kCell + kAa + kCell + kAa + "z",
       {kAa + kCell + kAa + kCell + kAa + kCell, kAa + "z"}},
      {"a tab after a run crossing the width: the break goes back into the run", kAa + kAa + kAa + kAa + "\tz",
       {kAa + kAa + kAa, kAa + "\tz"}},
      {"a lead byte cut off after a run", kAa + kAa + "\x82", {kAa + kAa + "\x82"}},
      {"a lead byte cut off at the width", "12345678" + kAa + "\x82", {"12345678" + kAa, "\x82"}},
  };
  for (const Case& c : cases) {
    Paging p;
    p.settings.formLines = 20;
    p.settings.formWords = 10;
    p.settings.tabs = 8;
    const Pages pages = p.run(c.data);
    ASSERT_EQ(pages.size(), 1u) << c.name;
    EXPECT_EQ(pages[0], c.lines) << c.name;
  }
}

TEST(Paging, NarrowWidthStillMovesOn) {
  Paging p;
  p.settings.formLines = 50;
  p.settings.formWords = 1;
  const Pages pages = p.run("\x82\xA0\x82\xA0\ta");
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0], (std::vector<std::string>{"\x82\xA0", "\x82\xA0", "\t", "a"}));
  p.settings.formWords = 0;
  EXPECT_EQ(p.run("abc"), (Pages{{"abc"}}));
}

TEST(Paging, ExtensionLines) {
  Paging p;
  p.settings.formLines = 2;
  // The record and the comment are not counted; the unknown word is.
  const Pages pages = p.run("$TEXT=10,20,A\\,B\n$$ a comment\n$HELLO\nline\nnext");
  EXPECT_EQ(pages, (Pages{{"#0|10|20|A,B", "$HELLO", "line"}, {"next"}}));

  const auto reader = LineReader::fromMemory("$TEXT=1,2,3,4,5,6");
  PagingInput input;
  input.control = &p.control;
  input.templates = &p.templates;
  const std::vector<Page> raw = paginate(*reader, input);
  ASSERT_EQ(raw.size(), 1u);
  const std::string_view record = raw[0][0];
  EXPECT_EQ(record, std::string("\x05\x0A\x05" "1\x05" "2\x05" "3\x05" "4\x05" "5\x05" "6\x05\x05\x05", 17));
}

TEST(Paging, ArgumentsCutToTheLimitAreToldWithTheirLine) {
  struct Case {
    const char* name;
    std::string data;
    std::vector<std::string> notices;
  };
  const std::string longText(5000, 'Q');
  const std::string fits(255, 'Q');
  const std::string kanji = std::string(254, 'Q') + "\x82\xA0";  // a character across the limit
  const Case cases[] = {
      {"fits", "$BARCODE-QR=" + fits + ",0,0,10,10,M\n", {}},
      {"data line", "x\n$BARCODE-QR=" + longText + ",0,0,10,10,M\n",
       {"DATA.TXT line 2: argument 1 of BARCODE-QR has 5000 bytes, more than the 255 a command holds: only its first "
        "255 are used"}},
      {"double-byte character at the limit", "$TEXT=1,2," + kanji + "\n",
       {"DATA.TXT line 1: argument 3 of TEXT has 256 bytes, more than the 255 a command holds: only its first 254 "
        "are used"}},
      {"included file", "a\n$INCLUDE=INC.TXT\n",
       {"INC.TXT line 3: argument 3 of TEXT has 5000 bytes, more than the 255 a command holds: only its first 255 "
        "are used"}},
  };
  for (const Case& c : cases) {
    Paging p;
    p.files["INC.TXT"] = "1\n2\n$TEXT=0,0," + longText + "\n";
    std::vector<std::string> notices;
    p.notices = &notices;
    p.run(c.data);
    EXPECT_EQ(notices, c.notices) << c.name;
  }
}

TEST(Paging, ExtensionByteAndTemplatesFromSettings) {
  Paging p;
  p.settings.extByte = '#';
  p.templates[kCommandText] = "T(%1)";
  EXPECT_EQ(p.run("#T(x)\n$TEXT=1"), (Pages{{"#0|x", "$TEXT=1"}}));
}

TEST(Paging, HeaderAndFooter) {
  Paging p;
  p.settings.formLines = 3;
  p.settings.headerFile = "HEAD.TXT";
  p.settings.footerFile = "FOOT.TXT";
  p.files["HEAD.TXT"] = "$TEXT=h\nH\n";
  p.files["FOOT.TXT"] = "F\n";
  // Header text counts against the lines; the last page gets its footer
  // and nothing follows it.
  EXPECT_EQ(p.run("1\n2\n3\n4\n"), (Pages{{"#0|h", "H", "1", "2", "F"}, {"#0|h", "H", "3", "4", "F"}}));
  EXPECT_EQ(p.run("1\n2\n3\n"), (Pages{{"#0|h", "H", "1", "2", "F"}, {"#0|h", "H", "3", "F"}}));
  EXPECT_EQ(p.run(""), Pages{});
  // A long line whose first part fills the page continues on the next.
  p.settings.formWords = 4;
  EXPECT_EQ(p.run("abcdefghijkl"), (Pages{{"#0|h", "H", "abcd", "efgh", "F"}, {"#0|h", "H", "ijkl", "F"}}));
}

TEST(Paging, MissingHeaderAndFooterAreSkipped) {
  Paging p;
  p.settings.formLines = 2;
  p.settings.headerFile = "NONE.TXT";
  p.settings.footerFile = "ALSO.TXT";
  EXPECT_EQ(p.run("1\n2\n3"), (Pages{{"1", "2"}, {"3"}}));
}

TEST(Paging, HeaderLongerThanPageIsReadOnce) {
  Paging p;
  p.settings.formLines = 3;
  p.settings.headerFile = "H";
  p.files["H"] = "h1\nh2\nh3\nh4\n";
  EXPECT_EQ(p.run("d1\nd2\nd3\nd4"),
            (Pages{{"h1", "h2", "h3"}, {"h4", "d1", "d2"}, {"h1", "h2", "h3"}, {"h4", "d3", "d4"}}));

  std::string big;
  for (int i = 0; i < 10000; ++i) big += "header line " + std::to_string(i) + "\n";
  p.files["H"] = big;
  p.settings.formLines = 58;
  const Pages pages = p.run("data\n");
  ASSERT_FALSE(pages.empty());
  size_t lines = 0;
  for (const auto& page : pages) lines += page.size();
  EXPECT_EQ(lines, 10001u);
  EXPECT_EQ(pages.back().back(), "data");
}

TEST(Paging, HeaderThatFillsItsPageLeavesRoomForTheData) {
  Paging p;
  p.settings.formLines = 2;
  p.settings.headerFile = "H";
  p.settings.footerFile = "F";
  p.files["H"] = "h1\nh2\n";
  p.files["F"] = "$TEXT=f\n";
  EXPECT_EQ(p.run("d1\nd2\nd3\n"),
            (Pages{{"h1", "h2", "#0|f"}, {"d1", "d2", "#0|f"}, {"h1", "h2", "#0|f"}, {"d3", "#0|f"}}));
}

TEST(Paging, IncludeDepthLimit) {
  // The data includes I1, I1 includes I2, ... each file holds its name.
  auto chain = [](int depth) {
    Paging p;
    p.settings.formLines = 99;
    for (int i = 1; i <= depth; ++i) {
      std::string body = "in" + std::to_string(i) + "\n";
      if (i < depth) body += "$INCLUDE=I" + std::to_string(i + 1) + "\n";
      body += "out" + std::to_string(i) + "\n";
      p.files["I" + std::to_string(i)] = body;
    }
    return p.run("start\n$INCLUDE=I1\nend\n");
  };
  // Nine inserted files: all read.
  Pages nine = chain(9);
  ASSERT_EQ(nine.size(), 1u);
  EXPECT_EQ(nine[0][1], "#18|I1");
  EXPECT_NE(std::find(nine[0].begin(), nine[0].end(), "in9"), nine[0].end());
  EXPECT_EQ(nine[0].back(), "end");
  // The tenth would be the eleventh open file: ignored (its record stays).
  Pages ten = chain(10);
  EXPECT_NE(std::find(ten[0].begin(), ten[0].end(), "#18|I10"), ten[0].end());
  EXPECT_EQ(std::find(ten[0].begin(), ten[0].end(), "in10"), ten[0].end());
  EXPECT_NE(std::find(ten[0].begin(), ten[0].end(), "out9"), ten[0].end());
}

TEST(Paging, SelfIncludesStayBounded) {
  Paging p;
  p.settings.formLines = 50;
  std::string body;
  for (int i = 0; i < 10; ++i) body += "$INCLUDE=SELF\n" + std::string(2000, 'x') + "\n";
  p.files["SELF"] = body;
  const Pages pages = p.run("$INCLUDE=SELF\n");
  EXPECT_FALSE(pages.empty());  // ends at all: the budget stops new includes
}

TEST(Paging, IncludeInsideFormFeedLineRemainder) {
  Paging p;
  p.settings.formLines = 9;
  p.files["INC"] = "i\n";
  EXPECT_EQ(p.run("a\n\f$INCLUDE=INC\nb"), (Pages{{"a"}, {"#18|INC", "i", "b"}}));
}

TEST(Paging, CsvData) {
  Paging p;
  p.settings.dataKind = DataKind::Csv;
  EXPECT_EQ(p.run("a,b\n\"x,y\",z\n"),
            (Pages{{"#21|CSV000|a", "#21|CSV001|b"}, {"#21|CSV000|x,y", "#21|CSV001|z"}}));
  // Header lines are split and end their page; footer lines are not.
  p.settings.headerFile = "H";
  p.settings.footerFile = "F";
  p.files["H"] = "h1,h2\n";
  p.files["F"] = "$TEXT=%CSV000%\n";
  const Pages pages = p.run("a,b\n");
  ASSERT_GE(pages.size(), 2u);
  EXPECT_EQ(pages[0], (std::vector<std::string>{"#21|CSV000|h1", "#21|CSV001|h2", "#0|%CSV000%"}));
  EXPECT_EQ(pages.back(), (std::vector<std::string>{"#21|CSV000|a", "#21|CSV001|b", "#0|%CSV000%"}));
}

TEST(Paging, IcvDataStaysOnOnePage) {
  Paging p;
  p.settings.dataKind = DataKind::Icv;
  p.settings.formLines = 58;
  EXPECT_EQ(p.run("a,b\n\"x,y\",z\n"),
            (Pages{{"#21|CSV000|a", "#21|CSV001|b", "#21|CSV002|x,y", "#21|CSV003|z"}}));
  p.settings.formLines = 1;
  EXPECT_EQ(p.run("a\nb\n"), (Pages{{"#21|CSV000|a"}, {"#21|CSV000|b"}}));
}

TEST(Paging, PageHeightDecidesWithoutLineCount) {
  Paging p;
  p.settings.formLines = 0;
  p.settings.yPitch = 20;  // 1/6 inch a line
  // (depth + 20) * 100 / 120 > 100 once depth passes 100: 6 lines a page.
  p.settings.pageHeight = 100;
  Pages pages = p.run("1\n2\n3\n4\n5\n6\n7\n8");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].size(), 6u);
  // Double height doubles the space a line takes.
  pages = p.run("\x1b" "e21" "1\n2\n3\n4");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].size(), 3u);
  // A line pitch of 10 fits more lines; the next page starts at YPitch.
  pages = p.run("\x1bT10 1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].size(), 11u);
  // No printer: every line ends its page.
  p.settings.pageHeight = 0;
  EXPECT_EQ(p.run("1\n2"), (Pages{{"1"}, {"2"}}));
}

// Progress is told for the file on top: its consumed bytes (each line's
// length + 2) against its length, once per line, only when it changes.
TEST(Paging, ProgressFollowsTheTopFile) {
  struct Recording : ProgressReporter {
    std::vector<int> percents;
    void beginProgress(std::string_view) override {}
    void setProgress(int percent) override { percents.push_back(percent); }
    void endProgress() override {}
  };
  struct Case {
    const char* name;
    int formLines;
    std::string headerFile;
    std::vector<int> percents;
  };
  const Case cases[] = {
      {"data alone", 58, "", {0, 11, 22, 33, 44, 55, 66, 77, 88, 100}},
      {"a header before the data", 58, "HEAD", {0, 100, 0, 11, 22, 33, 44, 55, 66, 77, 88, 100}},
      {"a header on every page", 5, "HEAD", {0, 100, 0, 11, 22, 33, 0, 100, 44, 55, 66, 77, 0, 100, 88, 100}},
  };
  std::string data;
  for (int i = 0; i < 10; ++i) data += "abcdefgh\n";  // 90 bytes, 10 counted a line
  for (const Case& c : cases) {
    Recording recording;
    Paging p;
    p.settings.formLines = c.formLines;
    p.settings.headerFile = c.headerFile;
    p.files["HEAD"] = "H\n";
    p.progress = &recording;
    p.run(data);
    EXPECT_EQ(recording.percents, c.percents) << c.name;
  }
}

TEST(Paging, EnlargementAcrossLines) {
  // The same sequences met again on later lines act as they did the first
  // time; a sequence cut short by the end of its line acts not at all.
  struct Case {
    const char* name;
    std::string data;
    size_t firstPageLines;
  };
  const Case cases[] = {
      {"plain lines", "1\n2\n3\n4\n5\n6\n7\n8", 6},
      {"double height, then normal", "\x1b" "e21a\n\x1b" "e11b\nc\nd\ne\nf\ng\nh", 4},
      {"double height again after normal", "\x1b" "e21a\n\x1b" "e11b\n\x1b" "e21c\nd\ne\nf\ng", 3},
      {"cut short at the end of the line", "\x1b" "e21a\n\x1b" "e11b\nc\x1b" "e2\nd\ne\nf\ng\nh", 4},
      {"enlargement with arguments", "\x1b" "e13a\nb\nc\nd\ne\nf\ng\nh", 6},
      {"enlargement 3 high", "\x1b" "e31a\nb\nc\nd", 2},
  };
  for (const Case& c : cases) {
    Paging p;
    p.settings.formLines = 0;
    p.settings.yPitch = 20;
    p.settings.pageHeight = 100;
    const Pages pages = p.run(c.data);
    ASSERT_GE(pages.size(), 2u) << c.name;
    EXPECT_EQ(pages[0].size(), c.firstPageLines) << c.name;
  }
}

TEST(Paging, WrappedLineCountsTheSequencesOfItsRest) {
  // Control sequences are read from the whole line before it wraps, so
  // the double height at its end already enlarges its first part.
  Paging p;
  p.settings.formLines = 0;
  p.settings.formWords = 4;
  p.settings.pageHeight = 100;
  EXPECT_EQ(p.run("abcdefgh\x1b" "e21ijkl\nz\n"),
            (Pages{{"abcd", "efgh", "\x1b" "e21ijkl"}, {"z"}}));
}

TEST(Page, LinesCopiesAndEmptyPages) {
  Page page;
  EXPECT_TRUE(page.empty());
  page.append("one");
  page.append("");
  page.append("three");
  Page copy = page;
  copy.replaceLine(0, "ONE!");
  copy.completionMark = 1;
  EXPECT_EQ(page.copyLines(), (std::vector<std::string>{"one", "", "three"}));
  EXPECT_EQ(copy.copyLines(), (std::vector<std::string>{"ONE!", "", "three"}));
  EXPECT_EQ(copy.byteCount(), 9u);
  EXPECT_FALSE(page == copy);
  page = copy;
  EXPECT_TRUE(page == copy);
  EXPECT_EQ(page.completionMark, 1);
  // A page whose lines are taken away is equal to one that never had any.
  page.assign({});
  EXPECT_TRUE(page.empty());
  EXPECT_TRUE(page == Page{});
  EXPECT_FALSE(Page{} == copy);
  copy.assignPacked("", {});
  EXPECT_EQ(copy.size(), 0u);
  EXPECT_EQ(copy.begin(), copy.end());
}

TEST(CsvFields, Splitting) {
  struct Case {
    std::string line;
    std::vector<std::string_view> fields;
  };
  const Case cases[] = {
      {"", {""}},
      {"a,", {"a", ""}},
      {"a,b,c", {"a", "b", "c"}},
      {"\"x,y\",z", {"x,y", "z"}},
      {"\"a\"\"b\",c", {"a\"\"b", "c"}},
      {"\"open,x", {"\"open,x"}},  // no closing quote before a comma
      {"\"", {"\""}},
      {"\"\",", {"", ""}},
      {"\",x", {"\"", "x"}},
      {"a\"b,c", {"a\"b", "c"}},
  };
  for (const Case& c : cases) EXPECT_EQ(splitCsvFields(c.line), c.fields) << c.line;
}

TEST(Paging, LongLineWithoutBreaks) {
  Paging p;
  p.settings.formLines = 58;
  p.settings.formWords = 80;
  const std::string data(8 << 20, 'x');
  const Pages pages = p.run(data);
  size_t lines = 0;
  for (const auto& page : pages) lines += page.size();
  EXPECT_EQ(lines, (data.size() + 79) / 80);
  EXPECT_EQ(pages.size(), (lines + 57) / 58);
}

}  // namespace
}  // namespace tabulon::document
