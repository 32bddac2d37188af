/*
 * Gives tests scratch files, child processes and calls into the plug-in. Both run and
 * ServerProcess start children through the same spawn helper; run waits for the exit, while
 * ServerProcess keeps a pipe to the child's standard input and learns the port from its first
 * output line. The wrappers around the plug-in pack their parameters into host arguments in a
 * fixed order and go through Netora::call, which looks the entry up by name. An entry that is
 * missing or cannot be called throws; the number an entry returns is handed to the test unchecked.
 */
#include "plugins/inet/tests/test_support.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace netora::testing {
namespace fs = std::filesystem;

TempDir::TempDir() {
  // mkdtemp overwrites the X characters in place, so it needs a writable buffer; path_ takes the
  // finished name.
  std::string tmpl = (fs::temp_directory_path() / "netora-test-XXXXXX").string();
  if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  // With an error_code, a failed removal is ignored instead of being thrown out of the destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Replaces any old content. The temporary stream closes at the end of its statement, so the data
// is written out before the caller goes on.
void writeFile(const std::string& path, const std::string& data) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << data;
}

// Looks at the entry itself, not at a link's target, so a dangling symbolic link counts as
// existing; a failed lookup counts as absent.
bool exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// A directory that cannot be opened gives an empty list. A folder a holding b.txt gives "a/" and
// "a/b.txt". The sort is needed because the iteration order is unspecified.
std::vector<std::string> treeOf(const std::string& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator(); ++it) {
    std::string rel = fs::relative(it->path(), dir).string();
    if (it->is_directory()) rel += '/';
    out.push_back(rel);
  }
  std::sort(out.begin(), out.end());
  return out;
}

namespace {

// The first element must be a path, as posix_spawn does not search PATH. The array points into
// argv's own strings and ends with the null pointer the call requires. Returns -1 if the child
// could not be started.
pid_t spawn(const std::vector<std::string>& argv, posix_spawn_file_actions_t* actions) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, args[0], actions, nullptr, args.data(), environ) != 0) return -1;
  return pid;
}

}  // namespace

bool run(const std::vector<std::string>& argv) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const pid_t pid = spawn(argv, &actions);
  posix_spawn_file_actions_destroy(&actions);
  if (pid < 0) return false;
  int status = 0;
  // A signal can interrupt the wait; giving up then would leave status at 0, which reads as
  // success.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

ServerProcess::ServerProcess(const std::string& script, const std::vector<std::string>& args) {
  int in[2], out[2];
  // Close-on-exec keeps the child from inheriting the parent's pipe ends. If it held the write end
  // of its own standard input, it would never see end of file there. The copies made by adddup2 on
  // 0 and 1 stay open in the child.
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> argv = {"/usr/bin/python3", std::string(NETORA_TEST_SERVERS) + "/" + script};
  argv.insert(argv.end(), args.begin(), args.end());
  pid_ = spawn(argv, &actions);
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  stdinFd_ = in[1];
  if (pid_ < 0) {
    ::close(out[0]);
    throw std::runtime_error("cannot start " + script);
  }
  std::string line;
  pollfd p{out[0], POLLIN, 0};
  // Output may arrive in pieces, so reading goes on until a newline is seen. The 30 seconds apply
  // to each wait, not to the whole loop; end of file or a read error also ends it.
  while (line.find('\n') == std::string::npos && ::poll(&p, 1, 30000) > 0) {
    char buf[64];
    const ssize_t n = ::read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    line.append(buf, static_cast<std::size_t>(n));
  }
  ::close(out[0]);
  // For "PORT 8080" the number starts at offset 5, and atoi stops at the newline. Text that is no
  // number gives 0, which the check below treats as a failed start.
  if (line.rfind("PORT ", 0) == 0) port_ = std::atoi(line.c_str() + 5);
  if (port_ <= 0) throw std::runtime_error(script + " did not start");
}

ServerProcess::~ServerProcess() {
  if (stdinFd_ >= 0) ::close(stdinFd_);
  if (pid_ > 0) {
    // Closing the input above asks the script to end. It gets 100 checks 20 ms apart, about two
    // seconds, before it is killed; the last waitpid reaps it so that no zombie is left.
    for (int i = 0; i < 100; ++i) {
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
      ::usleep(20000);
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

Netora& Netora::get() {
  // The first call loads the plug-in and later ones share it. If loading throws, the static stays
  // uninitialised and the next call tries again. The object is never deleted, so its destructor
  // does not run at exit.
  static Netora* netora = [] {
    auto opened = brimble::PluginLibrary::open(NETORA_PLUGIN_PATH);
    if (auto* error = std::get_if<std::string>(&opened)) throw std::runtime_error(*error);
    return new Netora(std::move(std::get<brimble::PluginLibrary>(opened)));
  }();
  return *netora;
}

// The arguments are passed by reference because an entry can write to them; http reads its results
// from there after the call.
brimble::CallResult Netora::call(const std::string& name, std::vector<brimble::HostArgument>& args) {
  const brimble::EntryInfo* entry = library_.table().find(name);
  if (entry == nullptr) throw std::runtime_error("no entry " + name);
  auto result = brimble::callEntry(*entry, args);
  if (auto* error = std::get_if<std::string>(&result)) throw std::runtime_error(*error);
  return std::get<brimble::CallResult>(result);
}

namespace {
constexpr std::size_t kAlpha = 4096;
// The second value is 4096 for strings of up to 4095 bytes and the length plus one beyond that, so
// 5000 bytes give 5001.
brimble::HostArgument text(const std::string& s) { return brimble::HostArgument::text(s, std::max(kAlpha, s.size() + 1)); }
brimble::HostArgument number(int32_t n) { return brimble::HostArgument::integer(n); }
}  // namespace

Netora::HttpResult Netora::http(const std::string& url, const std::string& proxy, const std::string& post,
                                const std::string& local, const std::string& textIn) {
  // The last two arguments carry results back: the text at index 4 and the number at index 5. The
  // number starts at -99999, so an entry that never sets it can be told apart from one that
  // reports 0.
  std::vector<brimble::HostArgument> args = {text(url), text(proxy), text(post), text(local), text(textIn),
                                             number(-99999)};
  call("http_call", args);
  return {args[5].number, args[4].textValue()};
}

std::string Netora::repAmp(const std::string& s) {
  std::vector<brimble::HostArgument> args = {text(s)};
  return call("rep_amp", args).text;
}

int32_t Netora::ftpGet(const std::string& server, const std::string& user, const std::string& password,
                       const std::string& proxy, const std::string& localDir, const std::string& files,
                       int32_t flag) {
  std::vector<brimble::HostArgument> args = {text(server), text(user), text(password), text(proxy),
                                             text(localDir), text(files), number(flag)};
  return call("ftp_get", args).number;
}

int32_t Netora::ftpPut(const std::string& server, const std::string& user, const std::string& password,
                       const std::string& proxy, const std::string& localFiles, const std::string& serverDir,
                       int32_t flag) {
  std::vector<brimble::HostArgument> args = {text(server), text(user), text(password), text(proxy),
                                             text(localFiles), text(serverDir), number(flag)};
  return call("ftp_put", args).number;
}

int32_t Netora::ftpDel(const std::string& server, const std::string& user, const std::string& password,
                       const std::string& proxy, const std::string& files, int32_t flag) {
  std::vector<brimble::HostArgument> args = {text(server), text(user), text(password), text(proxy),
                                             text(files), number(flag)};
  return call("ftp_del", args).number;
}

int32_t Netora::logOn(const std::string& file, int32_t append, int32_t flags) {
  std::vector<brimble::HostArgument> args = {text(file), number(append), number(flags)};
  return call("log_on", args).number;
}

void Netora::logOff() {
  std::vector<brimble::HostArgument> args;
  call("log_off", args);
}

}  // namespace netora::testing
