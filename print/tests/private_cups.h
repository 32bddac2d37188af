// A CUPS scheduler of the test's own: its configuration, spool, logs and
// one cups-pdf queue live in a temporary directory, it listens on a free
// loopback port, and it is stopped when the object goes away. Needs root
// (cupsd and the cups-pdf backend run as root) and write access to
// /etc/cups, since cups-pdf reads the configuration of a queue named Q
// only from /etc/cups/cups-pdf-Q.conf; that file (with a name unique to
// the test process) sets the queue's output directory and is removed
// again afterwards.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "print/tests/test_support.h"

namespace tabulon::testing {

class PrivateCups {
 public:
  PrivateCups() = default;
  ~PrivateCups() { stop(); }
  PrivateCups(const PrivateCups&) = delete;
  PrivateCups& operator=(const PrivateCups&) = delete;

  // Starts the scheduler and creates the queue; on failure returns why.
  std::string start() {
    if (geteuid() != 0) return "the private cupsd and the cups-pdf backend need root";
    for (const char* tool : {"/usr/sbin/cupsd", "/usr/sbin/lpadmin", "/usr/lib/cups/backend/cups-pdf"})
      if (access(tool, X_OK) != 0) return std::string(tool) + " is not installed";
    if (access("/etc/cups", W_OK) != 0) return "/etc/cups is not writable (cups-pdf reads its queue settings there)";

    port_ = freePort();
    if (port_ <= 0) return "no free loopback port";
    queue_ = "tabulon-test-" + std::to_string(getpid());
    const std::string root = dir_.path();
    // Filters run as the unprivileged lp user and must reach the queue's
    // PPD under the server root.
    chmod(root.c_str(), 0755);
    for (const char* sub : {"conf", "spool", "spool/tmp", "cache", "state", "log", "out"})
      QDir().mkpath(QString::fromStdString(root + "/" + sub));
    writeFile(root + "/conf/cupsd.conf",
              "Listen 127.0.0.1:" + std::to_string(port_) +
                  "\nLogLevel info\nPageLogFormat %p %u %j %T %P %C %{job-name}\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                  "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                  "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n  </Limit>\n</Policy>\n");
    writeFile(root + "/conf/cups-files.conf",
              "ServerRoot " + root + "/conf\nRequestRoot " + root + "/spool\nTempDir " + root +
                  "/spool/tmp\nCacheDir " + root + "/cache\nStateDir " + root + "/state\nAccessLog " + root +
                  "/log/access_log\nErrorLog " + root + "/log/error_log\nPageLog " + root +
                  "/log/page_log\nPrintcap " + root + "/state/printcap\nSystemGroup root\n");
    pdfConf_ = "/etc/cups/cups-pdf-" + queue_ + ".conf";
    writeFile(pdfConf_, "Out " + outDir() + "\nAnonDirName " + outDir() + "\nLabel 0\n");

    const std::string conf = root + "/conf/cupsd.conf";
    const std::string files = root + "/conf/cups-files.conf";
    pid_ = spawn({"/usr/sbin/cupsd", "-f", "-c", conf, "-s", files});
    if (pid_ <= 0) return "cupsd could not be started";
    if (!waitForPort()) return "cupsd did not come up: " + readFile(root + "/log/error_log");
    setenv("CUPS_SERVER", server().c_str(), 1);

    const std::string ppd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
    const int rc = run({"/usr/sbin/lpadmin", "-h", server(), "-p", queue_, "-v", "cups-pdf:/" + queue_, "-P", ppd,
                        "-E"});
    if (rc != 0) return "lpadmin could not create the queue";
    return {};
  }

  void stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
      pid_ = -1;
    }
    if (!pdfConf_.empty()) {
      std::remove(pdfConf_.c_str());
      pdfConf_.clear();
    }
  }

  std::string server() const { return "127.0.0.1:" + std::to_string(port_); }
  const std::string& queue() const { return queue_; }
  std::string outDir() const { return dir_.path() + "/out"; }

  // Waits for the queue to deliver `count` PDFs; returns their paths.
  std::vector<std::string> waitForPdfs(size_t count, std::chrono::seconds limit = std::chrono::seconds(120)) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
      std::vector<std::string> found;
      const QFileInfoList files =
          QDir(QString::fromStdString(outDir())).entryInfoList({"*.pdf"}, QDir::Files, QDir::Name);
      for (const auto& f : files) found.push_back(f.absoluteFilePath().toStdString());
      // cups-pdf writes straight into the output file: it is complete once
      // the queue has no unfinished job left.
      if (std::chrono::steady_clock::now() > end) return found;
      if (found.size() >= count && pendingJobs().empty()) return found;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  }

  // The queue's jobs that are not completed yet, as lpstat lists them.
  std::string pendingJobs() const {
    return capture({"lpstat", "-h", server(), "-W", "not-completed", "-o", queue_});
  }

  std::string errorLog() const { return readFile(dir_.path() + "/log/error_log"); }
  // One line per printed page: queue, user, job, time, page, copies, ...
  std::string pageLog() const { return readFile(dir_.path() + "/log/page_log"); }

 private:
  static int freePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = -1;
    if (bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
      port = ntohs(addr.sin_port);
    close(s);
    return port;
  }

  bool waitForPort() const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) {
      const int s = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in addr{};
      addr.sin_family = AF_INET;
      addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      addr.sin_port = htons(static_cast<uint16_t>(port_));
      const bool up = connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
      close(s);
      if (up) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  static pid_t spawn(const std::vector<std::string>& words) {
    std::vector<std::string> copy = words;
    std::vector<char*> argv;
    for (auto& w : copy) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    return posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
  }

  static int run(const std::vector<std::string>& words) {
    const pid_t pid = spawn(words);
    if (pid <= 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  TempDir dir_;
  int port_ = -1;
  pid_t pid_ = -1;
  std::string queue_;
  std::string pdfConf_;
};

}  // namespace tabulon::testing
