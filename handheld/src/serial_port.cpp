#include "serial_port.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "result_code.h"

namespace revadedi {

namespace {

// Longest time one write may wait for room in the driver's queue.
constexpr int kWriteStallMs = 5000;

speed_t standardSpeed(uint32_t baud) {
  switch (baud) {
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return 0;
  }
}

bool noModemLines(int error) { return error == ENOTTY || error == EINVAL; }

}  // namespace

std::string portDevicePath(unsigned port) {
  std::string var = "REVADEDI32_COM" + std::to_string(port);
  const char* named = std::getenv(var.c_str());
  if (named && *named) return named;
  return "/dev/ttyS" + std::to_string(port - 1);
}

SerialPort::~SerialPort() { close(); }

int SerialPort::open(const std::string& device) {
  close();
  int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return result::kPortNotOpened;
  // Exclusive: no other open of the tty, and no other process using it.
  if (!isatty(fd) || ioctl(fd, TIOCEXCL) != 0 || flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return result::kPortNotOpened;
  }
  fd_ = fd;
  int status = 0;
  modemLines_ = !(ioctl(fd_, TIOCMGET, &status) != 0 && noModemLines(errno));
  decoder_.reset();
  rawPos_ = rawLen_ = 0;
  // Linux sizes the driver's queues itself; there is nothing to set here.
  if (cts()) clearTransmit();
  clearReceive();
  return result::kOk;
}

int SerialPort::configure(const LineSettings& line) {
  termios t{};
  if (tcgetattr(fd_, &t) != 0) return result::kBadCommand;
  // Binary: no translation, no echo, no signals, bytes as they come.
  t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | IGNPAR | ISTRIP | INLCR | IGNCR | ICRNL |
                                      IXON | IXOFF | IXANY | IMAXBEL | IUCLC);
  // Parity checking on; bad bytes arrive marked.
  t.c_iflag |= INPCK | PARMRK;
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
  t.c_cflag |= CREAD | CLOCAL | (line.dataBits == 7 ? CS7 : CS8);
  if (line.stopBits == 2) t.c_cflag |= CSTOPB;
  if (line.parity != Parity::None) t.c_cflag |= PARENB;
  if (line.parity == Parity::Odd) t.c_cflag |= PARODD;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  t.c_cc[VSTART] = 0x11;
  t.c_cc[VSTOP] = 0x13;

  speed_t speed = standardSpeed(line.baud);
  if (speed != 0) {
    if (cfsetispeed(&t, speed) != 0 || cfsetospeed(&t, speed) != 0) return result::kBadCommand;
  }
  if (tcsetattr(fd_, TCSANOW, &t) != 0) return result::kBadCommand;
  if (speed == 0 && setCustomBaud(fd_, line.baud) != 0) return result::kBadCommand;

  int lines = TIOCM_DTR | TIOCM_RTS;
  if (ioctl(fd_, TIOCMBIS, &lines) != 0 && !noModemLines(errno)) return result::kBadCommand;
  return result::kOk;
}

void SerialPort::close() {
  if (fd_ < 0) return;
  // On a pseudo-terminal the "transmit queue" is what the other side has
  // not read yet; flushing it would take the last answer away.
  if (modemLines_ && cts()) clearTransmit();
  ioctl(fd_, TIOCNXCL);  // the tty may outlive this open (a pty kept by its peer)
  flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

bool SerialPort::cts() {
  if (fd_ < 0) return false;
  if (!modemLines_) return true;
  int status = 0;
  if (ioctl(fd_, TIOCMGET, &status) != 0) return noModemLines(errno);
  return (status & TIOCM_CTS) != 0;
}

void SerialPort::clearTransmit() {
  if (fd_ >= 0) tcflush(fd_, TCOFLUSH);
}

void SerialPort::clearReceive() {
  if (fd_ < 0) return;
  tcflush(fd_, TCIFLUSH);
  rawPos_ = rawLen_ = 0;
  decoder_.reset();
}

void SerialPort::write(std::span<const uint8_t> bytes) {
  size_t done = 0;
  int64_t giveUp = nowMs() + kWriteStallMs;
  while (fd_ >= 0 && done < bytes.size()) {
    ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return;  // the line is gone; timeouts follow
    int left = static_cast<int>(giveUp - nowMs());
    if (left <= 0) return;
    pollfd p{fd_, POLLOUT, 0};
    poll(&p, 1, left);
  }
}

bool SerialPort::fill() {
  if (rawPos_ < rawLen_) return true;
  if (fd_ < 0) return false;
  for (;;) {
    ssize_t n = ::read(fd_, raw_, sizeof raw_);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    rawPos_ = 0;
    rawLen_ = static_cast<size_t>(n);
    return true;
  }
}

std::optional<LineByte> SerialPort::readByte() {
  while (fill()) {
    if (auto b = decoder_.feed(raw_[rawPos_++])) return b;
  }
  return std::nullopt;
}

void SerialPort::wait(int timeoutMs, int wakeFd) {
  if (rawPos_ < rawLen_) return;
  pollfd p[2] = {{fd_, POLLIN, 0}, {wakeFd, POLLIN, 0}};
  int n = poll(p, wakeFd >= 0 ? 2 : 1, timeoutMs);
  if (n > 0 && (p[0].revents & (POLLERR | POLLHUP | POLLNVAL)) && !(p[0].revents & POLLIN)) {
    // A line without a peer: do not spin, let the timer decide.
    int rest = timeoutMs < 0 ? 50 : (timeoutMs > 50 ? 50 : timeoutMs);
    poll(nullptr, 0, rest);
  }
}

}  // namespace revadedi
