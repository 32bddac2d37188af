// Receiving a file: checks the header, writes the records to a temporary
// file and puts it in place only when the whole transfer succeeded, so a
// failed receive never leaves a partial target (nor changes an existing one).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data_file.h"
#include "file_name.h"
#include "receive_target.h"
#include "transfer_observer.h"
#include "transfer_settings.h"
#include "staging/staged_file.h"

namespace revadedi {

struct ReceiveRequest {
  PathParts path;
  bool takeTerminalName = false;  // the base name given was "(file)"
  std::optional<CheckedName> given;  // the given name when it passed the rules
  bool nameCheck = false;
  bool append = false;
  FileMode mode = FileMode::Text;
  std::vector<uint8_t> separator;  // inserted between received fields; empty = off
  ProtocolSettings protocol;
};

class FileReceiver : public ReceiveTarget {
 public:
  FileReceiver(ReceiveRequest request, TransferObserver& observer);
  ~FileReceiver() override;

  int checkHeader(std::span<const uint8_t> packet, RecordShape& shape) override;
  void abandonHeader() override;
  int store(std::span<const uint8_t> data) override;
  int finish(int result) override;

  // Where the received file goes (valid after an accepted header).
  const std::string& targetPath() const { return targetPath_; }

 private:
  int openTarget(FileKind kind);
  void discard();
  int commit();
  int appendToTarget();
  int writeFieldDefinition();

  ReceiveRequest request_;
  TransferObserver& observer_;
  RecordShape shape_;
  CheckedName targetName_;
  std::string directory_;
  std::string targetPath_;
  staging::StagedFile staged_;  // the received data until it is complete
  OutputFile temp_;             // writes into staged_ (a second descriptor)
  bool appending_ = false;
  int targetFd_ = -1;        // append mode: the target, open for appending
  bool existedBefore_ = false;
  long long originalSize_ = 0;
  bool open_ = false;
  std::vector<uint8_t> line_;
};

// Bytes free for unprivileged users in the file system holding `directory`,
// or -1 when unknown.
long long freeBytes(const std::string& directory);

}  // namespace revadedi
