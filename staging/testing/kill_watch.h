// For tests of what a kill leaves behind: runs some work in a child process
// and kills it the moment anything appears in a directory being watched
// (a temporary file, say), or when a time limit is reached.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace staging::testing {

// Runs `work` in a forked child (which then ends) and kills it with SIGKILL
// as soon as `dir` holds an entry not named in `ignore`, or after `limit`.
// True when the child was killed rather than finished first.
inline bool killDuringWork(const std::function<void()>& work, const std::filesystem::path& dir,
                           std::chrono::milliseconds limit, const std::vector<std::string>& ignore = {}) {
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    work();
    _exit(0);
  }
  const auto until = std::chrono::steady_clock::now() + limit;
  auto somethingAppeared = [&] {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
      const std::string name = entry.path().filename().string();
      if (std::find(ignore.begin(), ignore.end(), name) == ignore.end()) return true;
    }
    return false;
  };
  int status = 0;
  while (std::chrono::steady_clock::now() < until && !somethingAppeared()) {
    if (waitpid(child, &status, WNOHANG) == child) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  return WIFSIGNALED(status);
}

}  // namespace staging::testing
