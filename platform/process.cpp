#include "platform/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <future>
#include <thread>

extern char** environ;

namespace tabulon::platform {

std::vector<std::string> splitCommandWords(std::string_view command) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (const char c : command) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (!quoted && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      word.push_back(c);
      inWord = true;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

namespace {

// Starts the program; returns 0 and its pid, or the errno of the failure.
int spawn(std::vector<std::string>& words, pid_t* pid) {
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  // Libraries of this process (the print system's among them) ignore
  // SIGPIPE; a program started from here gets the default disposition, as
  // from a shell, so that "a | head" ends quietly instead of failing with
  // write errors.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  const int rc = posix_spawnp(pid, argv[0], nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  return rc;
}

ProcessOutcome spawnAndWait(std::vector<std::string> words) {
  ProcessOutcome outcome;
  pid_t pid = -1;
  const int rc = spawn(words, &pid);
  if (rc != 0) {
    outcome.error = rc;
    return outcome;
  }
  outcome.started = true;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return outcome;
  }
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

}  // namespace

ProcessOutcome runAndWait(const std::vector<std::string>& words, std::chrono::milliseconds poll) {
  if (words.empty() || words.front().empty()) return {false, -1, ENOENT};
  std::packaged_task<ProcessOutcome(std::vector<std::string>)> task(spawnAndWait);
  std::future<ProcessOutcome> done = task.get_future();
  std::thread worker(std::move(task), words);
  // The calling thread only polls the worker; it handles nothing else
  // meanwhile.
  while (done.wait_for(poll) != std::future_status::ready) std::this_thread::sleep_for(poll);
  worker.join();
  return done.get();
}

bool startDetached(const std::vector<std::string>& words) {
  if (words.empty() || words.front().empty()) return false;
  std::vector<std::string> copy = words;
  pid_t pid = -1;
  if (spawn(copy, &pid) != 0) return false;
  std::thread([pid] {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace tabulon::platform
