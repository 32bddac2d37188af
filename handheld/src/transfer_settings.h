// Line and protocol settings of one transfer, with their defaults.
#pragma once

#include <cstdint>

#include "byte_sequence.h"

namespace revadedi {

enum class Parity { None, Odd, Even };

struct LineSettings {
  unsigned port = 1;  // COM1 to COM99
  uint32_t baud = 19200;
  Parity parity = Parity::None;
  unsigned dataBits = 8;
  unsigned stopBits = 1;
};

struct ProtocolSettings {
  bool blockCheck = true;
  bool serialNumbers = true;
  uint32_t linkWait = 30;  // seconds, 0 = no limit
  ByteSequence soh{0x01};
  ByteSequence stx{0x02};
  ByteSequence etx{0x03};
  ByteSequence etb{0x03};
  ByteSequence sep{};
};

bool isSupportedBaud(uint32_t baud);

// Timing in 10 ms ticks.
inline constexpr uint32_t kShortWaitTicks = 303;
inline constexpr uint32_t kReceiveWaitTicks = 3003;
inline constexpr uint32_t kCountLinesTicks = 1500;

// Wait after sending `bytes` bytes: the time on the line plus a short wait.
uint32_t packetWaitTicks(uint32_t bytes, uint32_t baud);
// Number of short-wait steps the link wait is made of (0 = no limit).
uint32_t linkWaitSteps(uint32_t linkWaitSeconds);

}  // namespace revadedi
