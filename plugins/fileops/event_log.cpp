/*
 * Formats a stamped line and appends it to the log under a file lock, so that processes logging to
 * the same file do not mix their lines.
 */
#include "plugins/fileops/event_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "plugins/fileops/host_fs.h"

namespace filwright {

std::string logLine(std::string_view message, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[64];
  std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S", &local);
  std::string line = stamp;
  line += " - ";
  line.append(message);
  line += "\r\n";
  return line;
}

void appendLog(const std::optional<std::string>& logPath, std::string_view message) {
  if (!logPath || logPath->empty()) return;
  const auto native = toNativePath(*logPath);
  if (!native) return;
  // O_NONBLOCK makes the open of a FIFO without a reader fail at once instead of waiting.
  const int fd = open(native->c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return;
  // Writers in other processes take turns; each line goes out in one write.
  while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  // The time is read after the wait for the lock, so stamps follow the order of writing.
  const std::string line = logLine(message, std::time(nullptr));
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = write(fd, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  // Closing also releases the lock.
  close(fd);
}

}  // namespace filwright
