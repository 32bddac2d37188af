/*
 * Turns the bytes of a descriptor, or of a caller's memory, into line views. fill() reads a new
 * chunk only once the current one is used up, and next() cuts lines at the nearer of LF and CR. A
 * line that lies within one chunk is handed out in place; one that crosses into another chunk is
 * gathered in spill_ first. A memory reader starts with eof_ set, so the same code runs over it
 * without a read. next() calls atEnd() first, which also drops an LF left over from a CR LF split
 * between two chunks.
 */
#include "document/line_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace tabulon::document {

namespace {
constexpr size_t kMaxBuffer = 256 * 1024;
constexpr size_t kMinBuffer = 4 * 1024;
}  // namespace

namespace {

// Opens a file that must be regular without waiting: opening a named pipe
// blocks until someone writes to it, which a name in the data must not do.
int openRegularOnly(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fd;
  const int flags = ::fcntl(fd, F_GETFL);
  // Only the open must not wait. Later reads expect to block as usual, so the flag is taken off
  // again and the other status flags are kept.
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

}  // namespace

std::unique_ptr<LineReader> LineReader::openFile(const std::string& path, int* error, bool regularOnly) {
  const int fd = regularOnly ? openRegularOnly(path) : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = errno;
    return nullptr;
  }
  struct stat st {};
  // The check is made on the open descriptor, not on the path, so it holds for the very file that
  // will be read.
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || S_ISCHR(st.st_mode) ||
      (regularOnly && !S_ISREG(st.st_mode))) {
    ::close(fd);
    if (error) *error = S_ISDIR(st.st_mode) ? EISDIR : S_ISCHR(st.st_mode) ? ENODEV : EINVAL;
    return nullptr;
  }
  return fromDescriptor(fd, st);
}

std::unique_ptr<LineReader> LineReader::openStandardInput(int* error) {
  // The reader closes its descriptor when it is destroyed; with a duplicate, descriptor 0 itself
  // stays open.
  const int fd = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    if (error) *error = fd < 0 ? errno : EISDIR;
    if (fd >= 0) ::close(fd);
    return nullptr;
  }
  return fromDescriptor(fd, st);
}

std::unique_ptr<LineReader> LineReader::fromDescriptor(int fd, const struct stat& st) {
  std::unique_ptr<LineReader> reader(new LineReader());
  reader->fd_ = fd;
  reader->regular_ = S_ISREG(st.st_mode);
  // A regular file of 100 bytes gets 4096, one of 10000 gets 10001, and one of 256 KiB or more
  // gets kMaxBuffer, as does input that is not a regular file.
  size_t bufferSize = kMaxBuffer;
  if (reader->regular_) {
    reader->size_ = static_cast<uint64_t>(st.st_size);
    // Small files (headers, footers, includes) get a small buffer.
    if (reader->size_ + 1 < bufferSize) bufferSize = std::max<size_t>(kMinBuffer, reader->size_ + 1);
  }
  reader->buffer_.resize(bufferSize);
  reader->data_ = reader->buffer_.data();
  return reader;
}

std::unique_ptr<LineReader> LineReader::fromMemory(std::string_view bytes) {
  std::unique_ptr<LineReader> reader(new LineReader());
  reader->memory_ = bytes;
  reader->data_ = bytes.data();
  reader->end_ = bytes.size();
  reader->eof_ = true;
  reader->size_ = bytes.size();
  return reader;
}

std::optional<std::string> LineReader::readSmallFile(const std::string& path, size_t limit, int* error) {
  const int fd = openRegularOnly(path);
  if (fd < 0) {
    if (error) *error = errno;
    return std::nullopt;
  }
  struct stat st {};
  std::optional<std::string> bytes;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) <= limit) {
    std::string data(static_cast<size_t>(st.st_size), '\0');
    size_t done = 0;
    for (;;) {
      if (done == data.size()) {
        // The file may have grown since fstat: read what is there now.
        char more[4096];
        const ssize_t n = ::read(fd, more, sizeof more);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (data.size() + static_cast<size_t>(n) > limit) {
          data.clear();
          // SIZE_MAX marks the file as over the limit, so that it is not taken for an empty one
          // below. With a limit of 100, a file of 90 bytes that has grown by 20 ends here.
          done = SIZE_MAX;
          break;
        }
        data.append(more, static_cast<size_t>(n));
        done = data.size();
        continue;
      }
      const ssize_t n = ::read(fd, data.data() + done, data.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        data.resize(done);
        break;
      }
      done += static_cast<size_t>(n);
    }
    if (done != SIZE_MAX) bytes = std::move(data);
  }
  ::close(fd);
  return bytes;
}

LineReader::~LineReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool LineReader::fill() {
  if (pos_ < end_) return true;
  if (eof_) return false;
  pos_ = 0;
  end_ = 0;
  for (;;) {
    const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
    if (n > 0) {
      consumed_ += static_cast<uint64_t>(n);
      // The count already includes this chunk, and end_ is still 0, so the chunk that crosses the
      // limit is dropped whole. Input of exactly limit_ bytes passes.
      if (!regular_ && consumed_ > limit_) {
        // Endless input (a pipe that never closes) stops here.
        tooLarge_ = failed_ = eof_ = true;
        return false;
      }
      end_ = static_cast<size_t>(n);
      // The kept positions refer to the chunk just overwritten.
      nextLf_ = nextCr_ = nextNul_ = kUnknown;
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failed_ = true;
    eof_ = true;
    return false;
  }
}

bool LineReader::atEnd() {
  if (!fill()) return true;
  if (skipLf_) {
    skipLf_ = false;
    if (data_[pos_] == '\n') {
      ++pos_;
      // The LF may have been the last byte of the input; without this second look, an empty line
      // would seem to be left.
      return !fill();
    }
  }
  return false;
}

bool LineReader::nextStartsWith(char byte) { return !atEnd() && data_[pos_] == byte; }

inline size_t LineReader::find(char byte, size_t from, size_t& cached) const {
  // In "ab\ncd\n" the LF found from 0 is at 2; from 3 that answer is behind, and a new search
  // gives 5. A miss is kept as end_, which stays ahead for the rest of the chunk.
  if (cached <= from) {  // not after `from`: not known to be the next one
    const void* hit = std::memchr(data_ + from, byte, end_ - from);
    cached = hit ? static_cast<size_t>(static_cast<const char*>(hit) - data_) : end_;
  }
  return cached;
}

inline std::string_view LineReader::textOf(size_t start, size_t stop) {
  // The next NUL may belong to a later line, hence the smaller of the two positions.
  const size_t nul = find('\0', start, nextNul_);
  return std::string_view(data_ + start, std::min(nul, stop) - start);
}

std::string_view LineReader::spilledText() {
  return std::string_view(spill_).substr(0, spill_.find('\0'));
}

bool LineReader::next(std::string_view& line) {
  if (atEnd()) return false;
  bool spilled = false;
  spill_.clear();
  for (;;) {
    const size_t start = pos_;
    // Both searches give end_ on a miss, so a stop below end_ is a real break.
    const size_t stop = std::min(find('\n', start, nextLf_), find('\r', start, nextCr_));
    if (stop < end_) {
      pos_ = stop + 1;
      if (data_[stop] == '\r') {
        // CR LF is one break; a CR at the end of the buffer may still be
        // followed by LF in the next read.
        if (pos_ < end_) {
          if (data_[pos_] == '\n') ++pos_;
        } else {
          // Reading on now to look for the LF would overwrite the line about to be returned, so
          // atEnd() does it on the next call.
          skipLf_ = true;
        }
      }
      if (!spilled) {
        line = textOf(start, stop);
        return true;
      }
      spill_.append(data_ + start, stop - start);
      line = spilledText();
      return true;
    }
    if (fd_ < 0 && !spilled) {  // in memory: the rest is the last line
      line = textOf(start, end_);
      pos_ = end_;
      return true;
    }
    // No break in the buffer: keep what there is and read on.
    spill_.append(data_ + start, end_ - start);
    spilled = true;
    pos_ = end_;
    // Input that ends without a break still yields what was gathered as its last line, also after
    // a read error.
    if (!fill()) {
      line = spilledText();
      return true;
    }
  }
}

}  // namespace tabulon::document
