// A raw byte line on a file descriptor (a pseudo-terminal's master side or
// a serial device), for the terminal's side of the protocol.
#pragma once

#include "link.h"

namespace kpxsim {

class FdLink : public revadedi::Link {
 public:
  explicit FdLink(int fd) : fd_(fd) {}

  bool cts() override { return true; }
  void clearTransmit() override {}
  void clearReceive() override {}
  void write(std::span<const uint8_t> bytes) override;
  std::optional<revadedi::LineByte> readByte() override;
  void wait(int timeoutMs, int wakeFd) override;
  int64_t nowMs() override { return clock_.nowMs(); }

 private:
  int fd_;
  revadedi::MonotonicClock clock_;
  uint8_t buffer_[4096];
  size_t pos_ = 0;
  size_t len_ = 0;
};

// Sets a serial device to raw 8-bit mode at `baud`; false on failure.
bool configureRawDevice(int fd, unsigned baud);

}  // namespace kpxsim
