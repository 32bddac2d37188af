/*
 * Prepares a file for sending and cuts it into records of one fixed length. prepare() must succeed
 * first: it settles the layout, opens the file, counts the records and rewinds. header() then
 * reports the count, which has to be known before any data goes out, and each nextRecord() call
 * reads on from where the last one stopped. Text files are counted by their lines and binary ones
 * by their size.
 */
#include "file_sender.h"

#include <cerrno>

#include "field_definition.h"
#include "path_lookup.h"
#include "result_code.h"
#include "tick_clock.h"

namespace revadedi {

int openFailureResult(int error) {
  switch (error) {
    case EBADF:
    case EACCES:
    case EMFILE:
    case ENFILE:
    case EDEADLK:
      return result::kFileError;
    // Whatever is not listed, ENOENT included, is reported as a missing file.
    default:
      return result::kFileNotFound;
  }
}

int FileSender::prepare(const SendRequest& request, TransferObserver& observer, TickClock& clock) {
  kind_ = request.kind;
  mode_ = request.mode;
  name_ = request.name;

  // 1. Fixed-record kinds have no field list.
  if (kind_ != FileKind::Field && !request.fields.empty()) return result::kFieldsNotAllowed;

  std::string directory = resolveDirectory(localDirectory(request.path));
  std::string written = request.path.base;
  if (request.path.hasDot) written += "." + request.path.extension;

  // 2. A field file without the field option takes its layout from NAME.FLD.
  if (kind_ == FileKind::Field) {
    // A layout given with the request wins, and NAME.FLD is then not read.
    if (!request.fields.empty()) {
      fields_ = request.fields;
    } else {
      // The layout of an FLD file would be looked up under its own name, so it must come with the
      // request.
      if (equalsIgnoringCase(request.path.extension, "FLD")) return result::kNoFieldLayout;
      std::string fld = resolveEntry(directory, request.path.base + ".FLD");
      auto table = readFieldDefinitionFile(directory + fld, name_.full());
      if (!table) return result::kNoFieldLayout;
      fields_ = *table;
    }
    // 3. The field total with the field count must stay below 256.
    if (!fields_.fitsRecord()) return result::kRecordTooLong;
  }
  length_ = recordLength(kind_, fields_);

  // 4. Open for reading.
  if (request.path.base.empty()) return result::kFileNotFound;
  if (!file_.open(directory + resolveEntry(directory, written), mode_))
    return openFailureResult(errno);

  // 5. Count the records, then start again from the top.
  int rc = countRecords(observer, clock);
  if (rc != result::kOk) return rc;
  // Counting lines moves the read position, and nextRecord() must begin at the first byte.
  if (!file_.rewind()) return result::kTooManyRecords;
  return result::kOk;
}

int FileSender::countRecords(TransferObserver& observer, TickClock& clock) {
  bool fromSize = mode_ == FileMode::Binary;
  if (!fromSize) {
    TickTimer timer(clock);
    timer.arm(kCountLinesTicks);
    unsigned lines = 0;
    bool inLine = false;
    for (;;) {
      int c = file_.get();
      if (c == InputFile::kError) return result::kTooManyRecords;
      if (c == InputFile::kEnd) {
        // A last line without a newline still counts: "A", newline, "B" gives 2.
        if (inLine) ++lines;
        break;
      }
      inLine = true;
      if (c != '\n') continue;
      inLine = false;
      if (++lines > kMaxRecords) return result::kTooManyRecords;
      // Every 100 lines the observer gets its turn and can abort. If the timer has fired by then,
      // the count is worked out from the size instead.
      if (lines % 100 == 0) {
        observer.idle();
        if (observer.abortRequested()) return result::kAborted;
        if (timer.fired()) {
          fromSize = true;
          break;
        }
      }
    }
    // The unterminated last line is added after the test in the loop, so the limit is tested
    // again.
    if (lines > kMaxRecords) return result::kTooManyRecords;
    records_ = lines;
  }
  if (fromSize) {
    long long size = file_.size();
    if (size < 0) return result::kFileError;
    long long perRecord = static_cast<long long>(length_) + 2;
    // Rounds up after leaving out one byte, so a single byte after the last line end adds no
    // record. With 12 bytes per record, 24 and 25 bytes give 2 records and 26 give 3. A last
    // record without its line end still counts: 22 bytes give 2.
    long long count = size == 0 ? 0 : (size - 1 + perRecord - 1) / perRecord;
    if (count > kMaxRecords) return result::kTooManyRecords;
    records_ = static_cast<unsigned>(count);
  }
  return result::kOk;
}

bool FileSender::header(HeaderValues& out) {
  out.name = name_.full();
  out.records = records_;
  out.kind = kind_;
  out.fields = kind_ == FileKind::Field ? fields_ : FieldTable{};
  return true;
}

int FileSender::nextRecord(std::vector<uint8_t>& record) {
  record.clear();
  record.reserve(length_);
  const uint8_t pad = kind_ == FileKind::Field ? ' ' : '0';
  bool lineEnded = false;

  // 1. Up to the record length.
  while (record.size() < length_) {
    // Only looks at the byte, so a CR that ends a short record stays unread for the line-end check
    // further down.
    int c = file_.peek();
    if (c == InputFile::kError) return result::kFileError;
    if (c == InputFile::kEnd) break;
    if (mode_ == FileMode::Text && c == '\n') {
      file_.get();
      // Remembered so that the skip loop below does not swallow the next line.
      lineEnded = true;
      break;
    }
    if (mode_ == FileMode::Binary && kind_ != FileKind::Field && c == '\r') break;
    record.push_back(static_cast<uint8_t>(file_.get()));
  }
  // 2. Pad a short record.
  record.resize(length_, pad);

  // 3. The rest of the line.
  if (mode_ == FileMode::Text) {
    // A line longer than the record is cut: with length 5, "ABCDEFG" sends "ABCDE" and drops "FG".
    while (!lineEnded) {
      int c = file_.get();
      if (c == InputFile::kError) return result::kFileError;
      if (c == InputFile::kEnd || c == '\n') break;
    }
    return result::kOk;
  }
  int c = file_.peek();
  if (c == InputFile::kError) return result::kFileError;
  // The last record may lack its line end.
  if (c == InputFile::kEnd) return result::kOk;
  if (c == '\r') {
    file_.get();
    int next = file_.peek();
    if (next == InputFile::kError) return result::kFileError;
    if (next == '\n') {
      file_.get();
      return result::kOk;
    }
  }
  // Kind 0 records must be followed by CR LF; fixed kinds are taken as they are.
  return kind_ == FileKind::Field ? result::kRecordTooLong : result::kOk;
}

}  // namespace revadedi
