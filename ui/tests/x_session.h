// A private X server for window tests that drive the real program as a
// user would: Xvfb on a free display with a small window manager, the
// program started on it, keys and clicks sent with xdotool, the screen
// grabbed with import. Every wait is bounded, and the destructor ends
// what the session started.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace tabulon::ui::testing {

using namespace std::chrono_literals;

// A child process with its output collected into files, so a full pipe
// can never stall it.
class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ChildProcess(ChildProcess&& other) noexcept { *this = std::move(other); }
  ChildProcess& operator=(ChildProcess&& other) noexcept {
    std::swap(pid_, other.pid_);
    std::swap(status_, other.status_);
    std::swap(outPath_, other.outPath_);
    std::swap(errPath_, other.errPath_);
    return *this;
  }
  ~ChildProcess() { kill(); }

  // Starts argv[0] (looked up on PATH) with the current environment plus
  // the given variables. False when it cannot be started.
  bool start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env = {}) {
    char outTemplate[] = "/tmp/xsession-out-XXXXXX";
    char errTemplate[] = "/tmp/xsession-err-XXXXXX";
    const int out = ::mkstemp(outTemplate);
    const int err = ::mkstemp(errTemplate);
    outPath_ = outTemplate;
    errPath_ = errTemplate;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_adddup2(&actions, err, 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Its own process group, so kill() also ends what it started.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&attr, 0);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);

    std::map<std::string, std::string> merged;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry(*e);
      const auto eq = entry.find('=');
      if (eq != std::string::npos) merged[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [name, value] : env) merged[name] = value;
    std::vector<std::string> envStrings;
    for (const auto& [name, value] : merged) envStrings.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = argv;
    std::vector<char*> cargv;
    for (auto& s : args) cargv.push_back(s.data());
    cargv.push_back(nullptr);

    const int rc = ::posix_spawnp(&pid_, cargv[0], &actions, &attr, cargv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(out);
    ::close(err);
    if (rc != 0) pid_ = -1;
    return rc == 0;
  }

  bool running() {
    if (pid_ <= 0 || status_) return false;
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      status_ = status;
      return false;
    }
    return r == 0;
  }

  // Waits up to `timeout` for the process to end; its exit status, or
  // nothing when it is still running (or died by a signal: -signal).
  std::optional<int> wait(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (running()) {
      if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
      std::this_thread::sleep_for(10ms);
    }
    if (!status_) return std::nullopt;
    if (WIFEXITED(*status_)) return WEXITSTATUS(*status_);
    if (WIFSIGNALED(*status_)) return -WTERMSIG(*status_);
    return std::nullopt;
  }

  void kill() {
    if (pid_ > 0 && running()) {
      ::kill(-pid_, SIGTERM);
      if (!wait(2000ms)) {
        ::kill(-pid_, SIGKILL);
        wait(2000ms);
      }
    }
    if (!outPath_.empty()) ::unlink(outPath_.c_str());
    if (!errPath_.empty()) ::unlink(errPath_.c_str());
    outPath_.clear();
    errPath_.clear();
    pid_ = -1;
  }

  pid_t pid() const { return pid_; }
  std::string standardOutput() const { return slurp(outPath_); }
  std::string standardError() const { return slurp(errPath_); }

 private:
  static std::string slurp(const std::string& path) {
    std::string text;
    if (path.empty()) return text;
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    return text;
  }

  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string outPath_;
  std::string errPath_;
};

// Runs a command to its end (bounded) and gives its exit status and
// standard output.
struct CommandResult {
  int status = -1;
  std::string output;
  std::string error;
};

inline CommandResult runCommand(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env = {},
                                std::chrono::milliseconds timeout = 20000ms) {
  CommandResult result;
  ChildProcess child;
  if (!child.start(argv, env)) return result;
  const auto status = child.wait(timeout);
  result.status = status.value_or(-1);
  result.output = child.standardOutput();
  result.error = child.standardError();
  return result;
}

// One Xvfb display with a window manager.
class XSession {
 public:
  struct Options {
    int width = 1600;
    int height = 1200;
    int dpi = 96;
    bool windowManager = true;
  };

  XSession() : XSession(Options{}) {}
  explicit XSession(const Options& options) : options_(options) { start(); }
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;
  ~XSession() {
    windowManager_.kill();
    server_.kill();
  }

  // False when Xvfb could not be started (the package is missing).
  bool ok() const { return display_ >= 0; }
  std::string display() const { return ":" + std::to_string(display_); }
  int dpi() const { return options_.dpi; }

  // The environment a program needs to show its windows on this display
  // (Qt's X11 platform, whatever the tests' own platform is).
  std::map<std::string, std::string> environment() const {
    return {{"DISPLAY", display()}, {"QT_QPA_PLATFORM", "xcb"}, {"XAUTHORITY", "/dev/null"},
            {"QT_ACCESSIBILITY", "0"}, {"NO_AT_BRIDGE", "1"}};
  }

  // Starts a program on the display; extra variables win over the session's.
  bool launch(ChildProcess& child, const std::vector<std::string>& argv,
              const std::map<std::string, std::string>& extraEnv = {}) const {
    auto env = environment();
    for (const auto& [name, value] : extraEnv) env[name] = value;
    return child.start(argv, env);
  }

  // Runs xdotool with the arguments; its output (trimmed).
  CommandResult xdotool(std::vector<std::string> args, std::chrono::milliseconds timeout = 10000ms) const {
    args.insert(args.begin(), "xdotool");
    auto result = runCommand(args, environment(), timeout);
    while (!result.output.empty() && (result.output.back() == '\n' || result.output.back() == ' ')) {
      result.output.pop_back();
    }
    return result;
  }

  // Waits until a visible window whose title matches `titlePattern` (a
  // regular expression, as xdotool takes it) exists; its id or nothing.
  std::optional<std::string> waitForWindow(const std::string& titlePattern,
                                           std::chrono::milliseconds timeout = 15000ms) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
      const auto r = xdotool({"search", "--onlyvisible", "--name", titlePattern}, 3000ms);
      if (r.status == 0 && !r.output.empty()) {
        const auto nl = r.output.find('\n');
        return r.output.substr(0, nl);
      }
      std::this_thread::sleep_for(100ms);
    }
    return std::nullopt;
  }

  // Waits until no visible window matches `titlePattern`.
  bool waitForWindowGone(const std::string& titlePattern, std::chrono::milliseconds timeout = 10000ms) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
      const auto r = xdotool({"search", "--onlyvisible", "--name", titlePattern}, 3000ms);
      if (r.status != 0 || r.output.empty()) return true;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }

  // Keys as xdotool names them ("ctrl+Down", "Next", "F11", "Return").
  bool key(const std::string& keys, const std::optional<std::string>& window = std::nullopt) const {
    std::vector<std::string> args{"key", "--clearmodifiers"};
    if (window) {
      args.insert(args.end(), {"--window", *window});
    }
    args.push_back(keys);
    return xdotool(args).status == 0;
  }

  bool activate(const std::string& window) const {
    return xdotool({"windowactivate", "--sync", window}).status == 0;
  }

  // A click at screen coordinates (button 1 left, 3 right).
  bool click(int x, int y, int button = 1) const {
    return xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "click", std::to_string(button)})
               .status == 0;
  }

  // The window's geometry on the screen: x, y, width, height.
  struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
  };
  std::optional<Geometry> geometry(const std::string& window) const {
    const auto r = xdotool({"getwindowgeometry", "--shell", window});
    if (r.status != 0) return std::nullopt;
    Geometry g;
    const auto field = [&](const std::string& name) {
      const auto at = r.output.find(name + "=");
      return at == std::string::npos ? 0 : std::atoi(r.output.c_str() + at + name.size() + 1);
    };
    g.x = field("X");
    g.y = field("Y");
    g.width = field("WIDTH");
    g.height = field("HEIGHT");
    return g;
  }

  // Grabs the whole screen (or one window) into a PNG file.
  bool grab(const std::string& pngPath, const std::optional<std::string>& window = std::nullopt) const {
    return runCommand({"import", "-display", display(), "-window", window.value_or("root"), pngPath}, environment())
               .status == 0;
  }

  // Lets the display settle: waits until the program's windows have
  // painted (there is no portable signal for that from outside).
  static void settle(std::chrono::milliseconds time = 500ms) { std::this_thread::sleep_for(time); }

 private:
  void start() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    // Xvfb writes the display number it chose to this descriptor; it must
    // be inherited, so it is duplicated without close-on-exec.
    const int writeEnd = ::fcntl(fds[1], F_DUPFD, 10);
    const std::string screen = std::to_string(options_.width) + "x" + std::to_string(options_.height) + "x24";
    const bool started = server_.start({"Xvfb", "-displayfd", std::to_string(writeEnd), "-screen", "0", screen, "-dpi",
                                        std::to_string(options_.dpi), "-nolisten", "tcp", "-noreset"});
    ::close(writeEnd);
    ::close(fds[1]);
    if (!started) {
      ::close(fds[0]);
      return;
    }
    std::string number;
    pollfd pfd{fds[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (std::chrono::steady_clock::now() < deadline) {
      if (::poll(&pfd, 1, 100) > 0) {
        char c;
        const ssize_t n = ::read(fds[0], &c, 1);
        if (n <= 0) break;
        if (c == '\n') break;
        number.push_back(c);
      } else if (!server_.running()) {
        break;
      }
    }
    ::close(fds[0]);
    if (number.empty()) {
      server_.kill();
      return;
    }
    display_ = std::atoi(number.c_str());
    if (options_.windowManager) {
      windowManager_.start({"openbox", "--sm-disable"}, environment());
      // The window manager owns the root window once it answers; a short
      // bounded wait is enough for it to take over.
      const auto wmDeadline = std::chrono::steady_clock::now() + 5s;
      while (std::chrono::steady_clock::now() < wmDeadline) {
        const auto r = runCommand({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, environment(), 2000ms);
        if (r.status == 0 && r.output.find("window id") != std::string::npos) break;
        std::this_thread::sleep_for(50ms);
      }
    }
  }

  Options options_;
  ChildProcess server_;
  ChildProcess windowManager_;
  int display_ = -1;
};

}  // namespace tabulon::ui::testing
