// The KPX terminal's side of the protocol: sending a file to the PC and
// receiving one from it, with faults on demand.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fault_plan.h"
#include "link.h"
#include "record_layout.h"
#include "transfer_settings.h"

namespace kpxsim {

struct TerminalOptions {
  revadedi::ProtocolSettings protocol;  // block check, serial numbers, sequences
  int answerWaitMs = 400;               // wait for an answer before asking with ENQ
  int linkWaitMs = 30000;               // wait for the PC to start
  int packetWaitMs = 5000;              // wait for the rest of a packet
  unsigned retryLimit = 10;
  int paceMs = 0;                       // pause before each packet or answer (a slow terminal)
  unsigned lineBaud = 0;                // when set, packets take their time on a line this fast
  FaultRates faults;
};

struct TerminalReport {
  bool ok = false;
  std::string error;                    // why it failed
  std::string name;                     // name field of the header, spaces cut
  unsigned total = 0;                   // record count of the header
  revadedi::FileKind kind = revadedi::FileKind::Field;
  revadedi::FieldTable fields;
  std::vector<std::vector<uint8_t>> records;  // received records (fields joined)
  unsigned naksSent = 0;
  unsigned naksReceived = 0;
  FaultCounts faults;
};

// A file the terminal sends.
struct TerminalFile {
  std::string name;                     // for the header's name field
  revadedi::FileKind kind = revadedi::FileKind::Field;
  revadedi::FieldTable fields;
  std::vector<std::vector<uint8_t>> records;  // each of the record length
  // Raw bytes between SOH and the terminator, to send a malformed header.
  std::optional<std::vector<uint8_t>> rawHeader;
  std::optional<unsigned> headerCount;  // count to announce instead of the real one
};

// Plays a terminal that sends `file` (the PC receives).
TerminalReport sendFromTerminal(revadedi::Link& link, const TerminalOptions& options,
                                const TerminalFile& file);

// Plays a terminal that receives a file (the PC sends).
TerminalReport receiveOnTerminal(revadedi::Link& link, const TerminalOptions& options);

// Sleeps for the time `bytes` take on a line of `baud` (nothing when 0).
void waitLineTime(size_t bytes, unsigned baud);

// Records of a text file: one per line (CR LF or LF), padded to `length`
// with spaces (kind 0) or '0' (fixed kinds).
std::vector<std::vector<uint8_t>> recordsFromLines(const std::string& text, unsigned length,
                                                   revadedi::FileKind kind);

}  // namespace kpxsim
