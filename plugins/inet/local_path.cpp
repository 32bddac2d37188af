/*
 * Translates host paths and names into disk paths, creates directories and writes files that
 * replace old ones in a single step. The path functions build on withSlashes and toLocalName, both
 * of which first ask whether the text is valid UTF-8 and treat it as CP932 otherwise.
 * ReplacingFile is used in the order open, write, commit; it holds either a staged file or a plain
 * descriptor, and its methods check which one is in use.
 */
#include "plugins/inet/local_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "plugins/bind/host_path.h"
#include "text/cp932.h"

namespace netora {

namespace {

// The tag of NETORA's staged files.
constexpr std::string_view kStagingTag = "netora";

bool isValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The leading bits give the sequence length: 0xE3 starts with 1110 and needs three bytes. Zero
    // marks a byte that cannot begin a character, such as a continuation byte.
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
  // Decided once for the whole text. The bytes 0x83 0x5C are not valid UTF-8, so they count as one
  // CP932 character and the 0x5C stays.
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
  // The converted name is tested, since that is the one used on disk.
  if (!isSafeEntryName(leaf)) return std::string();
  std::string dir = toLocalPath(hostDir);
  // An empty directory stays empty, so the file lands in the current directory and not in the
  // root.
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
    // For "/a/b" the first piece is empty and skipped, then "/a" and "/a/b" are made.
    if (!partial.empty()) {
      if (::mkdir(partial.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    pos = next + 1;
  }
  // EEXIST is also reported when a plain file has the name, so only this check shows that a
  // directory is there.
  struct stat st {};
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool createParentDirectories(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // The current directory and the root need no creating.
  if (slash == std::string::npos || slash == 0) return true;
  return createDirectories(path.substr(0, slash));
}

ReplacingFile::~ReplacingFile() { discard(); }

bool ReplacingFile::open(const std::string& path) {
  // Lets one object be opened again; an uncommitted file from before is dropped.
  discard();
  std::string finalPath = path;
  struct stat st {};
  // lstat sees the link itself, where stat would follow it. Renaming onto the link would replace
  // the link and leave its target untouched.
  if (::lstat(finalPath.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    // Through a symbolic link the file it points to is replaced.
    if (char* real = ::realpath(finalPath.c_str(), nullptr)) {
      finalPath = real;
      std::free(real);
    }
  }
  // st now describes the file to be replaced, and its owner and mode are copied further down.
  const bool replacing = ::stat(finalPath.c_str(), &st) == 0;
  if (replacing && !S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode)) return false;
    // A device or a pipe is written in place, never replaced.
    fd_ = ::open(finalPath.c_str(), O_WRONLY | O_CLOEXEC);
    return fd_ >= 0;
  }
  const std::size_t slash = finalPath.rfind('/');
  // What a killed call of ours left where a file system has no unnamed files.
  staging::removeStale(slash == std::string::npos ? std::string() : finalPath.substr(0, slash + 1), kStagingTag);
  if (staged_.open(finalPath, 0666, kStagingTag) != 0) return false;
  // A replaced file keeps its permissions and, where we may, its owner.
  if (replacing) {
    // The owner comes before the mode, because changing the owner can clear the set-user-ID and
    // set-group-ID bits.
    if (::fchown(staged_.fd(), st.st_uid, st.st_gid) != 0) {
      // Not ours to give away: the new file stays ours.
    }
    ::fchmod(staged_.fd(), st.st_mode & 07777);
  }
  return true;
}

bool ReplacingFile::write(const char* data, std::size_t size) {
  if (staged_.isOpen()) return staged_.write(data, size);
  // A pipe or device may take only part of the data, so the loop goes on with the rest, and a call
  // interrupted by a signal is repeated.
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
  if (staged_.isOpen()) return staged_.commit(true) == 0;
  if (fd_ < 0) return false;
  const bool closed = ::close(fd_) == 0;
  // Cleared even when close fails, so that discard() cannot close a number that may by then belong
  // to another file.
  fd_ = -1;
  return closed;
}

// May be called repeatedly, as open() and the destructor do. Bytes already written to a device or
// pipe cannot be taken back.
void ReplacingFile::discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  staged_.discard();
}

}  // namespace netora
