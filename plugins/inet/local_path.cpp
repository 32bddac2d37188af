#include "plugins/inet/local_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "plugins/bind/host_path.h"
#include "text/cp932.h"

namespace netora {

namespace {

bool isValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += len;
  }
  return true;
}

}  // namespace

std::string withSlashes(std::string_view path) {
  std::string out(path);
  const bool cp932 = !isValidUtf8(path);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i]);
    if (cp932 && tabulon::text::cp932IsLeadByte(c)) {
      ++i;  // the next byte belongs to this CP932 character, even a 0x5C
    } else if (c == '\\') {
      out[i] = '/';
    }
  }
  return out;
}

std::string toLocalPath(std::string_view hostPath) {
  const std::string out = withSlashes(hostPath);
  return brimble::matchDiskCase(toLocalName(brimble::withoutDrivePrefix(out)));
}

std::string toLocalName(std::string_view hostName) {
  if (isValidUtf8(hostName)) return std::string(hostName);
  if (auto utf8 = tabulon::text::cp932ToUtf8(hostName)) return *utf8;
  return std::string(hostName);
}

std::string toHostName(std::string_view diskName) {
  return tabulon::text::utf8ToCp932OrUnchanged(diskName);
}

bool isSafeEntryName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F || c == '/') return false;
  }
  return true;
}

std::string localFileIn(std::string_view hostDir, std::string_view name) {
  const std::string leaf = toLocalName(name);
  if (!isSafeEntryName(leaf)) return std::string();
  std::string dir = toLocalPath(hostDir);
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return brimble::matchDiskCase(dir + leaf);
}

bool createDirectories(const std::string& dir) {
  if (dir.empty()) return true;
  std::string partial;
  std::size_t pos = 0;
  while (pos <= dir.size()) {
    std::size_t next = dir.find('/', pos);
    if (next == std::string::npos) next = dir.size();
    partial = dir.substr(0, next);
    if (!partial.empty()) {
      if (::mkdir(partial.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    pos = next + 1;
  }
  struct stat st {};
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool createParentDirectories(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return true;
  return createDirectories(path.substr(0, slash));
}

ReplacingFile::~ReplacingFile() { discard(); }

bool ReplacingFile::open(const std::string& path) {
  discard();
  static std::atomic<unsigned> counter{0};
  std::string finalPath = path;
  struct stat st {};
  if (::lstat(finalPath.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    // Through a symbolic link the file it points to is replaced.
    if (char* real = ::realpath(finalPath.c_str(), nullptr)) {
      finalPath = real;
      std::free(real);
    }
  }
  if (::stat(finalPath.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode)) return false;
    // A device or a pipe is written in place, never replaced.
    fd_ = ::open(finalPath.c_str(), O_WRONLY | O_CLOEXEC);
    direct_ = fd_ >= 0;
    return direct_;
  }
  const bool replacing = ::stat(finalPath.c_str(), &st) == 0;
  finalPath_ = finalPath;
  const std::size_t slash = finalPath.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : finalPath.substr(0, slash + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[64];
    std::snprintf(name, sizeof name, ".netora-%d-%u.part", static_cast<int>(::getpid()),
                  counter.fetch_add(1));
    tempPath_ = dir + name;
    fd_ = ::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      // A replaced file keeps its permissions and, where we may, its owner.
      if (replacing) {
        if (::fchown(fd_, st.st_uid, st.st_gid) != 0) {
          // Not ours to give away: the new file stays ours.
        }
        ::fchmod(fd_, st.st_mode & 07777);
      }
      return true;
    }
    if (errno != EEXIST) break;
  }
  tempPath_.clear();
  return false;
}

bool ReplacingFile::write(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd_, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool ReplacingFile::commit() {
  if (fd_ < 0) return false;
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  if (direct_) {
    direct_ = false;
    return closed;
  }
  if (!closed || ::rename(tempPath_.c_str(), finalPath_.c_str()) != 0) {
    ::unlink(tempPath_.c_str());
    tempPath_.clear();
    return false;
  }
  tempPath_.clear();
  return true;
}

void ReplacingFile::discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  direct_ = false;
  if (!tempPath_.empty()) {
    ::unlink(tempPath_.c_str());
    tempPath_.clear();
  }
}

}  // namespace netora
