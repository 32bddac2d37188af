/*
 * Buffers file input and output over raw descriptors and translates line ends in text mode. Reads
 * go from get() through rawGet() to fill(), which refills the buffer once it is used up; writes go
 * through put(), which flushes a full buffer. Output still in the buffer reaches the file only
 * through flush() or close(), so a caller that needs to know of a late write failure has to check
 * close().
 */
#include "data_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "result_code.h"

namespace revadedi {

InputFile::~InputFile() { close(); }

bool InputFile::open(const std::string& path, FileMode mode) {
  close();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st{};
  if (fstat(fd, &st) != 0) {
    // Closing may overwrite errno, so the reason for the failure is kept across it.
    int e = errno;
    ::close(fd);
    errno = e;
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = S_ISDIR(st.st_mode) ? EISDIR : ENOENT;
    return false;
  }
  fd_ = fd;
  mode_ = mode;
  pos_ = len_ = 0;
  error_ = false;
  // Marks that nothing is peeked: -11 lies outside the bytes 0 to 255, kEnd and kError.
  peeked_ = kEnd - 10;
  return true;
}

void InputFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool InputFile::fill() {
  if (pos_ < len_) return true;
  if (fd_ < 0 || error_) return false;
  for (;;) {
    ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error_ = true;
      return false;
    }
    pos_ = 0;
    len_ = static_cast<size_t>(n);
    return n > 0;
  }
}

int InputFile::rawGet() {
  if (!fill()) return error_ ? kError : kEnd;
  return buffer_[pos_++];
}

int InputFile::rawPeek() {
  if (!fill()) return error_ ? kError : kEnd;
  return buffer_[pos_];
}

int InputFile::get() {
  if (peeked_ != kEnd - 10) {
    int c = peeked_;
    peeked_ = kEnd - 10;
    return c;
  }
  int c = rawGet();
  // The CR is already held in c, so rawPeek() may refill the buffer and still find an LF that
  // starts the next block. A CR without an LF passes unchanged.
  if (mode_ == FileMode::Text && c == '\r' && rawPeek() == '\n') {
    rawGet();
    return '\n';
  }
  return c;
}

int InputFile::peek() {
  // Peeking goes through get(), so a CR LF pair is seen as one LF.
  if (peeked_ == kEnd - 10) peeked_ = get();
  return peeked_;
}

bool InputFile::rewind() {
  if (fd_ < 0) return false;
  pos_ = len_ = 0;
  error_ = false;
  peeked_ = kEnd - 10;
  return lseek(fd_, 0, SEEK_SET) == 0;
}

long long InputFile::size() const {
  struct stat st;
  if (fd_ < 0 || fstat(fd_, &st) != 0) return -1;
  return static_cast<long long>(st.st_size);
}

OutputFile::~OutputFile() { close(); }

void OutputFile::adopt(int fd, FileMode mode) {
  close();
  fd_ = fd;
  mode_ = mode;
  len_ = 0;
}

bool OutputFile::flush() {
  size_t done = 0;
  while (done < len_) {
    ssize_t n = ::write(fd_, buffer_ + done, len_ - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of zero bytes sets no errno, so it is reported as a full disk.
      if (n == 0) errno = ENOSPC;
      // Drops the unwritten bytes, so a later close() does not try them again.
      len_ = 0;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  len_ = 0;
  return true;
}

bool OutputFile::put(uint8_t b) {
  if (len_ == sizeof buffer_ && !flush()) return false;
  buffer_[len_++] = b;
  return true;
}

bool OutputFile::write(std::span<const uint8_t> bytes) {
  if (fd_ < 0) {
    errno = EBADF;
    return false;
  }
  for (uint8_t b : bytes) {
    if (mode_ == FileMode::Text && b == '\n' && !put('\r')) return false;
    if (!put(b)) return false;
  }
  return true;
}

bool OutputFile::close() {
  if (fd_ < 0) return true;
  bool ok = flush();
  int saved = errno;
  if (::close(fd_) != 0) ok = false;
  else if (!ok) errno = saved;
  fd_ = -1;
  return ok;
}

int writeFailureResult(int error) {
  return (error == ENOSPC || error == EDQUOT) ? result::kDiskFull : result::kFileError;
}

}  // namespace revadedi
