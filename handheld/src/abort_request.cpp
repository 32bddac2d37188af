/*
 * Pairs an atomic code with a non-blocking pipe. A request stores the code before it writes the
 * wake byte, so a woken thread finds the code set; clearing resets the code and drains the pipe.
 */
#include "abort_request.h"

#include <fcntl.h>
#include <unistd.h>

namespace revadedi {

AbortRequest& AbortRequest::instance() {
  static AbortRequest request;
  return request;
}

AbortRequest::AbortRequest() {
  if (pipe2(pipe_, O_NONBLOCK | O_CLOEXEC) != 0) pipe_[0] = pipe_[1] = -1;
}

void AbortRequest::request(uint8_t code) {
  code_.store(code, std::memory_order_release);
  if (pipe_[1] >= 0) {
    uint8_t b = 1;
    ssize_t n = ::write(pipe_[1], &b, 1);  // a full pipe is already awake
    (void)n;
  }
}

void AbortRequest::clear() {
  code_.store(0, std::memory_order_release);
  if (pipe_[0] < 0) return;
  uint8_t drain[64];
  while (::read(pipe_[0], drain, sizeof drain) > 0) {
  }
}

}  // namespace revadedi
