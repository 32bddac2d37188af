// Two ends of a serial line in memory, for running the PC's and the
// terminal's state machines against each other in one process. Bytes may
// arrive marked with a parity error, which a pseudo-terminal cannot carry.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <random>

#include "link.h"

namespace kpxsim {

class MemoryLine {
 public:
  class End : public revadedi::Link {
   public:
    bool cts() override { return true; }
    void clearTransmit() override {}
    void clearReceive() override;
    void write(std::span<const uint8_t> bytes) override;
    std::optional<revadedi::LineByte> readByte() override;
    void wait(int timeoutMs, int wakeFd) override;
    int64_t nowMs() override { return clock_.nowMs(); }

   private:
    friend class MemoryLine;
    MemoryLine* line_ = nullptr;
    std::deque<revadedi::LineByte> inbox_;
    End* peer_ = nullptr;
    double parity_ = 0;  // chance that a byte this end receives is marked bad
    revadedi::MonotonicClock clock_;
  };

  MemoryLine();
  End& pc() { return pc_; }
  End& terminal() { return terminal_; }
  // Chance per byte of a parity error on the way to each side.
  void setParityErrors(double toPc, double toTerminal, uint32_t seed);
  unsigned parityErrors() const { return marked_; }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::mt19937 rng_{1};
  unsigned marked_ = 0;
  End pc_;
  End terminal_;
};

}  // namespace kpxsim
