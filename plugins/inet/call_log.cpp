#include "plugins/inet/call_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "plugins/inet/local_path.h"

namespace netora {

std::string formatEntry(const LogEntry& entry) {
  char line[96];
  std::string out = entry.operation;
  const std::tm& t = entry.time;
  // tm counts years from 1900 and months from 0, so 124 and 0 print as 2024/01.
  std::snprintf(line, sizeof line, " [%04d/%02d/%02d %02d:%02d:%02d]", t.tm_year + 1900,
                t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  out += line;
  if (entry.flag) {
    std::snprintf(line, sizeof line, "   Flag = %d", static_cast<int>(*entry.flag));
    out += line;
  }
  if (entry.outcome == Outcome::Failure) {
    std::snprintf(line, sizeof line, "\n  ****  ERROR  <%d>  ************", static_cast<int>(entry.code));
    out += line;
  } else if (entry.outcome == Outcome::Declined) {
    out += "\n  ****  Delete-Cancel  ************";
  }
  for (const auto& [label, value] : entry.fields) {
    out += "\n  ";
    out += label;
    out += " = ";
    out += value;
  }
  out += "\n\n";
  return out;
}

std::string withoutPassword(std::string_view text) {
  const std::size_t scheme = text.find("://");
  const std::size_t start = scheme == std::string_view::npos ? 0 : scheme + 3;
  const std::size_t end = text.find_first_of("/?#", start);
  const std::string_view authority = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
  const std::size_t at = authority.rfind('@');
  if (at == std::string_view::npos) return std::string(text);
  const std::size_t colon = authority.substr(0, at).find(':');
  if (colon == std::string_view::npos) return std::string(text);
  std::string out(text.substr(0, start + colon + 1));
  out += "****";
  out += text.substr(start + at);
  return out;
}

std::tm localNow() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return t;
}

int32_t CallLog::open(std::string_view hostPath, bool append, int32_t flags) {
  close();
  flags_ = flags;
  if (hostPath.empty() || hostPath.size() >= 512) return 1;
  const std::string path = toLocalPath(hostPath);
  if (!createParentDirectories(path)) return 1;
  // Only a regular file is a log, and opening never waits: a FIFO without
  // a reader would hold the call, a device would take the entries.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (append ? O_APPEND : 0), 0666);
  if (fd < 0) return 1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (!append && ::ftruncate(fd, 0) != 0) ||
      ::fcntl(fd, F_SETFL, append ? O_APPEND : 0) != 0 || (file_ = ::fdopen(fd, append ? "ab" : "wb")) == nullptr) {
    ::close(fd);
    return 1;
  }
  return 0;
}

void CallLog::close() {
  if (file_ != nullptr) {
    std::fflush(file_);
    std::fclose(file_);
    file_ = nullptr;
  }
}

void CallLog::record(const LogEntry& entry) {
  if (file_ == nullptr) return;
  if (entry.outcome != Outcome::Success && (flags_ & 1) == 0) return;
  const std::string text = formatEntry(entry);
  std::fwrite(text.data(), 1, text.size(), file_);
  // Flag bit 1 pushes each entry out of the stdio buffer at once, so it survives a crash of the
  // process.
  if (flags_ & 2) std::fflush(file_);
}

CallLog& moduleLog() {
  static CallLog log;
  return log;
}

}  // namespace netora
