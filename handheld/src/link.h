// The byte line a state machine talks over: a serial port, or a byte
// buffer in tests and fuzzing.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "tick_clock.h"

namespace revadedi {

// A received byte; `bad` when it arrived with a line error (parity,
// framing, overrun).
struct LineByte {
  uint8_t value = 0;
  bool bad = false;
};

class Link : public TickClock {
 public:
  // CTS; a line without modem lines counts as on.
  virtual bool cts() = 0;
  virtual void clearTransmit() = 0;
  virtual void clearReceive() = 0;
  // Writes all bytes (the caller decides about CTS and the receive queue).
  virtual void write(std::span<const uint8_t> bytes) = 0;
  // The next received byte if one is waiting; never blocks.
  virtual std::optional<LineByte> readByte() = 0;
  // Blocks until a byte may be waiting, `timeoutMs` passed (-1: no limit)
  // or `wakeFd` (when not -1) became readable.
  virtual void wait(int timeoutMs, int wakeFd) = 0;
};

// Decodes the marks the terminal driver puts before bytes with line
// errors: FF 00 x is a bad x, FF FF is a good FF.
class ParityMarkDecoder {
 public:
  // Feeds one raw byte; returns a decoded byte when one is complete.
  std::optional<LineByte> feed(uint8_t raw);
  void reset() { state_ = State::Plain; }

 private:
  enum class State { Plain, AfterFF, AfterFF00 };
  State state_ = State::Plain;
};

}  // namespace revadedi
