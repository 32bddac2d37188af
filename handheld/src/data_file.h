// Reading and writing transfer files in text mode (CR LF on disk reads as
// one LF, LF is written as CR LF) or binary mode (byte for byte).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace revadedi {

enum class FileMode { Text, Binary };

class InputFile {
 public:
  static constexpr int kEnd = -1;
  static constexpr int kError = -2;

  InputFile() = default;
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Opens a regular file; on failure returns false and keeps errno.
  bool open(const std::string& path, FileMode mode);
  void close();
  bool isOpen() const { return fd_ >= 0; }

  // The next byte (after text-mode translation), kEnd or kError.
  int get();
  int peek();
  bool rewind();
  // Size in bytes on disk, or -1.
  long long size() const;

 private:
  int rawGet();
  int rawPeek();
  bool fill();

  int fd_ = -1;
  FileMode mode_ = FileMode::Text;
  uint8_t buffer_[8192];
  size_t pos_ = 0;
  size_t len_ = 0;
  bool error_ = false;
  int peeked_ = kEnd - 10;  // no byte peeked
};

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Takes an open descriptor.
  void adopt(int fd, FileMode mode);
  // Writes the bytes (text mode: LF as CR LF). False on failure, errno kept.
  bool write(std::span<const uint8_t> bytes);
  bool flush();
  // Closes; false when pending data could not be written or close failed.
  bool close();
  int fd() const { return fd_; }

 private:
  bool put(uint8_t b);

  int fd_ = -1;
  FileMode mode_ = FileMode::Text;
  uint8_t buffer_[8192];
  size_t len_ = 0;
};

// Result code of a failed write: 72 when the disk is full, else 71.
int writeFailureResult(int error);

}  // namespace revadedi
