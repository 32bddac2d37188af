#include "plugins/fileops/file_transfer.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "staging/staged_file.h"

namespace filwright {

bool isStagedName(std::string_view name) { return staging::stagedNameOwner(name, kStagingTag).has_value(); }

void removeStaleStagedFiles(const std::string& directory) { staging::removeStale(directory, kStagingTag); }

namespace {

// Owns one descriptor and closes it on destruction. Copying is deleted because two owners would
// close the same number twice; move assignment lets copyInto retry its open into one variable.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) close(fd_);
      fd_ = other.release();
    }
    return *this;
  }
  int get() const { return fd_; }
  // The caller takes over the duty to close.
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// Examples: "f" gives ".", "/f" gives "/", and "a/b/f" gives "a/b".
std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Copies all of `in` to `out`: copy_file_range (in-kernel, reflinks where
// the file system can), else sendfile, else read/write in large blocks.
bool copyData(int in, int out, off_t size) {
  // `done` carries over from stage to stage. The null offsets make the kernel calls advance the
  // descriptors' own positions, so each stage continues where the last one stopped.
  off_t done = 0;
  bool kernelCopy = true;
  while (kernelCopy && done < size) {
    const ssize_t n = copy_file_range(in, nullptr, out, nullptr, static_cast<size_t>(size - done), 0);
    if (n > 0) {
      done += n;
    } else if (n == 0) {
      break;  // the file shrank under us; copy what is left by reading
    } else if (errno == EINTR) {
      continue;
    } else if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF ||
               errno == EPERM || errno == ETXTBSY) {
      // These errors are taken to mean that this call does not suit this pair of files, so
      // sendfile gets its turn.
      kernelCopy = false;
    } else {
      return false;
    }
  }
  while (done < size) {
    const ssize_t n = sendfile(out, in, nullptr, static_cast<size_t>(size - done));
    if (n > 0) {
      done += n;
    } else if (n == 0) {
      break;
    } else if (errno == EINTR) {
      continue;
    } else if (errno == EINVAL || errno == ENOSYS) {
      break;
    } else {
      return false;
    }
  }
  // A file that reports no size (as /proc files do) is read to its end.
  if (size > 0 && done == size) return true;
  // Whatever is left by plain reads.
  if (lseek(in, done, SEEK_SET) < 0 || lseek(out, done, SEEK_SET) < 0) return false;
  // This loop stops at end of file and not at `size`. With a size of 0 both kernel loops are
  // skipped and everything is read here.
  std::vector<char> buffer(1 << 20);
  while (true) {
    const ssize_t n = read(in, buffer.data(), buffer.size());
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write may take fewer bytes than offered, so the rest of the block is offered again.
    for (ssize_t written = 0; written < n;) {
      const ssize_t w = write(out, buffer.data() + written, static_cast<size_t>(n - written));
      if (w < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      written += w;
    }
  }
}

// True when the open file still has the size and modification time it had.
bool unchangedSince(int fd, const struct stat& before) {
  struct stat now;
  return fstat(fd, &now) == 0 && now.st_size == before.st_size && now.st_mtim.tv_sec == before.st_mtim.tv_sec &&
         now.st_mtim.tv_nsec == before.st_mtim.tv_nsec;
}

TransferStatus copyInto(const std::string& source, const std::string& target, bool replace) {
  Fd in(open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (in.get() < 0) return TransferStatus::Failed;
  struct stat st;
  if (fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) return TransferStatus::Failed;

  if (replace && (isReadOnly(target) || isDirectory(target))) return TransferStatus::Failed;

  // The staged file gets the source's permission bits (less the umask)
  // from the start; a read-only one is still writable through this handle.
  staging::StagedFile out;
  if (const int error = out.open(target, st.st_mode & 0777, kStagingTag); error != 0) {
    return error == ENOENT || error == ENOTDIR ? TransferStatus::NoTargetDirectory : TransferStatus::Failed;
  }
  bool ok = copyData(in.get(), out.fd(), st.st_size);
  if (ok) {
    const timespec times[2] = {{0, UTIME_NOW}, st.st_mtim};
    ok = futimens(out.fd(), times) == 0;
  }
  // A source written to while it was copied gave no true copy of anything.
  if (ok && !unchangedSince(in.get(), st)) ok = false;
  if (!ok) return TransferStatus::Failed;  // the staged file goes with `out`
  const int published = out.commit(replace);
  if (published == 0) return TransferStatus::Done;
  return published == EEXIST ? TransferStatus::TargetExists : TransferStatus::Failed;
}

}  // namespace

bool isDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isReadOnly(const std::string& path) {
  struct stat st;
  // Read-only means no write bit for anyone: 0444 & 0222 is 0, while 0644 & 0222 leaves 0200.
  // lstat looks at a symbolic link itself, so a link is not read-only.
  return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0;
}

TransferStatus copyFile(const std::string& source, const std::string& target, bool replace) {
  return copyInto(source, target, replace);
}

TransferStatus moveFile(const std::string& source, const std::string& target, bool replace) {
  struct stat st;
  if (lstat(source.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return TransferStatus::Failed;
  // Checked up front because a rename fails with ENOENT for a missing source as well as for a
  // missing directory.
  if (!isDirectory(directoryOf(target))) return TransferStatus::NoTargetDirectory;
  int rc;
  if (replace) {
    if (isDirectory(target)) return TransferStatus::Failed;
    rc = rename(source.c_str(), target.c_str());
  } else {
    rc = renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
      // No no-replace rename here: link, then drop the old name.
      rc = link(source.c_str(), target.c_str());
      if (rc == 0 && unlink(source.c_str()) != 0) {
        // The old name could not be dropped, so the new one is taken back and the file stays where
        // it was.
        unlink(target.c_str());
        return TransferStatus::Failed;
      }
    }
  }
  if (rc == 0) return TransferStatus::Done;
  if (errno == EEXIST) return TransferStatus::TargetExists;
  if (errno != EXDEV) return TransferStatus::Failed;
  // Another file system: copy completely, then remove the source.
  const TransferStatus copied = copyInto(source, target, replace);
  if (copied != TransferStatus::Done) return copied;
  if (unlink(source.c_str()) != 0) {
    // Without replace the target is this call's own copy and can go. With replace the former
    // target is already gone, so the new copy stays.
    if (!replace) unlink(target.c_str());
    return TransferStatus::Failed;
  }
  return TransferStatus::Done;
}

bool deleteFile(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  // unlink depends on the directory's permissions, so a read-only file has to be refused
  // explicitly.
  if (isReadOnly(path)) return false;
  return unlink(path.c_str()) == 0;
}

}  // namespace filwright
