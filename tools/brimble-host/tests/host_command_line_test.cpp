// brimble-host's command line: exit statuses, options, output.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct HostRun {
  // The exit status, or -1 if the command could not be started or did not exit normally.
  int status;
  std::string output;  // stdout and stderr
};

HostRun run(const std::string& arguments) {
  // popen() passes on stdout alone, so stderr is merged into it. The shell splits the arguments,
  // so one with blanks would need quotes.
  const std::string command = std::string(BRIMBLE_HOST_PATH) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  HostRun result{-1, {}};
  if (pipe == nullptr) return result;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) result.output.append(buffer, n);
  // pclose() returns a wait status, not the exit code, so it has to be unpacked.
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

const std::string kSample = SAMPLE_PLUGIN_PATH;

TEST(HostCommandLine, ExitStatusesAndOutput) {
  struct Case {
    std::string arguments;
    int status;
    const char* contains;
  };
  // Status 1 means that the library could not be opened; a bad command line or a failed call gives
  // 2. In the alpha size case abcdef needs 7 bytes with its null, and 4 are allowed.
  const Case cases[] = {
      {kSample, 0, "module Sample\n"},
      {kSample + " Sample_Add 1 2", 0, "result: 3\narg 2: 4\n"},
      {"--answer=yes " + kSample + " Ask", 0, "result: 1\n"},
      {kSample + " Ask", 0, "result: 0\n"},  // no display: the default button
      {"--alpha-size=4 " + kSample + " Sample_Len abcdef", 2, "longer than the alpha size"},
      {kSample + " Sample_Len", 2, "takes 1 arguments"},
      {"--bogus " + kSample, 2, "unknown option"},
      {"--answer=maybe " + kSample, 2, "bad answer list"},
      {"/nonexistent/libnothing.so", 1, "cannot load"},
      {"", 2, "usage:"},
  };
  for (const Case& c : cases) {
    const HostRun r = run(c.arguments);
    // EXPECT rather than ASSERT, so that one failing case does not hide the rest.
    EXPECT_EQ(r.status, c.status) << c.arguments << "\n" << r.output;
    EXPECT_NE(r.output.find(c.contains), std::string::npos) << c.arguments << "\n" << r.output;
  }
}

}  // namespace
