// Splits a file (or bytes in memory) into lines as print data is read:
// a line ends at LF, at CR LF, or at a CR alone; the break bytes are not
// part of the line. A NUL byte ends the text of its line (the bytes after
// it up to the break are dropped). The end of the input ends the last
// line; an empty piece after a final break is not a line.
//
// Lines are handed out as views into the reader's own buffer, valid until
// the reader is asked for the next line; a line of any length is read.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tabulon::document {

class LineReader {
 public:
  // Opens a file for reading (UTF-8 path). nullptr when it cannot be
  // opened, is a directory or a character device (which may never end);
  // *error (errno) tells why. With `regularOnly` anything but a regular
  // file (a pipe too) is refused, without waiting for a pipe's writer.
  static std::unique_ptr<LineReader> openFile(const std::string& path, int* error = nullptr,
                                              bool regularOnly = false);
  // Reads standard input (a duplicate of descriptor 0).
  static std::unique_ptr<LineReader> openStandardInput(int* error = nullptr);
  // Reads bytes that stay owned by the caller for the reader's life.
  static std::unique_ptr<LineReader> fromMemory(std::string_view bytes);

  // The whole of a regular file of at most `limit` bytes; nullopt when it
  // cannot be opened, is not a regular file or is larger (a pipe is
  // refused without waiting for its writer).
  static std::optional<std::string> readSmallFile(const std::string& path, size_t limit, int* error = nullptr);

  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The next line; false at the end of the input (or on a read error,
  // which failed() then reports).
  bool next(std::string_view& line);
  // True when no line is left.
  bool atEnd();
  // True when a line is left and its first byte is `byte` (not CR, LF or
  // NUL), without taking the line. Lines handed out earlier may be
  // overwritten, as by next().
  bool nextStartsWith(char byte);
  bool failed() const { return failed_; }
  // Input that is not a regular file (a pipe, standard input) is read up
  // to `bytes`; more fails the reader, and tooLarge() says so.
  void setStreamLimit(uint64_t bytes) { limit_ = bytes; }
  bool tooLarge() const { return tooLarge_; }
  // Length of the input in bytes (0 when it cannot be known).
  uint64_t size() const { return size_; }

 private:
  LineReader() = default;
  static std::unique_ptr<LineReader> fromDescriptor(int fd, const struct stat& st);
  // Makes bytes available at pos_; false when the input is exhausted.
  bool fill();
  // The first `byte` in the buffer at or after `from`, else end_. The
  // answer is kept in `cached` for the later lines of the buffer, so a
  // byte that is rare (NUL; CR in LF data, LF in CR data) is looked for
  // once per buffer, not once per line. A kept answer is used only while
  // it lies after `from` (so 0 stands for "not looked for yet").
  size_t find(char byte, size_t from, size_t& cached) const;
  // The buffer's bytes [start, stop) up to the first NUL.
  std::string_view textOf(size_t start, size_t stop);
  // spill_ up to its first NUL.
  std::string_view spilledText();

  int fd_ = -1;
  std::string_view memory_;  // the input when read from memory
  std::vector<char> buffer_;
  const char* data_ = nullptr;  // current bytes: buffer_ or memory_
  size_t pos_ = 0;
  size_t end_ = 0;
  bool eof_ = false;       // nothing more to read from fd_
  bool skipLf_ = false;    // the last line ended with a CR at the end of the buffer
  bool failed_ = false;
  bool regular_ = false;   // fd_ is a regular file: no stream limit
  bool tooLarge_ = false;
  uint64_t limit_ = UINT64_MAX;
  uint64_t consumed_ = 0;  // bytes read from fd_
  uint64_t size_ = 0;
  std::string spill_;      // a line that runs over the end of the buffer
  // Where the next LF, CR and NUL are in the buffer (see find()).
  static constexpr size_t kUnknown = 0;
  size_t nextLf_ = kUnknown;
  size_t nextCr_ = kUnknown;
  size_t nextNul_ = kUnknown;
};

}  // namespace tabulon::document
