#include "staging/staged_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

namespace staging {
namespace {

std::atomic<unsigned> counter{0};

std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Errors of an O_TMPFILE open that mean the file system (or kernel) has no
// unnamed files, so the named form is the way.
bool noUnnamedFiles(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOSYS;
}

// Renames without replacing; a file system without that rename gets a hard
// link, which fails on a taken name too.
int renameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (link(from.c_str(), to.c_str()) != 0) return errno;
  unlink(from.c_str());
  return 0;
}

}  // namespace

StagedFile::StagedFile(StagedFile&& other) noexcept { *this = std::move(other); }

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
  if (this != &other) {
    discard();
    fd_ = other.fd_;
    target_ = std::move(other.target_);
    named_ = std::move(other.named_);
    tag_ = std::move(other.tag_);
    other.fd_ = -1;
    other.named_.clear();
  }
  return *this;
}

std::string StagedFile::temporaryName() const {
  // The name part is cut short so that the whole stays a legal name.
  return directoryOf(target_) + "/." + nameOf(target_).substr(0, 200) + "." + tag_ + "-" +
         std::to_string(getpid()) + "-" + std::to_string(counter.fetch_add(1));
}

int StagedFile::open(const std::string& target, mode_t mode, std::string_view tag, bool unnamed) {
  discard();
  target_ = target;
  tag_ = std::string(tag);
  if (unnamed) {
    fd_ = ::open(directoryOf(target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (fd_ >= 0) return 0;
    if (!noUnnamedFiles(errno)) return errno;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = temporaryName();
    fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd_ >= 0) {
      named_ = name;
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

bool StagedFile::write(const void* data, std::size_t size) {
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd_, at, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    at += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Gives the unnamed file the name `name`; fails with EEXIST on a taken one.
int StagedFile::linkUnnamed(const std::string& name) const {
  char self[64];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd_);
  if (linkat(AT_FDCWD, self, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  if (errno == EEXIST) return EEXIST;
  // Without /proc the file itself can be linked (needs a capability).
  if (linkat(fd_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
  return errno;
}

int StagedFile::commit(bool replace) {
  if (fd_ < 0) return EBADF;
  int result = 0;
  if (named_.empty()) {
    // A free name takes the file directly; a taken one it replaces through a
    // temporary name, since a link never replaces.
    result = linkUnnamed(target_);
    if (result == EEXIST && replace) {
      std::string name;
      do {
        name = temporaryName();
        result = linkUnnamed(name);
      } while (result == EEXIST);
      if (result == 0 && rename(name.c_str(), target_.c_str()) != 0) {
        result = errno;
        unlink(name.c_str());
      }
    }
    if (::close(fd_) != 0 && result == 0) result = errno;
    fd_ = -1;
    return result;
  }
  if (::close(fd_) != 0) result = errno;
  fd_ = -1;
  if (result == 0) {
    result = replace ? (rename(named_.c_str(), target_.c_str()) == 0 ? 0 : errno) : renameNoReplace(named_, target_);
  }
  if (result != 0) unlink(named_.c_str());
  named_.clear();
  return result;
}

void StagedFile::discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!named_.empty()) {
    unlink(named_.c_str());
    named_.clear();
  }
}

}  // namespace staging
