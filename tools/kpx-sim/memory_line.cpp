/*
 * Joins two ends in one process: a write on one end appends to the other's inbox and wakes the
 * waiting threads. Both ends share the line's mutex, condition variable and random generator.
 */
#include "memory_line.h"

#include <chrono>

namespace kpxsim {

MemoryLine::MemoryLine() {
  pc_.line_ = terminal_.line_ = this;
  pc_.peer_ = &terminal_;
  terminal_.peer_ = &pc_;
}

void MemoryLine::setParityErrors(double toPc, double toTerminal, uint32_t seed) {
  std::lock_guard lock(mutex_);
  pc_.parity_ = toPc;
  terminal_.parity_ = toTerminal;
  rng_.seed(seed);
}

void MemoryLine::End::clearReceive() {
  std::lock_guard lock(line_->mutex_);
  inbox_.clear();
}

void MemoryLine::End::write(std::span<const uint8_t> bytes) {
  {
    std::lock_guard lock(line_->mutex_);
    std::uniform_real_distribution<double> u(0, 1);
    for (uint8_t b : bytes) {
      // With a rate of 0 no random number is drawn.
      bool bad = peer_->parity_ > 0 && u(line_->rng_) < peer_->parity_;
      if (bad) ++line_->marked_;
      peer_->inbox_.push_back({b, bad});
    }
  }
  // Both ends wait on the same condition, so all waiters are woken and each checks its own inbox.
  line_->arrived_.notify_all();
}

std::optional<revadedi::LineByte> MemoryLine::End::readByte() {
  std::lock_guard lock(line_->mutex_);
  if (inbox_.empty()) return std::nullopt;
  revadedi::LineByte b = inbox_.front();
  inbox_.pop_front();
  return b;
}

void MemoryLine::End::wait(int timeoutMs, int) {
  std::unique_lock lock(line_->mutex_);
  auto ready = [this] { return !inbox_.empty(); };
  // A negative timeout still returns after 100 ms, possibly with no byte, so callers must check
  // again.
  if (timeoutMs < 0) {
    line_->arrived_.wait_for(lock, std::chrono::milliseconds(100), ready);
  } else {
    line_->arrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
  }
}

}  // namespace kpxsim
