// A simulated terminal on its own pseudo-terminal pair, playing in a
// thread while the test calls the library on the other side as COMn.
#pragma once

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "fd_link.h"
#include "terminal.h"

namespace kpxsim {

class PtyTerminal {
 public:
  explicit PtyTerminal(unsigned port = 1) {
    char name[256];
    if (openpty(&master_, &slave_, name, nullptr, nullptr) == 0) {
      fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
      path_ = name;
      setenv(("REVADEDI32_COM" + std::to_string(port)).c_str(), name, 1);
    }
  }
  ~PtyTerminal() {
    if (thread_.joinable()) thread_.join();
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  bool ready() const { return master_ >= 0; }
  const std::string& path() const { return path_; }

  // Runs `side(link)`, which returns the terminal's report, on the pty.
  template <typename Side>
  void run(Side side) {
    thread_ = std::thread([this, side] {
      FdLink link(master_);
      report_ = side(link);
    });
  }

  // The terminal sends `file` (the library receives).
  void send(const TerminalOptions& options, const TerminalFile& file) {
    thread_ = std::thread([this, options, file] {
      FdLink link(master_);
      report_ = sendFromTerminal(link, options, file);
    });
  }
  // The terminal receives (the library sends).
  void receive(const TerminalOptions& options) {
    thread_ = std::thread([this, options] {
      FdLink link(master_);
      report_ = receiveOnTerminal(link, options);
    });
  }
  const TerminalReport& report() {
    if (thread_.joinable()) thread_.join();
    return report_;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string path_;
  std::thread thread_;
  TerminalReport report_;
};

// Terminal options for tests: quick to ask again, patient with a busy machine.
inline TerminalOptions quickTerminal() {
  TerminalOptions o;
  o.answerWaitMs = 250;
  o.linkWaitMs = 20000;
  o.packetWaitMs = 5000;
  return o;
}

inline std::string joinRecords(const TerminalReport& r) {
  std::string out;
  for (const auto& rec : r.records) {
    out.append(rec.begin(), rec.end());
    out += "\r\n";
  }
  return out;
}

}  // namespace kpxsim
