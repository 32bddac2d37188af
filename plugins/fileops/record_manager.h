// Asking the record manager about a file: is it a record-manager data file,
// of which format version, and which physical parts make it up.
//
// The record manager is the system's client library, loaded with dlopen:
// the file named by $BTRIEVE_CLIENT_LIBRARY, else the usual client library
// names. Without one every file is a plain file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/fileops/switches.h"

namespace filwright {

// The client library's call: operation, position block (128 bytes), data
// buffer and its 16-bit length (updated by the call), key buffer and its
// length, key number, client identifier (16 bytes). Returns the status.
using RecordManagerCall = int16_t (*)(uint16_t operation, void* positionBlock, void* dataBuffer,
                                      uint16_t* dataLength, void* keyBuffer, uint8_t keyLength, int8_t keyNumber,
                                      uint8_t* clientId);

namespace rm {
constexpr uint16_t kOpen = 0;
constexpr uint16_t kClose = 1;
constexpr uint16_t kStat = 15;
constexpr uint16_t kStop = 25;
constexpr uint16_t kVersion = 26;
constexpr uint16_t kExtendedStat = 65;

constexpr int16_t kOk = 0;
constexpr int16_t kInvalidOperation = 1;
constexpr int16_t kNotActive = 20;
constexpr int16_t kNotRecordManagerFile = 30;

constexpr int8_t kReadOnly = -2;
constexpr std::size_t kPositionBlockSize = 128;
constexpr std::size_t kKeyBufferSize = 255;
constexpr std::size_t kOwnerNameLength = 8;
constexpr std::size_t kMaxPartName = 260;
constexpr uint8_t kVersion7 = 0x70;
}  // namespace rm

// The 16-byte client identifier every call carries.
std::vector<uint8_t> clientIdentifier();

// What the record manager said about one file.
struct Examination {
  int status = 0;               // of the first step that failed, else 0
  uint8_t formatVersion = 0;    // byte 5 of the Stat reply
  std::vector<std::string> parts;  // version 7 and later: as listed

  bool reported() const { return status == 0; }
  bool multiPart() const { return status == 0 && formatVersion >= rm::kVersion7; }
};

// Runs the examination through `call` (Version, Open, Stat, Extended Stat,
// Close, Stop). Shows nothing.
Examination examineWith(RecordManagerCall call, const std::string& nativePath, std::string_view ownerName);

// The client library's call, or null when none can be loaded.
RecordManagerCall loadRecordManager();

// The box text for a status.
std::string statusText(int status);

// Examines a file as the Bt functions do: without a client library, on
// status 30, or on any status with /IE the file is silently plain; any other
// failure is shown in a "Btrieve Error" box and the file is plain.
Examination examineFile(const std::string& nativePath, std::string_view ownerName, const Switches& switches);

}  // namespace filwright
