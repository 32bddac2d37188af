// A CUPS scheduler of the test's own: configuration, spool and logs in a
// temporary folder, listening on a free loopback port, stopped when the
// object goes away. Its queues print nowhere (file:/dev/null); they exist
// so that the printer list and the PPD page sizes can be read. Needs root
// (cupsd) and the cups-daemon package.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tabulon::platform::testing {

// The constructor only makes the folder; start() does the rest and has to return an empty string
// before addQueue() is of use. root_ and pid_ record what the destructor must undo, and each holds
// its "nothing yet" value until the step behind it has succeeded.
class PrivateCupsd {
 public:
  PrivateCupsd() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tabulon-cups-XXXXXX").string();
    // mkdtemp replaces the X's in place, so tmpl holds the real folder name only after the call.
    // On failure root_ stays empty, which start() reports and the destructor skips.
    if (::mkdtemp(tmpl.data())) root_ = tmpl;
  }
  ~PrivateCupsd() {
    // The daemon is stopped and reaped before the folder is removed, because until it has ended it
    // may still write logs and state there.
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    // With the error_code overload a file that cannot be removed is not thrown as an exception,
    // which would end the program when leaving a destructor.
    std::error_code ec;
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);
  }
  // A copy would signal the same process and remove the same folder a second time.
  PrivateCupsd(const PrivateCupsd&) = delete;
  PrivateCupsd& operator=(const PrivateCupsd&) = delete;

  // Starts the scheduler; on failure returns why.
  std::string start() {
    if (::geteuid() != 0) return "the private cupsd needs root";
    for (const char* tool : {"/usr/sbin/cupsd", "/usr/sbin/lpadmin"})
      if (::access(tool, X_OK) != 0) return std::string(tool) + " is not installed";
    if (root_.empty()) return "no temporary folder";
    port_ = freePort();
    if (port_ <= 0) return "no free loopback port";
    ::chmod(root_.c_str(), 0755);
    for (const char* sub : {"conf", "conf/ppd", "spool", "spool/tmp", "cache", "state", "log"})
      std::filesystem::create_directories(root_ + "/" + sub);
    write(root_ + "/conf/cupsd.conf",
          "Listen 127.0.0.1:" + std::to_string(port_) +
              "\nLogLevel warn\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
              "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
              "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n  </Limit>\n</Policy>\n");
    // FileDevice Yes permits file: device addresses, without which the file:/dev/null queues of
    // addQueue() would be refused. The directories, logs and printcap all lie under root_, so the
    // system's own CUPS files are not touched.
    write(root_ + "/conf/cups-files.conf",
          "FileDevice Yes\nServerRoot " + root_ + "/conf\nRequestRoot " + root_ + "/spool\nTempDir " + root_ +
              "/spool/tmp\nCacheDir " + root_ + "/cache\nStateDir " + root_ + "/state\nAccessLog " + root_ +
              "/log/access_log\nErrorLog " + root_ + "/log/error_log\nPageLog " + root_ +
              "/log/page_log\nPrintcap " + root_ + "/state/printcap\nSystemGroup root\n");
    // With -f cupsd stays in the foreground, so the pid from the fork remains the scheduler's own
    // and the destructor can signal it and wait for it.
    pid_ = spawnDaemon({"/usr/sbin/cupsd", "-f", "-c", root_ + "/conf/cupsd.conf", "-s", root_ + "/conf/cups-files.conf"});
    if (pid_ <= 0) return "cupsd could not be started";
    // A started process may still fail on its configuration, so only an accepted connection
    // counts. The daemon's output goes to /dev/null, which leaves the error log as the place to
    // find the reason.
    if (!waitForPort()) return "cupsd did not come up: " + read(root_ + "/log/error_log");
    ::setenv("CUPS_SERVER", server().c_str(), 1);
    // CUPS_SERVER is set by now, so libcups in this process and in children started later turns to
    // this scheduler. The empty string means success.
    return {};
  }

  // Adds a queue with the given PPD text; false when lpadmin refuses it.
  bool addQueue(const std::string& name, const std::string& ppdText, bool makeDefault) {
    const std::string ppd = root_ + "/" + name + ".ppd";
    write(ppd, ppdText);
    // The place of -E matters: after -p it enables the queue and lets it accept jobs, while before
    // it lpadmin would take it as a request for encryption.
    if (run({"/usr/sbin/lpadmin", "-h", server(), "-p", name, "-v", "file:/dev/null", "-P", ppd, "-E"}) != 0)
      return false;
    // The second lpadmin call runs only when a default is wanted; otherwise the added queue is
    // enough for true.
    return !makeDefault || run({"/usr/sbin/lpadmin", "-h", server(), "-d", name}) == 0;
  }

  std::string server() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string errorLog() const { return read(root_ + "/log/error_log"); }

 private:
  static void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
  static std::string read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Binding to port 0, left by the zeroed address, makes the kernel pick an unused port, and
  // getsockname then tells which. The result is -1 when one of these calls fails.
  static int freePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = -1;
    if (::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
      port = ntohs(addr.sin_port);
    ::close(s);
    return port;
  }

  // Tries a connection about every 100 ms for up to 60 seconds, with a new socket for each
  // attempt. The steady clock keeps the limit right when the system time is changed.
  bool waitForPort() const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end) {
      const int s = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in addr{};
      addr.sin_family = AF_INET;
      addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      addr.sin_port = htons(static_cast<std::uint16_t>(port_));
      const bool up = ::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
      ::close(s);
      if (up) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  static pid_t spawn(const std::vector<std::string>& words) {
    // argv needs writable char pointers, which point into this copy, so it must live until the
    // call returns. posix_spawn does not search PATH, so the first word has to be a full path.
    std::vector<std::string> copy = words;
    std::vector<char*> argv;
    for (auto& w : copy) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    return ::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
  }

  // Starts the scheduler with its output on /dev/null, ended by the kernel
  // when the test process dies, so that a crashed test leaves nothing behind.
  static pid_t spawnDaemon(const std::vector<std::string>& words) {
    // The argument array is built before the fork, so that the child need not allocate: another
    // thread might have held the heap lock at that moment.
    std::vector<std::string> copy = words;
    std::vector<char*> argv;
    for (auto& w : copy) argv.push_back(w.data());
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    // The parent returns here with the child's pid, or with -1 when the fork failed; the lines
    // below run in the child only.
    if (pid != 0) return pid;
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent died before prctl took effect, no signal would follow. A changed parent pid
    // reveals this, and _exit leaves without running the exit handlers inherited from the test.
    if (::getppid() != parent) ::_exit(127);
    const int null = ::open("/dev/null", O_RDWR);
    for (int fd = 0; fd <= 2; ++fd) ::dup2(null, fd);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }

  static int run(const std::vector<std::string>& words) {
    const pid_t pid = spawn(words);
    if (pid <= 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A process ended by a signal has no exit code and gives -1, so comparing with 0 also catches
    // a crash.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string root_;
  int port_ = -1;
  pid_t pid_ = -1;
};

}  // namespace tabulon::platform::testing
