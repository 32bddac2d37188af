// The file side of a send, as the send state machine sees it.
#pragma once

#include <cstdint>
#include <vector>

#include "packets.h"

namespace revadedi {

class SendSource {
 public:
  virtual ~SendSource() = default;
  // Values of the header packet; false when they cannot be given.
  virtual bool header(HeaderValues& out) = 0;
  // Reads the next record (record length bytes). Returns 0 or a result
  // code (71 unreadable, 6 too long).
  virtual int nextRecord(std::vector<uint8_t>& record) = 0;
};

}  // namespace revadedi
