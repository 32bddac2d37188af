/*
 * Gathers small writes in a buffer and hands them to a staged file that becomes the target on
 * commit. Calls run open, write, commit; the first failure sets a flag that makes later writes and
 * commits fail until open() starts afresh.
 */
#include "print/save_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tabulon::print {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr std::string_view kTag = "tabulon";

}  // namespace

bool SaveFile::fail(int error) {
  failed_ = true;
  error_ = std::strerror(error);
  return false;
}

bool SaveFile::open() {
  cancel();
  failed_ = false;
  error_.clear();
  struct stat old {};
  const bool exists = ::stat(path_.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) return fail(EISDIR);
  if (const int error = file_.open(path_, 0666, kTag); error != 0) return fail(error);
  // Unlike a mode given at creation, fchmod is not narrowed by the umask.
  if (exists && ::fchmod(file_.fd(), old.st_mode & 07777) != 0) {
    const int error = errno;
    file_.discard();
    return fail(error);
  }
  buffer_.reserve(kBufferSize);
  return true;
}

bool SaveFile::flush() {
  if (failed_ || !file_.isOpen()) return false;
  if (!buffer_.empty() && !file_.write(buffer_.data(), buffer_.size())) return fail(errno);
  buffer_.clear();
  return true;
}

bool SaveFile::write(std::string_view bytes) {
  if (failed_ || !file_.isOpen()) return false;
  // With 60000 bytes held, 10000 more would pass 65536: the 60000 go out first, keeping the order,
  // and the 10000 are then buffered.
  if (buffer_.size() + bytes.size() > kBufferSize) {
    if (!flush()) return false;
    if (bytes.size() >= kBufferSize) {
      if (!file_.write(bytes.data(), bytes.size())) return fail(errno);
      return true;
    }
  }
  buffer_.append(bytes);
  return true;
}

bool SaveFile::commit() {
  if (!flush()) {
    // No reason recorded means the file was not open.
    if (error_.empty()) error_ = std::strerror(EBADF);
    cancel();
    return false;
  }
  if (::fdatasync(file_.fd()) != 0) {
    // Kept because cancel() may change errno.
    const int error = errno;
    cancel();
    return fail(error);
  }
  if (const int error = file_.commit(true); error != 0) return fail(error);
  return true;
}

void SaveFile::cancel() {
  buffer_.clear();
  file_.discard();
}

}  // namespace tabulon::print
