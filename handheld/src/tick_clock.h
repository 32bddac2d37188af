// The 10 ms tick timer of a transfer on a clock that the line provides
// (the monotonic clock for a port, a simulated one for a byte buffer).
#pragma once

#include <cstdint>

namespace revadedi {

class TickClock {
 public:
  virtual ~TickClock() = default;
  // Milliseconds on a clock that never goes back.
  virtual int64_t nowMs() = 0;
};

class TickTimer {
 public:
  static constexpr int64_t kTickMs = 10;

  explicit TickTimer(TickClock& clock) : clock_(clock) {}

  void arm(uint32_t ticks) {
    deadline_ = clock_.nowMs() + static_cast<int64_t>(ticks) * kTickMs;
    armed_ = true;
  }
  void cancel() { armed_ = false; }
  bool armed() const { return armed_; }
  bool fired() { return armed_ && clock_.nowMs() >= deadline_; }
  // Milliseconds until the timer fires (0 when it has), -1 when not armed.
  int remainingMs() {
    if (!armed_) return -1;
    int64_t left = deadline_ - clock_.nowMs();
    return left <= 0 ? 0 : static_cast<int>(left > 0x7fffffff ? 0x7fffffff : left);
  }

 private:
  TickClock& clock_;
  int64_t deadline_ = 0;
  bool armed_ = false;
};

// The monotonic clock of the system; false from works() when it cannot
// be read (a timer cannot be started then).
class MonotonicClock : public TickClock {
 public:
  int64_t nowMs() override;
  static bool works();
};

}  // namespace revadedi
