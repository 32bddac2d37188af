/*
 * Checks how a paper is found from a configuration file's text, a paper name, a size or a
 * CUPS-style media name, and that PAPERSIZE comes before the other sources. Sizes are hundredths
 * of a millimetre throughout, so 8.5 inches are 8.5 * 2540 = 21590.
 */
#include "platform/system_paper.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace tabulon::platform {
namespace {

TEST(SystemPaper, NamesFilesAndSizes) {
  // Comments, blank lines and surrounding spaces are skipped, and the first name found wins over
  // later ones.
  EXPECT_EQ(paperNameInFile("# written by the installer\n\n  a4  \n letter\n"), "a4");
  EXPECT_EQ(paperNameInFile("Letter # US\n"), "Letter");
  EXPECT_EQ(paperNameInFile("# only a comment\n"), "");

  EXPECT_EQ(paperOfName("A4"), (SystemPaper{"iso_a4_210x297mm", 21000, 29700}));
  EXPECT_EQ(paperOfName("letter"), (SystemPaper{"na_letter_8.5x11in", 21590, 27940}));
  EXPECT_FALSE(paperOfName("napkin"));

  struct Case {
    std::int32_t width, length;
    const char* media;
  };
  // Sizes match with some tolerance: 21600 x 27900 is 10 and 40 units off Letter's 21590 x 27940
  // and still gets its name. A size near no known paper gets a custom name built from its
  // millimetres.
  const Case cases[] = {
      {21000, 29700, "iso_a4_210x297mm"},
      {21600, 27900, "na_letter_8.5x11in"},  // the locale's whole millimetres
      {25700, 36400, "jis_b4_257x364mm"},
      {10000, 15000, "custom_100x150mm_100x150mm"},
  };
  for (const Case& c : cases) EXPECT_EQ(paperOfSize(c.width, c.length).media, c.media) << c.width;
}

TEST(SystemPaper, MediaNames) {
  struct Case {
    const char* name;
    std::int32_t width, length;  // 0: no size
  };
  const Case cases[] = {
      {"iso_a4_210x297mm", 21000, 29700}, {"A4", 21000, 29700},          {"Letter.Borderless", 21590, 27940},
      {"na_foolscap_8.5x13in", 21590, 33020}, {"om_card_54x86mm", 5400, 8600}, {"Custom", 0, 0},
      {"x_0x0mm", 0, 0},                      {"x_12xmm", 0, 0},               {"", 0, 0},
  };
  for (const Case& c : cases) {
    const auto paper = paperOfMediaName(c.name);
    // Stops the test on a mismatch, and a width of 0 in the table means that no paper may be
    // returned.
    ASSERT_EQ(paper.has_value(), c.width > 0) << c.name;
    if (paper) {
      EXPECT_EQ(paper->width, c.width) << c.name;
      EXPECT_EQ(paper->length, c.length) << c.name;
    }
  }
}

TEST(SystemPaper, PapersizeVariableWins) {
  ::setenv("PAPERSIZE", "legal", 1);
  EXPECT_EQ(systemPaper().media, "na_legal_8.5x14in");
  ::setenv("PAPERSIZE", "unknown", 1);
  ::setenv("PAPERCONF", "/nonexistent", 1);
  EXPECT_FALSE(systemPaper().media.empty());  // the file or the locale, never nothing
  ::unsetenv("PAPERSIZE");
  ::unsetenv("PAPERCONF");
}

}  // namespace
}  // namespace tabulon::platform
