/*
 * Receives one file: checkHeader validates the header packet and opens a staged file, store turns
 * each data packet into one line of it, and finish either puts the result in place or throws it
 * away. Without appending, the staged file becomes the target; when appending, its contents are
 * copied onto the target's end. open_ is true while staged data is unsettled, and discard is what
 * undoes it, whether called by a new header, abandonHeader, a failed finish or the destructor. A
 * field file whose extension is not FLD also gets a field-definition file once its data is in
 * place.
 */
#include "file_receiver.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "field_definition.h"
#include "number_codes.h"
#include "path_lookup.h"
#include "result_code.h"

namespace revadedi {

// The tag of Revadedi32's staged files.
constexpr std::string_view kStagingTag = "rvd";


namespace {

// The process's file-creation mask, read without changing it.
mode_t currentUmask() {
  FILE* f = std::fopen("/proc/self/status", "r");
  // Used when the status file cannot be read or has no Umask line. The umask call itself can only
  // report the mask by setting a new one, which would affect files other threads create meanwhile.
  mode_t mask = 022;
  if (!f) return mask;
  char line[256];
  while (std::fgets(line, sizeof line, f)) {
    unsigned value;
    if (std::sscanf(line, "Umask: %o", &value) == 1) {
      mask = static_cast<mode_t>(value);
      break;
    }
  }
  std::fclose(f);
  return mask;
}

bool writeAll(int fd, const uint8_t* data, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, data, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      // A write of zero bytes sets no errno, so one is supplied for the failure.
      if (w == 0) errno = ENOSPC;
      return false;
    }
    data += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// A header announcing records ends with ETB because data packets follow; one announcing none ends
// the transmission with ETX.
unsigned terminatorLength(const ProtocolSettings& p, unsigned records) {
  return records > 0 ? p.etb.length : p.etx.length;
}

}  // namespace

long long freeBytes(const std::string& directory) {
  struct statvfs vfs{};
  if (statvfs(directory.c_str(), &vfs) != 0) return -1;
  return static_cast<long long>(vfs.f_bavail) * static_cast<long long>(vfs.f_frsize);
}

FileReceiver::FileReceiver(ReceiveRequest request, TransferObserver& observer)
    : request_(std::move(request)), observer_(observer) {}

FileReceiver::~FileReceiver() {
  if (open_) discard();
}

int FileReceiver::checkHeader(std::span<const uint8_t> packet, RecordShape& shape) {
  if (open_) discard();  // a header sent again after an earlier refusal
  const ProtocolSettings& p = request_.protocol;
  const unsigned check = p.blockCheck ? 1 : 0;
  // The packet starts at the name field: 12 name bytes and 5 count digits make 17. The count is
  // not decoded yet, so the longer of the two terminators is required here, and the exact length
  // is checked further down.
  const size_t n = packet.size();

  // 1. Long enough for name, count, terminator and block check.
  if (n < 17u + std::max(p.etx.length, p.etb.length) + check) return result::kReceiveTimeout;

  // 2. The name field.
  auto received = parseHeaderName(packet.data());
  if (!received) return result::kBadHeader;
  const FileKind kind = kindOfExtension(received->extension);

  // 3. The target's name.
  if (request_.takeTerminalName) {
    targetName_ = *received;
  } else {
    if (!request_.given) return result::kBadHeader;
    targetName_ = *request_.given;
    if (request_.nameCheck && targetName_.full() != received->full()) return result::kNameMismatch;
    // The kind decides how the packets are laid out, so a given name may not change the kind that
    // the terminal's extension implies.
    if (kindOfExtension(targetName_.extension) != kind) return result::kBadName;
  }

  // 4. Tell the caller.
  observer_.showName(targetName_.full());

  // 5. Open the target.
  int rc = openTarget(kind);
  if (rc != result::kOk) return rc;

  // 6. Record count.
  auto total = decodeFiveDigits(packet.data() + 12);
  // This refusal leaves the staged file open; open_ stays true, so the next header or
  // abandonHeader cleans it up.
  if (!total) return result::kBadHeader;

  // 7. Lengths and the field table.
  RecordShape s;
  s.total = *total;
  s.kind = kind;
  const unsigned tail = terminatorLength(p, s.total) + check;
  if (kind != FileKind::Field) {
    if (n != 17 + tail) {
      discard();
      return result::kBadHeaderLength;
    }
  } else {
    // The two count characters must be present before they are decoded. With 3 fields, a one-byte
    // ETB and a block check, tail is 2 and the whole packet must be 19 + 6 + 2 = 27 bytes.
    if (n < 19 + tail) {
      discard();
      return result::kBadHeaderLength;
    }
    auto count = decodeLength(packet.data() + 17);
    if (!count || *count < 1 || *count > kMaxFields) return result::kBadHeader;
    if (n != 19 + 2 * *count + tail) {
      discard();
      return result::kBadHeaderLength;
    }
    for (unsigned i = 0; i < *count; ++i) {
      auto length = decodeLength(packet.data() + 19 + 2 * i);
      if (!length || *length < 1) return result::kBadHeader;
      s.fields.push(*length);
    }
    if (!s.fields.fitsRecord()) return result::kBadHeader;
  }
  s.recordLength = recordLength(kind, s.fields);

  // 8. Room for the records (twice when appending).
  long long need = static_cast<long long>(s.recordLength + 2) * s.total;
  if (appending_) need *= 2;
  long long room = freeBytes(directory_);
  if (room >= 0 && room < need) return result::kDiskFull;

  shape_ = s;
  shape = s;
  return result::kOk;
}

int FileReceiver::openTarget(FileKind kind) {
  directory_ = resolveDirectory(localDirectory(request_.path));
  std::string written;
  if (request_.takeTerminalName) {
    written = targetName_.full();
  } else {
    written = request_.path.base;
    // hasDot keeps the dot of a name given with an empty extension.
    if (request_.path.hasDot) written += "." + request_.path.extension;
  }
  targetPath_ = directory_ + resolveEntry(directory_, written);
  // Append applies to field files only; other kinds replace the target even when it was requested.
  appending_ = request_.append && kind == FileKind::Field;

  struct stat st{};
  // Must be read before the O_CREAT open below, because discard uses it to choose between
  // truncating the target and removing it.
  existedBefore_ = stat(targetPath_.c_str(), &st) == 0;
  if (existedBefore_ && S_ISDIR(st.st_mode)) return result::kFileError;

  if (appending_) {
    targetFd_ = ::open(targetPath_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (targetFd_ < 0) return writeFailureResult(errno);
    struct stat now{};
    originalSize_ = fstat(targetFd_, &now) == 0 ? static_cast<long long>(now.st_size) : 0;
  } else if (existedBefore_) {
    // The target is replaced only at the end; make sure it may be written.
    int fd = ::open(targetPath_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return writeFailureResult(errno);
    ::close(fd);
  }

  // The received data is staged beside the target, unnamed where the file
  // system allows, so that a killed transfer leaves nothing; named staged
  // files a killed transfer left elsewhere go now.
  staging::removeStale(directory_, kStagingTag);
  const int staged = staged_.open(targetPath_, 0600, kStagingTag);
  // temp_ closes the descriptor it adopts, so it gets a duplicate and staged_ keeps its own. Both
  // share one file offset.
  const int fd = staged == 0 ? ::dup(staged_.fd()) : -1;
  if (fd < 0) {
    int e = staged != 0 ? staged : errno;
    // open_ is still false, so discard would not be triggered later; everything opened so far is
    // undone here.
    staged_.discard();
    if (appending_) {
      ::close(targetFd_);
      targetFd_ = -1;
      if (!existedBefore_) ::unlink(targetPath_.c_str());
    }
    return writeFailureResult(e);
  }
  temp_.adopt(fd, request_.mode);
  open_ = true;
  return result::kOk;
}

void FileReceiver::abandonHeader() {
  if (open_) discard();
}

void FileReceiver::discard() {
  temp_.close();
  staged_.discard();
  if (targetFd_ >= 0) {
    if (existedBefore_) {
      // Cuts off whatever appendToTarget had already added, which needs the descriptor still open.
      if (ftruncate(targetFd_, originalSize_) != 0) { /* nothing more to try */ }
    }
    ::close(targetFd_);
    targetFd_ = -1;
    if (!existedBefore_) ::unlink(targetPath_.c_str());
  }
  open_ = false;
}

int FileReceiver::store(std::span<const uint8_t> data) {
  if (!open_) return result::kFileError;
  const ByteSequence& sep = request_.protocol.sep;
  line_.clear();

  if (shape_.kind == FileKind::Field) {
    size_t at = 0;
    for (unsigned i = 0; i < shape_.fields.count; ++i) {
      if (i > 0) {
        if (!sep.empty()) {
          // The SEP sequence must stand between two fields.
          if (at + sep.length > data.size() ||
              !std::equal(sep.bytes, sep.bytes + sep.length, data.begin() + static_cast<long>(at)))
            return kRefused;
          at += sep.length;
        }
        line_.insert(line_.end(), request_.separator.begin(), request_.separator.end());
      }
      size_t len = shape_.fields.lengths[i];
      if (at + len > data.size()) return kRefused;
      line_.insert(line_.end(), data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + len));
      at += len;
    }
  } else {
    line_.assign(data.begin(), data.end());
  }

  if (request_.mode == FileMode::Text) {
    // Text is written up to its first NUL byte; the line still ends.
    auto nul = std::find(line_.begin(), line_.end(), uint8_t{0});
    line_.erase(nul, line_.end());
    // In text mode OutputFile expands this LF to CR LF; binary mode writes bytes unchanged, so the
    // other branch adds both itself.
    line_.push_back('\n');
  } else {
    line_.push_back('\r');
    line_.push_back('\n');
  }
  if (!temp_.write(line_)) return writeFailureResult(errno);
  return result::kOk;
}

int FileReceiver::finish(int rc) {
  if (!open_) return rc;
  if (rc != result::kOk) {
    discard();
    return rc;
  }
  rc = appending_ ? appendToTarget() : commit();
  if (rc != result::kOk) return rc;
  // For an FLD target the definition would have the same name and overwrite the data just
  // received. A failure here is reported, but the received file stays.
  if (shape_.kind == FileKind::Field && !equalsIgnoringCase(targetName_.extension, "FLD"))
    rc = writeFieldDefinition();
  return rc;
}

int FileReceiver::commit() {
  int fd = temp_.fd();
  if (!temp_.flush() || fsync(fd) != 0) {
    // Saved first, because the calls in discard may change errno.
    int e = errno;
    discard();
    return writeFailureResult(e);
  }
  struct stat st{};
  // The staged file was created with 0600, so it takes over the replaced target's permission bits,
  // or those of an ordinary new file: a mask of 022 gives 0644.
  mode_t mode = existedBefore_ && stat(targetPath_.c_str(), &st) == 0 ? (st.st_mode & 07777)
                                                                      : (0666 & ~currentUmask());
  if (fchmod(fd, mode) != 0) { /* keep the temporary file's mode */ }
  if (!temp_.close()) {
    int e = errno;
    discard();
    return writeFailureResult(e);
  }
  if (staged_.commit(true) != 0) {
    discard();
    return result::kFileError;
  }
  open_ = false;
  return result::kOk;
}

int FileReceiver::appendToTarget() {
  int fd = temp_.fd();
  int rc = result::kOk;
  // The read below bypasses temp_'s buffer, so it is flushed first, and the offset left at the end
  // by writing goes back to 0.
  if (!temp_.flush() || lseek(fd, 0, SEEK_SET) != 0) rc = writeFailureResult(errno);
  uint8_t block[1024];
  while (rc == result::kOk) {
    ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      rc = result::kFileError;
      break;
    }
    if (n == 0) break;
    // A short write while appending is an output error, even on a full disk.
    if (!writeAll(targetFd_, block, static_cast<size_t>(n))) rc = result::kFileError;
  }
  // The staged copy is dropped only after the target's data has reached the disk; until then a
  // failure can still be rolled back.
  if (rc == result::kOk && fsync(targetFd_) != 0) rc = result::kFileError;
  if (rc != result::kOk) {
    discard();  // back to the target's size before the transfer
    return rc;
  }
  bool closed = ::close(targetFd_) == 0;
  targetFd_ = -1;
  temp_.close();
  staged_.discard();
  open_ = false;
  return closed ? result::kOk : result::kFileError;
}

int FileReceiver::writeFieldDefinition() {
  struct stat st{};
  if (stat(targetPath_.c_str(), &st) != 0) return result::kFileError;
  FieldDefinitionFacts facts;
  facts.dataName = targetName_.full();
  std::tm local{};
  time_t when = st.st_mtime;
  if (localtime_r(&when, &local)) facts.writeTime = local;
  facts.size = static_cast<unsigned long>(st.st_size);
  facts.records = shape_.total;
  facts.fields = shape_.fields;
  std::string text = formatFieldDefinition(facts);

  std::string path = directory_ + resolveEntry(directory_, [&] {
    std::string base = request_.takeTerminalName ? targetName_.base : request_.path.base;
    return base + ".FLD";
  }());
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return result::kFileError;
  OutputFile out;
  out.adopt(fd, FileMode::Text);
  bool ok = out.write(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  // close comes first so that it runs even after a failed write; it also writes out the buffered
  // rest, so its result counts.
  ok = out.close() && ok;
  return ok ? result::kOk : result::kFileError;
}

}  // namespace revadedi
