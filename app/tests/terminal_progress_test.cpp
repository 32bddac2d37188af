// Print mode without a display: with a terminal on stderr the pages are
// counted on one rewritten line, -h keeps it quiet, and a pipe gets none.
#include <gtest/gtest.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tabulon::app {
namespace {

namespace fs = std::filesystem;

// A status of -1 means that the program was not started or did not exit normally.
struct ProgramRun {
  int status = -1;
  std::string err;
};

// Runs the program with its standard error on a terminal (or a pipe) and
// no display.
ProgramRun printWith(bool terminal, const std::vector<std::string>& args, const fs::path& dir) {
  const char* bin = std::getenv("TABULON_BIN");
  ProgramRun run;
  if (!bin) return run;
  int master = -1, slave = -1, fds[2] = {-1, -1};
  // Both calls return 0 on success, so one comparison covers whichever was chosen.
  if (terminal ? ::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0 : ::pipe(fds) != 0) return run;
  const int readEnd = terminal ? master : fds[0];
  const int writeEnd = terminal ? slave : fds[1];
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(writeEnd, 2);
    ::close(readEnd);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("TABULON_PROFILE", (dir / "profile.db").c_str(), 1);
    std::vector<std::string> words{bin};
    words.insert(words.end(), args.begin(), args.end());
    // The pointers lead into the strings of words, which must not change from here until execv.
    // execv also needs the null pointer at the end.
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    ::execv(bin, argv.data());
    ::_exit(127);
  }
  ::close(writeEnd);
  // With the parent's writing end closed, the loop ends once the child's is gone: read gives 0 on
  // a pipe and an error on a Linux terminal.
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(readEnd, buffer, sizeof buffer)) > 0) run.err.append(buffer, static_cast<size_t>(n));
  ::close(readEnd);
  // Waiting comes after the reading, because a child blocked on a full pipe would never exit.
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(TerminalProgress, CountsThePagesOnOneLineOnlyOnATerminal) {
  char pattern[] = "/tmp/tabulon-progress-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  // Two form feeds make three pages. A hex escape takes in every hex digit after it, so a word
  // placed right behind \x0c must not begin with a to f.
  std::ofstream(dir / "D.TXT", std::ios::binary) << "one\r\n\x0ctwo\r\n\x0cthree\r\n";
  const std::string out = "-e" + (dir / "out.pdf").string();
  struct Case {
    bool terminal;
    std::vector<std::string> switches;
    bool counted;
  } cases[] = {{true, {}, true}, {true, {"-h"}, false}, {false, {}, false}};
  for (const auto& c : cases) {
    std::vector<std::string> args{"-p", out};
    args.insert(args.end(), c.switches.begin(), c.switches.end());
    args.push_back((dir / "D.TXT").string());
    const ProgramRun run = printWith(c.terminal, args, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    // The carriage return belongs to the match: it shows that the count goes back to the start of
    // its line.
    const bool counted = run.err.find("\rtabulon: page 3 of 3") != std::string::npos;
    EXPECT_EQ(counted, c.counted) << c.terminal << ": " << run.err;
    if (counted) {
      EXPECT_NE(run.err.find("\rtabulon: page 1 of 3"), std::string::npos) << run.err;
      // The only newline must be the last character; one after each page would be found earlier.
      EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "the count is one line: " << run.err;
    }
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tabulon::app
