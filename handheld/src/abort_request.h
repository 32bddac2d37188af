// The abort request: one byte that any thread may set, and a pipe that
// wakes a transfer waiting on its line at once.
#pragma once

#include <atomic>
#include <cstdint>

namespace revadedi {

class AbortRequest {
 public:
  static AbortRequest& instance();

  void request(uint8_t code);
  void clear();
  bool requested() const { return code_.load(std::memory_order_acquire) != 0; }
  // Readable while an abort is pending; -1 when no pipe could be made.
  int wakeDescriptor() const { return pipe_[0]; }

 private:
  AbortRequest();
  std::atomic<uint8_t> code_{0};
  int pipe_[2] = {-1, -1};
};

}  // namespace revadedi
