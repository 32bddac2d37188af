/*
 * Checks alias expansion against a render context built on a fake source and a recording surface.
 * The fixture fixes page numbers, form values and the clock, so expected strings are exact. The
 * tests cover predefined names, user definitions and their precedence, single-pass replacement,
 * two-byte characters and the date and time formats.
 */
#include "render/alias.h"

#include <gtest/gtest.h>

#include "render/tests/fake_source.h"
#include "render/tests/recording_surface.h"

namespace tabulon::render {
namespace {

using testing::FakeSource;
using testing::RecordingSurface;

struct AliasFixture : ::testing::Test {
  FakeSource source;
  RecordingSurface surface;
  // Declared after source and surface because members are built in order and the context's
  // constructor already calls the source.
  RenderContext ctx{surface, source, SurfaceKind::Screen, true};

  AliasFixture() {
    ctx.page = 3;
    ctx.pageCount = 5;
    source.form.FormLines = 66;
    source.form.FormWords = 136;
    source.form.RegPos[5] = {120, document::CoordinateUnit::Inch, 45, document::CoordinateUnit::Millimetre};
    source.form.RegPos[999] = {7, document::CoordinateUnit::Char, 8, document::CoordinateUnit::Char};
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 18;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 9;
    // Lets mktime work out daylight saving itself, so the local hour stays 9.
    t.tm_isdst = -1;
    ctx.now = std::mktime(&t);
  }
};

TEST_F(AliasFixture, PredefinedNames) {
  struct Case {
    const char* line;
    const char* expected;
  };
  // Text that matches no name stays as written. In "%%PAGE%" the first percent sign stays literal
  // and the second opens the name, giving "%3".
  const Case cases[] = {
      {"%PAGE%/%TOTAL%", "3/5"},
      {"%%PAGE%", "%3"},
      {"%page%", "3"},
      {"% Page %", "3"},
      {"%%", "%%"},
      {"%LINES% %WORDS% %TABS% %PITCH% %HMARGIN% %VMARGIN%", "66 136 8 20 0 0"},
      {"%FONT%", "Mincho"},
      {"%FORM%", "LIST.TXT"},
      {"%DATEEX% %TIMEEX%", "2026/12/18 9:05:09"},
      {"[%CSV001%][%CSVX123%][%CSV12%]", "[][][%CSV12%]"},
      {"%5X%,%5Y%", "120i,45m"},
      {"%999X%", "7."},
      {"%7Y%", "-1."},
      {"%1000X%", "%1000X%"},
      {"%X%", "%X%"},
      {"%UNKNOWN% %PAGE%", "%UNKNOWN% 3"},
      {"100% sure", "100% sure"},
      {"no reference", "no reference"},
  };
  for (const Case& c : cases) EXPECT_EQ(expandAliases(c.line, ctx), c.expected) << c.line;
  // A form name takes the place of the LIST.TXT expected above.
  source.form.FormName = "Invoice";
  EXPECT_EQ(expandAliases("%FORM%", ctx), "Invoice");
}

TEST_F(AliasFixture, DefinedAliasesComeFirstAndIgnoreCase) {
  defineAlias(ctx.aliases, "page", "one");
  defineAlias(ctx.aliases, "Who", "me");
  EXPECT_EQ(expandAliases("%PAGE% %who%", ctx), "one me");
  defineAlias(ctx.aliases, "WHO", "you");
  // Redefining "Who" as "WHO" replaces its text and adds no entry.
  EXPECT_EQ(ctx.aliases.size(), 2u);
  EXPECT_EQ(expandAliases("%Who%", ctx), "you");
}

TEST_F(AliasFixture, ReplacementsAreNotExpandedAgain) {
  defineAlias(ctx.aliases, "A", "%A%%A%");
  EXPECT_EQ(expandAliases("%A%", ctx), "%A%%A%");
  std::string line;
  for (int i = 0; i < 2000; ++i) line += "%A%";
  // Each three-byte reference becomes six bytes, so 6000 bytes grow to 12000; rescanning the
  // output would never end, since the text contains its own name.
  EXPECT_EQ(expandAliases(line, ctx).size(), line.size() * 2);
}

TEST_F(AliasFixture, TrailBytesAreNotLetters) {
  // 0x83 0x61 is a katakana whose trail byte is "a": it must not be
  // upper-cased into another character.
  defineAlias(ctx.aliases, "\x83\x61", "kana");
  EXPECT_EQ(expandAliases("%\x83\x61%", ctx), "kana");
  EXPECT_EQ(upperAscii("a\x83\x61z"), "A\x83\x61Z");
}

TEST(AliasFormats, ShortDateAndTime) {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  // Months count from 0, so 0 prints as 01.
  t.tm_mon = 0;
  t.tm_mday = 2;
  t.tm_hour = 13;
  t.tm_min = 5;
  t.tm_sec = 9;
  EXPECT_EQ(shortDate(t), "2026/01/02");
  EXPECT_EQ(shortTime(t), "13:05:09");
}

}  // namespace
}  // namespace tabulon::render
