// A CUPS scheduler of the test's own: configuration, spool and logs in a
// temporary folder, listening on a free loopback port, stopped when the
// object goes away. start() sets CUPS_SERVER to it. Needs root (cupsd)
// and the cups-daemon package.
//
// Two kinds of queue:
//  - addQueue(): a queue with a PPD of the test's own that prints nowhere
//    (file:/dev/null), so that the printer list and the PPD page sizes can
//    be read;
//  - startWithPdfQueue(): one cups-pdf queue, queue(), whose PDFs land in
//    outDir(). cups-pdf reads the configuration of a queue named Q only
//    from /etc/cups/cups-pdf-Q.conf, so this needs write access to
//    /etc/cups; the file (with a name unique to the test process) sets the
//    output directory and is removed again by stop().
//
//  - addQueueOnDevice(): a queue with a PPD file on a device of the
//    test's choosing, such as a file: URI (FileDevice is enabled).
//
// A queue that refuses jobs is made from either with cupsreject.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tabulon::testing {

class PrivateCupsd {
 public:
  PrivateCupsd() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tabulon-cups-XXXXXX").string();
    if (::mkdtemp(tmpl.data())) root_ = tmpl;
  }
  ~PrivateCupsd() {
    stop();
    std::error_code ec;
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);
  }
  PrivateCupsd(const PrivateCupsd&) = delete;
  PrivateCupsd& operator=(const PrivateCupsd&) = delete;

  // Starts the scheduler without queues; on failure returns why.
  std::string start() {
    if (::geteuid() != 0) return "the private cupsd needs root";
    for (const char* tool : {"/usr/sbin/cupsd", "/usr/sbin/lpadmin"})
      if (::access(tool, X_OK) != 0) return std::string(tool) + " is not installed";
    if (root_.empty()) return "no temporary folder";
    port_ = freePort();
    if (port_ <= 0) return "no free loopback port";
    // Filters run as the unprivileged lp user and must reach the queues'
    // PPDs under the server root.
    ::chmod(root_.c_str(), 0755);
    for (const char* sub : {"conf", "conf/ppd", "spool", "spool/tmp", "cache", "state", "log", "out"})
      std::filesystem::create_directories(root_ + "/" + sub);
    write(root_ + "/conf/cupsd.conf",
          "Listen 127.0.0.1:" + std::to_string(port_) +
              "\nLogLevel info\nPageLogFormat %p %u %j %T %P %C %{job-name}\nWebInterface No\nBrowsing No\n"
              "DefaultAuthType None\n"
              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
              "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
              "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n  </Limit>\n</Policy>\n");
    for (const auto& [name, text] : configFiles_) write(root_ + "/conf/" + name, text);
    const std::string serverBin = filters_.empty() ? std::string() : makeServerBin();
    write(root_ + "/conf/cups-files.conf",
          "FileDevice Yes\nServerRoot " + root_ + "/conf\nRequestRoot " + root_ + "/spool\nTempDir " + root_ +
              "/spool/tmp\nCacheDir " + root_ + "/cache\nStateDir " + root_ + "/state\nAccessLog " + root_ +
              "/log/access_log\nErrorLog " + root_ + "/log/error_log\nPageLog " + root_ +
              "/log/page_log\nPrintcap " + root_ + "/state/printcap\nSystemGroup root\n" +
              (serverBin.empty() ? std::string() : "ServerBin " + serverBin + "\n") + directives_);
    pid_ = spawnDaemon({"/usr/sbin/cupsd", "-f", "-c", root_ + "/conf/cupsd.conf", "-s", root_ + "/conf/cups-files.conf"});
    if (pid_ <= 0) return "cupsd could not be started";
    if (!waitForPort()) return "cupsd did not come up: " + errorLog();
    ::setenv("CUPS_SERVER", server().c_str(), 1);
    return {};
  }

  // Starts the scheduler with one cups-pdf queue, queue(); on failure
  // returns why.
  std::string startWithPdfQueue() {
    if (::geteuid() != 0) return "the private cupsd and the cups-pdf backend need root";
    if (::access(kPdfBackend, X_OK) != 0) return std::string(kPdfBackend) + " is not installed";
    if (::access("/etc/cups", W_OK) != 0) return "/etc/cups is not writable (cups-pdf reads its queue settings there)";
    if (std::string why = start(); !why.empty()) return why;

    queue_ = "tabulon-test-" + std::to_string(::getpid());
    pdfConf_ = "/etc/cups/cups-pdf-" + queue_ + ".conf";
    write(pdfConf_, "Out " + outDir() + "\nAnonDirName " + outDir() + "\nLabel 0\n");
    const std::string ppd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
    if (run({"/usr/sbin/lpadmin", "-h", server(), "-p", queue_, "-v", "cups-pdf:/" + queue_, "-P", ppd, "-E"}) != 0)
      return "lpadmin could not create the queue";
    return {};
  }

  // Adds a queue with the given PPD text that prints nowhere; false when
  // lpadmin refuses it.
  bool addQueue(const std::string& name, const std::string& ppdText, bool makeDefault) {
    const std::string ppd = root_ + "/" + name + ".ppd";
    write(ppd, ppdText);
    if (run({"/usr/sbin/lpadmin", "-h", server(), "-p", name, "-v", "file:/dev/null", "-P", ppd, "-E"}) != 0)
      return false;
    return !makeDefault || run({"/usr/sbin/lpadmin", "-h", server(), "-d", name}) == 0;
  }

  // Adds a queue with the given PPD file on a device URI (a file: URI
  // writes the job's output into that file); false when lpadmin refuses
  // it.
  bool addQueueOnDevice(const std::string& name, const std::string& ppdPath, const std::string& deviceUri) {
    return run({"/usr/sbin/lpadmin", "-h", server(), "-p", name, "-v", deviceUri, "-P", ppdPath, "-E"}) == 0;
  }

  // Waits until `name` has no unfinished job left; false when it still
  // has one at the limit.
  bool waitForQueue(const std::string& name, std::chrono::seconds limit = std::chrono::seconds(120)) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!output({"lpstat", "-h", server(), "-W", "not-completed", "-o", name}).empty()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return true;
  }

  // Before start(): a line for cups-files.conf ("SetEnv NAME VALUE").
  void addFilesDirective(const std::string& line) { directives_ += line + "\n"; }
  // Before start(): a file in the server's configuration folder, where
  // cupsd also reads *.types and *.convs.
  void addConfigFile(const std::string& name, const std::string& text) { configFiles_.emplace_back(name, text); }
  // Before start(): a filter beside the system's (the server's programs
  // folder becomes a copy of /usr/lib/cups made of links).
  void addFilter(const std::string& name, const std::string& program) { filters_.emplace_back(name, program); }
  // The configuration folder (readable by the filters' user).
  std::string configDir() const { return root_ + "/conf"; }
  std::string root() const { return root_; }

  // Makes `name` the default destination; false when lpadmin refuses.
  bool makeDefault(const std::string& name) { return run({"/usr/sbin/lpadmin", "-h", server(), "-d", name}) == 0; }

  // Sets a default option of a queue ("PageSize=Letter"); false when
  // lpadmin refuses it.
  bool setQueueOption(const std::string& name, const std::string& option) {
    return run({"/usr/sbin/lpadmin", "-h", server(), "-p", name, "-o", option}) == 0;
  }

  // Stops the scheduler and removes the cups-pdf queue's settings; the
  // folder stays until the object goes away.
  void stop() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
      pid_ = -1;
    }
    if (!pdfConf_.empty()) {
      std::remove(pdfConf_.c_str());
      pdfConf_.clear();
    }
  }

  std::string server() const { return "127.0.0.1:" + std::to_string(port_); }
  // The cups-pdf queue of startWithPdfQueue().
  const std::string& queue() const { return queue_; }
  std::string outDir() const { return root_ + "/out"; }

  // Waits for the cups-pdf queue to deliver `count` PDFs; returns their
  // paths in name order.
  std::vector<std::string> waitForPdfs(size_t count, std::chrono::seconds limit = std::chrono::seconds(120)) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
      std::vector<std::string> found;
      std::error_code ec;
      for (const auto& entry : std::filesystem::directory_iterator(outDir(), ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".pdf") found.push_back(entry.path().string());
      std::sort(found.begin(), found.end());
      // cups-pdf writes straight into the output file: it is complete once
      // the queue has no unfinished job left.
      if (std::chrono::steady_clock::now() > end) return found;
      if (found.size() >= count && pendingJobs().empty()) return found;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  }

  // The PDF cups-pdf wrote last (its names follow the job's title, not
  // the order); empty when there is none.
  std::string newestPdf() const {
    namespace fs = std::filesystem;
    std::string newest;
    fs::file_time_type time{};
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(outDir(), ec)) {
      if (entry.path().extension() != ".pdf") continue;
      const auto t = entry.last_write_time(ec);
      if (newest.empty() || t > time) newest = entry.path().string(), time = t;
    }
    return newest;
  }

  // The cups-pdf queue's jobs that are not completed yet, as lpstat lists
  // them.
  std::string pendingJobs() const { return output({"lpstat", "-h", server(), "-W", "not-completed", "-o", queue_}); }

  std::string errorLog() const { return read(root_ + "/log/error_log"); }
  // One line per printed page: queue, user, job, time, page, copies, ...
  std::string pageLog() const { return read(root_ + "/log/page_log"); }

 private:
  static constexpr const char* kPdfBackend = "/usr/lib/cups/backend/cups-pdf";

  static void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

  // A programs folder of links to the system's, with the added filters.
  std::string makeServerBin() const {
    namespace fs = std::filesystem;
    const fs::path bin = root_ + "/serverbin";
    std::error_code ec;
    fs::create_directories(bin / "filter", ec);
    for (const auto& entry : fs::directory_iterator("/usr/lib/cups", ec)) {
      if (entry.path().filename() == "filter") continue;
      fs::create_symlink(entry.path(), bin / entry.path().filename(), ec);
    }
    for (const auto& entry : fs::directory_iterator("/usr/lib/cups/filter", ec))
      fs::create_symlink(entry.path(), bin / "filter" / entry.path().filename(), ec);
    for (const auto& [name, program] : filters_) fs::create_symlink(program, bin / "filter" / name, ec);
    return bin.string();
  }
  static std::string read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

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

  // Starts a program (looked up on PATH), its standard output on `out`
  // when that is not -1.
  static pid_t spawn(const std::vector<std::string>& words, int out = -1) {
    std::vector<std::string> copy = words;
    std::vector<char*> argv;
    for (auto& w : copy) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    if (out >= 0) ::posix_spawn_file_actions_adddup2(&actions, out, 1);
    pid_t pid = -1;
    const int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
  }

  static int reap(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Exit code of a program; -1 when it cannot be started.
  static int run(const std::vector<std::string>& words) {
    const pid_t pid = spawn(words);
    return pid > 0 ? reap(pid) : -1;
  }

  // Standard output of a program; empty when it cannot be started.
  static std::string output(const std::vector<std::string>& words) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return {};
    const pid_t pid = spawn(words, fds[1]);
    ::close(fds[1]);
    std::string text;
    std::array<char, 4096> buffer{};
    ssize_t n;
    while (pid > 0 && (n = ::read(fds[0], buffer.data(), buffer.size())) > 0)
      text.append(buffer.data(), static_cast<size_t>(n));
    ::close(fds[0]);
    if (pid > 0) reap(pid);
    return text;
  }

  // Starts the scheduler with its output on /dev/null, ended by the kernel
  // when the test process dies, so that a crashed test leaves nothing behind.
  static pid_t spawnDaemon(const std::vector<std::string>& words) {
    std::vector<std::string> copy = words;
    std::vector<char*> argv;
    for (auto& w : copy) argv.push_back(w.data());
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) ::_exit(127);
    const int null = ::open("/dev/null", O_RDWR);
    for (int fd = 0; fd <= 2; ++fd) ::dup2(null, fd);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }

  std::string root_;
  int port_ = -1;
  pid_t pid_ = -1;
  std::string queue_;
  std::string pdfConf_;
  std::string directives_;
  std::vector<std::pair<std::string, std::string>> configFiles_;
  std::vector<std::pair<std::string, std::string>> filters_;
};

}  // namespace tabulon::testing
