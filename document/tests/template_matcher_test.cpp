#include "document/template_matcher.h"

#include <gtest/gtest.h>

#include "document/code_table.h"
#include "document/command_record.h"

namespace tabulon::document {
namespace {

// Takes only the texts, so one comparison covers all arguments, including the empty ones.
std::vector<std::string> texts(const TemplateMatch& m) {
  std::vector<std::string> out;
  for (const TemplateArgument& a : m.args) out.push_back(a.text);
  return out;
}

TEST(TemplateMatcher, Cases) {
  struct Case {
    const char* line;
    const char* tmpl;
    bool matched;
    std::vector<std::string> args;  // all nine when matched
  };
  // A backslash before a comma keeps the comma in the argument, so "A\,B,2" gives "A,B" and "2";
  // before other characters it stays, as in "sub\file.txt". The digit after % picks the slot, not
  // the position: "X(%2)(%1)" on "X(1)(2)" puts "2" first. A line may end early once the template
  // has reached a placeholder, but not inside its literal start.
  const Case cases[] = {
      {"TEXT=1,2,3,4,5,6", "TEXT=%1,%2,%3,%4,%5,%6", true, {"1", "2", "3", "4", "5", "6", "", "", ""}},
      {"TEXT=A\\,B,2", "TEXT=%1,%2,%3,%4,%5,%6", true, {"A,B", "2", "", "", "", "", "", "", ""}},
      {"TEXT=1,2,3,4,5", "TEXT=%1,%2,%3,%4,%5,%6", true, {"1", "2", "3", "4", "5", "", "", "", ""}},
      {"TEXT=1,,3", "TEXT=%1,%2,%3,%4,%5,%6", true, {"1", "", "3", "", "", "", "", "", ""}},
      {"TEXT=,,3", "TEXT=%1,%2,%3,%4,%5,%6", true, {"", "", "3", "", "", "", "", "", ""}},
      {"text=1", "TEXT=%1,%2", false, {}},                   // case counts
      {"TEXTO=1", "TEXT=%1,%2", false, {}},
      {"INCLUDE=sub\\file.txt", "INCLUDE=%1", true, {"sub\\file.txt", "", "", "", "", "", "", "", ""}},
      {"INCLUDE=a,b", "INCLUDE=%1", true, {"a,b", "", "", "", "", "", "", "", ""}},
      // A backslash that is the second byte of a double-byte character
      // (0x95 0x5C) stays with it; the comma after it ends the argument.
      {"TEXT=\x95\x5C,X", "TEXT=%1,%2", true, {"\x95\x5C", "X", "", "", "", "", "", "", ""}},
      {"BOX", "BOX=%1", true, {"", "", "", "", "", "", "", "", ""}},  // template left over
      {"X(1)(2)", "X(%2)(%1)", true, {"2", "1", "", "", "", "", "", "", ""}},
      {"PAGEBREAK now", "PAGEBREAK", true, {"", "", "", "", "", "", "", "", ""}},
      {"PAGEBRE", "PAGEBREAK", false, {}},
      {"anything", "", false, {}},
  };
  for (const Case& c : cases) {
    const TemplateMatch m = matchTemplate(c.line, c.tmpl);
    EXPECT_EQ(m.matched, c.matched) << c.tmpl << " / " << c.line;
    if (c.matched) {
      EXPECT_EQ(texts(m), c.args) << c.tmpl << " / " << c.line;
    }
  }
}

TEST(TemplateMatcher, ValueAndSuffix) {
  // The value is the leading number and the suffix is the last character if it is not a digit. So
  // "120i" gives 120 and 'i', " 7" skips its blank, and "abc" gives 0 and 'c'.
  const TemplateMatch m = matchTemplate("LINE=120i,-35m, 7,abc,", builtinExtensionTable()[kCommandLine]);
  ASSERT_TRUE(m.matched);
  EXPECT_EQ(m.args[0].value, 120);
  EXPECT_EQ(m.args[0].suffix, 'i');
  EXPECT_EQ(m.args[1].value, -35);
  EXPECT_EQ(m.args[1].suffix, 'm');
  EXPECT_EQ(m.args[2].value, 7);
  EXPECT_EQ(m.args[3].value, 0);
  EXPECT_EQ(m.args[3].suffix, 'c');
  // The comma at the end opens a fifth argument that is empty, so it has no last character to
  // serve as a suffix.
  EXPECT_FALSE(m.args[4].hasSuffix());
  EXPECT_EQ(m.args[4].suffix, 0);
  // Numbers beyond the range of int stop at its limits instead of wrapping round.
  EXPECT_EQ(leadingNumber("99999999999"), 2147483647);
  EXPECT_EQ(leadingNumber("-99999999999"), -2147483647 - 1);
  EXPECT_EQ(leadingNumber("+12x"), 12);
  EXPECT_EQ(leadingNumber("-"), 0);
}

TEST(TemplateMatcher, LongArgumentIsCutAtCharacterBoundary) {
  // 254 single bytes and then a double-byte character: it does not fit.
  std::string first(254, 'a');
  first += "\x82\xA0";
  first += "tail";
  const TemplateMatch m = matchTemplate("TEXT=" + first + ",next", "TEXT=%1,%2");
  ASSERT_TRUE(m.matched);
  EXPECT_EQ(m.args[0].text, std::string(254, 'a'));
  // The suffix comes from the text after cutting, not from the 'l' that ended the full argument.
  EXPECT_EQ(m.args[0].suffix, 'a');
  EXPECT_EQ(m.args[1].text, "next");  // the rest of the long argument is skipped

  const TemplateMatch exact = matchTemplate("INCLUDE=" + std::string(300, 'z'), "INCLUDE=%1");
  EXPECT_EQ(exact.args[0].text.size(), kArgumentTextLimit);
  // 253 bytes and one pair make exactly 255, so the first pair stays whole and the second is
  // dropped.
  EXPECT_EQ(cutAtCharacter(std::string(253, 'a') + "\x82\xA0\x82\xA0", 255).size(), 255u);
}

TEST(TemplateMatcher, SingleByteRunsAroundEscapesAndTheLimit) {
  struct Case {
    const char* name;
    std::string argument;  // as the line gives it
    std::string text;      // as the record holds it
    size_t given;
  };
  const Case cases[] = {
      {"escaped comma inside a run", "ab\\,cd", "ab,cd", 5},
      {"backslash before another byte stays", "a\\bc", "a\\bc", 4},
      {"run cut at the limit after an escape", std::string(250, 'a') + "\\," + std::string(10, 'b'),
       std::string(250, 'a') + "," + std::string(4, 'b'), 261},
      {"run filling the limit exactly", std::string(255, 'c'), std::string(255, 'c'), 255},
      {"run after a double-byte character", "\x82\xA0xyz", "\x82\xA0xyz", 5},
  };
  for (const Case& c : cases) {
    const TemplateMatch m = matchTemplate("TEXT=" + c.argument + ",next", "TEXT=%1,%2");
    ASSERT_TRUE(m.matched) << c.name;
    EXPECT_EQ(m.args[0].text, c.text) << c.name;
    EXPECT_EQ(m.args[0].givenSize, c.given) << c.name;
    EXPECT_EQ(m.args[1].text, "next") << c.name;
  }
}

// The paginator writes records straight from the spans of the line, so
// the escapes and the limit are undone and applied while writing.
TEST(TemplateMatcher, RecordsWrittenFromSpans) {
  const std::string a254(254, 'a');
  const std::string a255(255, 'a');
  struct Case {
    std::string line;
    std::string first, second;  // the record's arguments 1 and 2
  };
  const Case cases[] = {
      {"TEXT=" + a254 + "\\,b,x", a254 + ",", "x"},        // the escaped comma is the 255th byte
      {"TEXT=" + a255 + "\\,b,x", a255, "x"},              // ... the 256th: cut before it
      {"TEXT=" + a254 + "\x82\xA0,x", a254, "x"},           // a double-byte character across the limit
      {"TEXT=" + a255 + "b,x", a255, "x"},                  // one byte over
      {"TEXT=\x82,x,y", "\x82,x", "y"},                     // a lead byte takes the comma after it
      {"TEXT=x,y\x82", "x", "y\x82"},                       // a lead byte cut off by the end of the line
      {"TEXT=x,\\", "x", "\\"},                           // a backslash at the end of the line
      {"TEXT=,\\,,", "", ","},                             // an empty argument, then an escaped comma
  };
  for (const Case& c : cases) {
    ArgumentSpans spans;
    ASSERT_TRUE(matchTemplateSpans(c.line, "TEXT=%1,%2,%3", spans)) << c.line;
    std::string record;
    makeCommandRecord(kCommandText, spans, record);
    const CommandRecordView view = parseCommandRecord(record);
    EXPECT_EQ(view.command, kCommandText);
    EXPECT_EQ(view.args[0], c.first) << c.line;
    EXPECT_EQ(view.args[1], c.second) << c.line;
  }
}

}  // namespace
}  // namespace tabulon::document
