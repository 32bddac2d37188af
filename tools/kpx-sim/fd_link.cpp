/*
 * Carries bytes between the terminal code and a descriptor, reading in blocks and handing them out
 * singly. readByte refills the buffer only once it is used up, and wait looks at the same
 * positions before it sleeps.
 */
#include "fd_link.h"

#include <cerrno>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "serial_port.h"

namespace kpxsim {

void FdLink::write(std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      pollfd p{fd_, POLLOUT, 0};
      // After 5 s without room the remaining bytes are dropped, and the caller is not told.
      if (poll(&p, 1, 5000) <= 0) return;
    } else if (!(n < 0 && errno == EINTR)) {
      return;
    }
  }
}

std::optional<revadedi::LineByte> FdLink::readByte() {
  if (pos_ == len_) {
    ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
    if (n <= 0) return std::nullopt;
    pos_ = 0;
    len_ = static_cast<size_t>(n);
  }
  return revadedi::LineByte{buffer_[pos_++], false};
}

void FdLink::wait(int timeoutMs, int wakeFd) {
  // Bytes already in the buffer are invisible to poll, so sleeping here would delay them.
  if (pos_ < len_) return;
  pollfd p[2] = {{fd_, POLLIN, 0}, {wakeFd, POLLIN, 0}};
  int n = poll(p, wakeFd >= 0 ? 2 : 1, timeoutMs);
  if (n > 0 && !(p[0].revents & POLLIN) && (p[0].revents & (POLLHUP | POLLERR))) {
    // The other side has closed; sleep instead of spinning.
    poll(nullptr, 0, timeoutMs < 0 || timeoutMs > 20 ? 20 : timeoutMs);
  }
}

bool configureRawDevice(int fd, unsigned baud) {
  termios t{};
  if (tcgetattr(fd, &t) != 0) return false;
  cfmakeraw(&t);
  t.c_cflag |= CREAD | CLOCAL;
  // With both at 0, read returns at once when nothing has arrived.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  if (tcsetattr(fd, TCSANOW, &t) != 0) return false;
  return revadedi::setCustomBaud(fd, baud) == 0;
}

}  // namespace kpxsim
