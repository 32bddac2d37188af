/*
 * These tests cover text handling alone and need no scheduler. An option string becomes a
 * name-to-value map through parseJobOptions, and filterJobOf turns that map into the form, base
 * and paper of a job. The other cases pass literal input straight to dataFileName,
 * ppdDefaultPageSize and looksLikePrintData. The tests share no state, so they run in any order.
 */
#include "filter/job_options.h"

#include <gtest/gtest.h>

#include "filter/print_data_check.h"

namespace tabulon::filter {
namespace {

TEST(JobOptions, NamesValuesAndQuotes) {
  const auto options = parseJobOptions(
      "  tabulon-form=URIAGE tabulon-base='Shop 2' landscape job-name=\"a \\\"b\\\"\" media=A4,Tray1 x=y\\ z ");
  EXPECT_EQ(options.at("tabulon-form"), "URIAGE");
  EXPECT_EQ(options.at("tabulon-base"), "Shop 2");
  // A name without an equals sign is kept with an empty value, so it still differs from an absent
  // one.
  EXPECT_EQ(options.at("landscape"), "");
  EXPECT_EQ(options.at("job-name"), "a \"b\"");
  EXPECT_EQ(options.at("x"), "y z");
  EXPECT_TRUE(parseJobOptions("").empty());

  const FilterJob job = filterJobOf(options);
  EXPECT_EQ(job.form, "URIAGE");
  EXPECT_EQ(job.base, "Shop 2");
  // An ASSERT, because the next line dereferences paper. The media list "A4,Tray1" yields the
  // size, while "Tray1" alone leaves paper unset.
  ASSERT_TRUE(job.paper);
  EXPECT_EQ(job.paper->media, "iso_a4_210x297mm");
  EXPECT_FALSE(filterJobOf(parseJobOptions("media=Tray1")).paper);
  EXPECT_EQ(filterJobOf(parseJobOptions("PageSize=Letter")).paper->media, "na_letter_8.5x11in");
}

TEST(JobOptions, DataFileNameFromTheTitle) {
  struct Case {
    std::string title;
    const char* name;
  };
  // Both slash kinds end a directory part. An overlong name falls back to DATA but keeps its short
  // extension.
  const Case cases[] = {
      {"URIAGE.TXT", "URIAGE.TXT"},
      {"C:\\data\\MEIBO.CSV", "MEIBO.CSV"},
      {"../../etc/passwd", "passwd"},
      {"", "DATA.TXT"},
      {"..", "DATA.TXT"},
      {"dir/", "DATA.TXT"},
      {std::string(300, 'x') + ".csv", "DATA.csv"},
      {std::string(300, 'x'), "DATA.TXT"},
  };
  for (const Case& c : cases) EXPECT_EQ(dataFileName(c.title), c.name) << c.title;
}

TEST(JobOptions, PpdDefaultPageSize) {
  EXPECT_EQ(ppdDefaultPageSize("*PPD-Adobe: \"4.3\"\n*OpenUI *PageSize: PickOne\n*DefaultPageSize: A4\n"), "A4");
  EXPECT_EQ(ppdDefaultPageSize("*DefaultPageSize:\tLetter.Fullbleed\r\n"), "Letter.Fullbleed");
  // In a PPD "*%" starts a comment, so the keyword behind it must not count.
  EXPECT_EQ(ppdDefaultPageSize("*% *DefaultPageSize: A3\n"), "");
  EXPECT_EQ(ppdDefaultPageSize(""), "");
}

TEST(PrintDataCheck, TextWithPrinterControlsPassesBinaryDoesNot) {
  struct Case {
    std::string bytes;
    bool printData;
  };
  std::string random;
  // The values run from 1 to 251 (i = 0 gives 14), so no NUL occurs and the rejection must rest on
  // the other bytes.
  for (int i = 0; i < 4096; ++i) random.push_back(static_cast<char>((i * 7919 + 13) % 251 + 1));
  // Some literals are split after a hex escape, because \x would take a following "e" or "a" as
  // another digit.
  const Case cases[] = {
      {"", true},
      {"\x94\x84\x8f\xe3\x96\xbe\x8d\xd7\r\n\x1b" "e21TITLE\r\n\x0c$TEXT=1,2,x\r\n\x1c" "a\tb\r\n", true},
      {std::string("%PDF-1.4\n") + std::string(1, '\0') + "obj", false},  // a NUL
      {random, false},
      {std::string(100, 'A') + "\x01\x02", true},  // a stray control byte or two
  };
  for (const Case& c : cases) EXPECT_EQ(looksLikePrintData(c.bytes), c.printData) << c.bytes.substr(0, 20);
}

}  // namespace
}  // namespace tabulon::filter
