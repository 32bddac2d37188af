/*
 * Hands argument lists to parseCommandLine and compares the StartupOptions it returns with the
 * expected run mode, file name, page range, switches and limits. Whether a path exists is answered
 * from a list given by the test, so the disk plays no part. The last test goes the other way: it
 * walks the parser's own switch and option tables and looks each entry up in the help text.
 */
#include "app/startup_options.h"

#include "app/help_text.h"

#include <gtest/gtest.h>

namespace tabulon::app {
namespace {

// With the default empty list every path counts as missing, so a word such as "/v" is read as a
// switch. The list is captured by value, so the check does not depend on the caller's temporary.
StartupOptions parse(const std::vector<std::string>& args, const std::vector<std::string>& existing = {}) {
  return parseCommandLine(args, [existing](const std::string& path) {
    return std::find(existing.begin(), existing.end(), path) != existing.end();
  });
}

TEST(CommandLine, RunModes) {
  struct Case {
    std::vector<std::string> args;
    RunMode mode;
    std::string file;
  };
  // Only the first file name is kept, and switch letters count in either case: "-O", "-P" ends as
  // Print because the later mode replaces List.
  const Case cases[] = {
      {{}, RunMode::Nothing, ""},
      {{"DATA.TXT"}, RunMode::Open, "DATA.TXT"},
      {{"DATA.TXT", "OTHER.TXT"}, RunMode::Open, "DATA.TXT"},
      {{"-p", "DATA.TXT"}, RunMode::Print, "DATA.TXT"},
      {{"-p", "-v", "DATA.TXT"}, RunMode::Browse, "DATA.TXT"},  // the later run mode wins
      {{"-V", "DATA.TXT"}, RunMode::Browse, "DATA.TXT"},
      {{"/v", "DATA.TXT"}, RunMode::Browse, "DATA.TXT"},
      {{"-o"}, RunMode::List, ""},
      {{"-O", "-P"}, RunMode::Print, ""},
      {{"-vv", "X"}, RunMode::Open, "X"},  // not exactly "v": ignored
      {{"-x", "-", "X"}, RunMode::Open, "-"},  // "-" alone is standard input
      {{"/tmp/data.txt"}, RunMode::Open, "/tmp/data.txt"},  // a further "/": a file
  };
  for (const Case& c : cases) {
    const StartupOptions o = parse(c.args);
    EXPECT_EQ(o.runMode, c.mode) << ::testing::PrintToString(c.args);
    EXPECT_EQ(o.fileName, c.file) << ::testing::PrintToString(c.args);
  }
}

TEST(CommandLine, SlashNamingAnExistingFileIsAFile) {
  // The same word gives Browse in the table above; only the existence check, which now finds "/v",
  // turns it into a file name.
  const StartupOptions o = parse({"/v"}, {"/v"});
  EXPECT_EQ(o.runMode, RunMode::Open);
  EXPECT_EQ(o.fileName, "/v");
}

TEST(CommandLine, PageRanges) {
  struct Case {
    std::string arg;
    bool all;
    int32_t first;
    int32_t last;
  };
  // One number sets both ends. A missing first page becomes 1, and an open end after a number
  // becomes 99999. Only leading digits are read, so "12abc,7x" gives 12 and 7, and the reversed
  // order is kept. With no digits at all the number is 0, hence 1 to 0 for "-p,". A number too
  // large for int32_t stops at 2147483647.
  const Case cases[] = {
      {"-p", true, 0, 0},     {"-p3", false, 3, 3},        {"-p,5", false, 1, 5},
      {"-p3,", false, 3, 99999}, {"-p2,4", false, 2, 4},   {"-P5", false, 5, 5},
      {"-px", false, 0, 0},   {"-p,", false, 1, 0},        {"-p12abc,7x", false, 12, 7},
      {"-p99999999999", false, 2147483647, 2147483647},
  };
  for (const Case& c : cases) {
    const StartupOptions o = parse({c.arg, "F"});
    EXPECT_EQ(o.runMode, RunMode::Print) << c.arg;
    EXPECT_EQ(o.printAll, c.all) << c.arg;
    EXPECT_EQ(o.firstPage, c.first) << c.arg;
    EXPECT_EQ(o.lastPage, c.last) << c.arg;
  }
  // A later print switch replaces the earlier one.
  const StartupOptions o = parse({"-p2,3", "-p"});
  EXPECT_TRUE(o.printAll);
}

TEST(CommandLine, Switches) {
  const StartupOptions o =
      parse({"-t0", "-F", "-@C:\\x\\shop.ini", "-!Shop", "-R", "-cURIAGE", "-eOut.pdf", "-H", "X.TXT"});
  EXPECT_EQ(o.barKind, 2);
  EXPECT_TRUE(o.topmost);
  EXPECT_TRUE(o.importFlag);
  EXPECT_EQ(o.importFile, "C:\\x\\shop.ini");
  EXPECT_TRUE(o.baseFlag);
  EXPECT_EQ(o.baseName, "Shop");
  EXPECT_TRUE(o.reverseRotation);
  EXPECT_TRUE(o.formFlag);
  EXPECT_EQ(o.formName, "URIAGE");
  EXPECT_TRUE(o.outputFlag);
  EXPECT_EQ(o.outputFile, "Out.pdf");
  EXPECT_FALSE(o.showPrintProgress);
  EXPECT_EQ(o.runMode, RunMode::Open);

  // The digit is not the value kept: 0 gives 2, 1 gives 0, 2 gives 1, and 3 gives -1.
  EXPECT_EQ(parse({"-T1"}).barKind, 0);
  EXPECT_EQ(parse({"/t2"}).barKind, 1);
  EXPECT_EQ(parse({"-t3"}).barKind, -1);
  // "h" must stand alone, so "-hh" is ignored and the progress box stays on.
  EXPECT_TRUE(parse({"-hh"}).showPrintProgress);
  // "c" and "e" take the rest as written; an empty rest is allowed.
  EXPECT_EQ(parse({"-Cabc"}).formName, "abc");
  // The flag is separate from the name, so a bare "-e" can be told from no "-e" at all.
  EXPECT_TRUE(parse({"-e"}).outputFlag);
}

TEST(CommandLine, LongOptions) {
  StartupOptions o = parse({"-cX", "--dump-pages", "D.TXT"});
  EXPECT_TRUE(o.dumpPages);
  EXPECT_EQ(o.dumpFile, "D.TXT");
  EXPECT_EQ(o.formName, "X");
  EXPECT_TRUE(o.problems.empty());

  // A value may follow "=" or come as the next word. An unknown long option is not recorded as a
  // problem.
  o = parse({"--dump-pages=E.TXT", "--dpi", "150", "--unknown"});
  EXPECT_EQ(o.dumpFile, "E.TXT");
  EXPECT_EQ(o.dpi, 150);
  EXPECT_TRUE(o.problems.empty());

  // One problem each: a missing value, a value out of range, and a value given to an option that
  // takes none.
  EXPECT_EQ(parse({"--dump-pages"}).problems.size(), 1u);
  EXPECT_EQ(parse({"--dpi", "0"}).problems.size(), 1u);
  EXPECT_EQ(parse({"--help=x"}).problems.size(), 1u);
  EXPECT_TRUE(parse({"--help"}).help);
  EXPECT_TRUE(parse({"--version"}).version);
  EXPECT_TRUE(parse({"--verbose"}).verbose);
  // -h keeps its meaning: no progress box, not help.
  EXPECT_FALSE(parse({"-h"}).help);
}

TEST(CommandLine, MaxInput) {
  struct Case {
    std::string value;
    uint64_t bytes;  // 0: refused
  };
  // Units are powers of 1024, so 64K is 64 * 1024 = 65536. 17179869184G is 2^34 * 2^30 = 2^64,
  // which would wrap to 0 in uint64_t, so the parser has to notice the overflow rather than trust
  // the product.
  const Case cases[] = {
      {"65536", 65536},    {"64K", 65536},     {"64kib", 65536}, {"3M", 3u << 20},
      {"2G", 2ull << 30},  {"0", 0},           {"x", 0},         {"12T", 0},
      {"99999999999999999999", 0}, {"17179869184G", 0},
  };
  for (const Case& c : cases) {
    const StartupOptions o = parse({"--max-input", c.value});
    if (c.bytes == 0) {
      EXPECT_EQ(o.problems.size(), 1u) << c.value;
      // A refused value leaves the default limit in place.
      EXPECT_EQ(o.maxInput, defaultMaxInput()) << c.value;
    } else {
      EXPECT_TRUE(o.problems.empty()) << c.value;
      EXPECT_EQ(o.maxInput, c.bytes) << c.value;
    }
  }
  EXPECT_EQ(parse({}).maxInput, uint64_t{2} << 30);
}

// Every switch the parser knows is in the help, with its argument.
TEST(CommandLine, HelpListsEverySwitchAndOption) {
  const std::string help = helpText();
  for (const SwitchRule& s : switchTable()) {
    // The line start and the closing space make the match exact, so a name that is merely the
    // beginning of a longer one does not pass. A switch's argument is joined to its letter; a long
    // option's follows a space.
    const std::string entry = "\n  -" + std::string(s.name) + std::string(s.argument) + " ";
    EXPECT_NE(help.find(entry), std::string::npos) << entry;
  }
  for (const LongOptionRule& o : longOptionTable()) {
    std::string entry = "\n  " + std::string(o.name);
    if (!o.argument.empty()) entry += " " + std::string(o.argument);
    EXPECT_NE(help.find(entry + " "), std::string::npos) << entry;
  }
  for (const char* status : {"\n  0 ", "\n  1 ", "\n  2 ", "\n  3 "}) EXPECT_NE(help.find(status), std::string::npos);
}

}  // namespace
}  // namespace tabulon::app
