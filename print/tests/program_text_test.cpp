// Program texts: words, placeholders, and running them for real.
#include <gtest/gtest.h>

#include <csignal>
#include <chrono>
#include <sstream>

#include "print/program_text.h"
#include "print/tests/test_support.h"

namespace tabulon::print {
namespace {

using platform::splitCommandWords;
using testing::TempDir;

TEST(CommandWords, BlanksSeparateQuotesGroup) {
  struct Case {
    const char* text;
    std::vector<std::string> words;
  } cases[] = {
      {"", {}},
      {"   ", {}},
      {"prog a b", {"prog", "a", "b"}},
      {"  prog\ta  ", {"prog", "a"}},
      {"prog \"a b\" c", {"prog", "a b", "c"}},
      {"prog x\"a b\"y", {"prog", "xa by"}},
      {"prog \"\"", {"prog", ""}},
      {"C:\\bin\\prn.exe /p C:\\data\\", {"C:\\bin\\prn.exe", "/p", "C:\\data\\"}},
      {"prog \"unclosed a b", {"prog", "unclosed a b"}},
      {"prog ; rm -rf x | y $(z)", {"prog", ";", "rm", "-rf", "x", "|", "y", "$(z)"}},
  };
  for (const auto& c : cases) EXPECT_EQ(splitCommandWords(c.text), c.words) << c.text;
}

TEST(Placeholders, EachReplacedEverywhereInOrder) {
  document::FormSetting s;
  s.FormLines = 66;
  s.FormWords = 136;
  s.Tabs = 4;
  s.YPitch = 15;
  s.ESCCode = "1B";
  s.FSCode = "1C";
  s.LeftMargin = 3;
  s.UpMargin = 2;
  s.FontKind = 1;
  s.XPitch = 2;
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"prn %n %l", "prn /data/u ri.txt 66"},
      {"%l%c%t%f%e%x%m%v%d", "66136415" "1B1C32H2"},
      {"%l-%l-%L", "66-66-%L"},
      {"no placeholders here", "no placeholders here"},
      {"%%l %", "%66 %"},
      {"%n%n", "/data/u ri.txt/data/u ri.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(expandPlaceholders(c.text, s, "/data/u ri.txt"), c.expected) << c.text;
}

TEST(Placeholders, InsertedValuesAreScannedByLaterPlaceholders) {
  // An ESC code text that itself reads "%m" is replaced again by the later
  // %m step, as the fixed order implies.
  document::FormSetting s;
  s.ESCCode = "%m";
  s.LeftMargin = 7;
  EXPECT_EQ(expandPlaceholders("[%e]", s, ""), "[7]");
  // %n comes last: a path holding "%l" stays as it is.
  EXPECT_EQ(expandPlaceholders("%n", s, "/tmp/%l.txt"), "/tmp/%l.txt");
}

TEST(Placeholders, FontKindLetters) {
  document::FormSetting s;
  const std::pair<int, const char*> cases[] = {{0, "P0"}, {1, "H0"}, {2, "I0"}, {3, "P0"}, {4, "P0"}};
  for (const auto& [kind, expected] : cases) {
    s.FontKind = kind;
    EXPECT_EQ(expandPlaceholders("%d", s, ""), expected) << kind;
  }
}

TEST(ProgramWords, PathWithBlanksStaysOneWord) {
  document::FormSetting s;
  s.FormLines = 40;
  const auto words = programWords("cp %n \"%l copy.txt\"", s, "/tmp/my data/x.txt");
  EXPECT_EQ(words, (std::vector<std::string>{"cp", "/tmp/my data/x.txt", "40 copy.txt"}));
}

TEST(ProgramWords, Cp932TextIsDecoded) {
  document::FormSetting s;
  // "印刷" in CP932 as an argument.
  const auto words = programWords("echo \x88\xf3\x8d\xfc", s, "");
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[1], "印刷");
}

TEST(RunProgram, RunsWithPlaceholdersAndWaits) {
  TempDir dir;
  const std::string data = dir.file("my data.txt");
  testing::writeFile(data, "hello");
  document::FormSetting s;
  s.FormLines = 58;
  const std::string text = "cp %n \"" + dir.path() + "/lines %l.txt\"";
  const auto outcome = runProgramText(text, s, data, true);
  EXPECT_TRUE(outcome.started);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(testing::readFile(dir.file("lines 58.txt")), "hello");
}

TEST(RunProgram, OutcomesOfStartsAndExits) {
  struct Case {
    std::vector<std::string> words;
    bool started;
    int exitCode;
  } cases[] = {
      {{"true"}, true, 0},
      {{"false"}, true, 1},
      {{"/nonexistent/program"}, false, -1},
      {{"no-such-program-tabulon"}, false, -1},
      {{}, false, -1},
      {{""}, false, -1},
  };
  for (const auto& c : cases) {
    const auto outcome = platform::runAndWait(c.words);
    EXPECT_EQ(outcome.started, c.started) << (c.words.empty() ? "(none)" : c.words[0]);
    EXPECT_EQ(outcome.exitCode, c.exitCode);
  }
}

TEST(RunProgram, WaitsForTheProgramToEnd) {
  TempDir dir;
  const std::string marker = dir.file("done");
  // The program is a shell here only because the test needs one that
  // sleeps and then writes; the runner itself never uses a shell.
  platform::runAndWait({"sh", "-c", "sleep 0.3; echo x > \"$0\"", marker}, std::chrono::milliseconds(10));
  EXPECT_TRUE(testing::fileExists(marker));
}

// The signals a process ignores, from the SigIgn line of its status file.
unsigned long long ignoredSignals(const std::string& status) {
  std::istringstream in(status);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("SigIgn:", 0) == 0) return std::stoull(line.substr(7), nullptr, 16);
  return ~0ULL;
}

TEST(RunProgram, ProgramsDoNotInheritAnIgnoredBrokenPipe) {
  // The print system's library leaves SIGPIPE ignored in the program; a
  // program run from a form must still die of a broken pipe as usual.
  TempDir dir;
  const std::string status = dir.file("status");
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  const auto outcome = platform::runAndWait({"cp", "/proc/self/status", status});
  std::signal(SIGPIPE, previous);
  ASSERT_TRUE(outcome.started);
  const unsigned long long ignored = ignoredSignals(testing::readFile(status));
  EXPECT_EQ(ignored & (1ULL << (SIGPIPE - 1)), 0u) << std::hex << ignored;
}

TEST(RunProgram, ShellMetacharactersAreNotInterpreted) {
  TempDir dir;
  const std::string victim = dir.file("victim");
  testing::writeFile(victim, "keep");
  document::FormSetting s;
  // Were this given to a shell, the rm would run.
  runProgramText("echo x; rm " + victim, s, "", true);
  runProgramText("echo $(rm " + victim + ")", s, "", true);
  EXPECT_EQ(testing::readFile(victim), "keep");
}

}  // namespace
}  // namespace tabulon::print
