// The log of NETORA's calls: open from log_on to log_off, one entry per
// call (HTTP) or per processed item (FTP).
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace netora {

enum class Outcome { Success, Failure, Declined };

struct LogEntry {
  std::string operation;        // "HTTP_CALL", "FTP_GET  ", ...
  std::tm time{};               // local time of the call
  std::optional<int32_t> flag;  // FTP calls only
  Outcome outcome = Outcome::Success;
  int32_t code = 0;             // for a failure
  std::vector<std::pair<std::string, std::string>> fields;  // label, value
};

// The entry's bytes, LF line ends, closed by two LFs.
std::string formatEntry(const LogEntry& entry);

// Replaces the password of "user:password@host" (in a URL or a proxy
// name) by "****", so that the log never holds one.
std::string withoutPassword(std::string_view urlOrServer);

std::tm localNow();

class CallLog {
 public:
  ~CallLog() { close(); }

  // 0 on success, 1 when the name is unusable or the file cannot be opened.
  int32_t open(std::string_view hostPath, bool append, int32_t flags);
  void close();
  bool isOpen() const { return file_ != nullptr; }

  // Writes the entry when a log is open; failures and declined deletions
  // only with flag bit 0.
  void record(const LogEntry& entry);

 private:
  std::FILE* file_ = nullptr;
  int32_t flags_ = 0;
};

// The module's one log.
CallLog& moduleLog();

}  // namespace netora
