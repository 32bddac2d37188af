// Shared helpers of the print tests: a private temporary directory, file
// reading and running the PDF tools.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/process.h"

extern char** environ;

namespace tabulon::testing {

// The program the end-to-end tests run (empty when the build names none).
#ifdef TABULON_BIN
inline const std::string kBin = TABULON_BIN;
#else
inline const std::string kBin;
#endif

// Owns a directory under the system's temporary path. QTemporaryDir fills in the XXXXXX with
// unique characters and deletes the directory with its contents on destruction, so the object must
// outlive each use of its files.
class TempDir {
 public:
  TempDir() : dir_(QDir::tempPath() + "/tabulon-print-test-XXXXXX") {}
  std::string path() const { return dir_.path().toStdString(); }
  std::string file(const std::string& name) const { return path() + "/" + name; }

 private:
  QTemporaryDir dir_;
};

// A file that cannot be opened gives an empty string, just as an empty one does; fileExists tells
// a missing file from an empty one.
inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

inline bool fileExists(const std::string& path) { return QFile::exists(QString::fromStdString(path)); }

// Standard output of a program (started without a shell); empty when it
// cannot be started.
inline std::string capture(const std::vector<std::string>& words) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  // argv needs writable char pointers. They point into this copy, which must stay unchanged until
  // the spawn is done.
  std::vector<std::string> copy = words;
  std::vector<char*> argv;
  for (auto& w : copy) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's own write end has to go before the loop, or read would never report the end of
  // the output.
  close(fds[1]);
  std::string result;
  if (rc == 0) {
    std::array<char, 4096> buffer{};
    ssize_t n;
    while ((n = read(fds[0], buffer.data(), buffer.size())) > 0) result.append(buffer.data(), static_cast<size_t>(n));
    int status = 0;
    // Waits only once the output is drained: a child that writes more than the pipe holds would
    // block while the parent waited for it.
    waitpid(pid, &status, 0);
  }
  close(fds[0]);
  return result;
}

struct ProgramRun {
  // Stays -1 when the program cannot be started, and is -1 when a signal ended it.
  int exitCode = -1;
  std::string err;
};

// Runs a program with extra environment entries ("NAME=value"), its
// standard error kept; standard output goes to /dev/null.
inline ProgramRun runProgram(const std::vector<std::string>& words, const std::vector<std::string>& extraEnv) {
  ProgramRun result;
  TempDir dir;
  const std::string errFile = dir.file("stderr");
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  for (const auto& e : extraEnv) env.push_back(e);
  // Pointers are taken only when env is complete, since a growing vector may move its strings.
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> copy = words;
  std::vector<char*> argv;
  for (auto& w : copy) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // A file, unlike a pipe, needs no reader, so waitpid can follow directly however much the
  // program writes.
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return result;
  int status = 0;
  waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.err = readFile(errFile);
  return result;
}

// Page count of a PDF as pdfinfo reports it; -1 when it cannot be read.
inline int pdfPageCount(const std::string& pdf) {
  const std::string info = capture({"pdfinfo", pdf});
  const auto at = info.find("Pages:");
  if (at == std::string::npos) return -1;
  // Skips the six characters of "Pages:"; stoi passes over the blanks, so "Pages:   12" gives 12.
  return std::stoi(info.substr(at + 6));
}

// Pages count from 1, and 0 leaves that limit out. For pages 2 to 3 the options are -f 2 -l 3; the
// final "-" sends the text to standard output, where capture collects it.
inline std::string pdfText(const std::string& pdf, int first = 0, int last = 0) {
  std::vector<std::string> words = {"pdftotext", "-enc", "UTF-8"};
  if (first > 0) words.insert(words.end(), {"-f", std::to_string(first)});
  if (last > 0) words.insert(words.end(), {"-l", std::to_string(last)});
  words.insert(words.end(), {pdf, "-"});
  return capture(words);
}

}  // namespace tabulon::testing
