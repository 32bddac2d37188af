// Sending a file: checks it, counts its records and reads them.
#pragma once

#include <string>

#include "data_file.h"
#include "file_name.h"
#include "send_source.h"
#include "transfer_observer.h"

namespace revadedi {

struct SendRequest {
  PathParts path;
  CheckedName name;    // the checked base name and extension
  FileKind kind = FileKind::Field;
  FieldTable fields;   // from the field option; empty when not given
  FileMode mode = FileMode::Text;
};

class TickClock;

class FileSender : public SendSource {
 public:
  // Checks the request, reads the field layout, opens and counts the file.
  // Returns 0 or a result code. `clock` measures the time for counting.
  int prepare(const SendRequest& request, TransferObserver& observer, TickClock& clock);

  bool header(HeaderValues& out) override;
  int nextRecord(std::vector<uint8_t>& record) override;

  unsigned records() const { return records_; }
  const FieldTable& fields() const { return fields_; }
  FileKind kind() const { return kind_; }

 private:
  int countRecords(TransferObserver& observer, TickClock& clock);

  InputFile file_;
  FileMode mode_ = FileMode::Text;
  FileKind kind_ = FileKind::Field;
  FieldTable fields_;
  CheckedName name_;
  unsigned length_ = 0;
  unsigned records_ = 0;
};

// Result code for a file that cannot be opened for sending.
int openFailureResult(int error);

}  // namespace revadedi
