// A serial port on termios: "COMn" is the device named by
// $REVADEDI32_COM<n>, else /dev/ttyS<n-1>.
#pragma once

#include <string>
#include <vector>

#include "link.h"
#include "transfer_settings.h"

namespace revadedi {

std::string portDevicePath(unsigned port);

class SerialPort : public Link {
 public:
  SerialPort() = default;
  ~SerialPort() override;
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Opens the device exclusively: 0, or 75 when it cannot be opened.
  int open(const std::string& device);
  // Line settings, binary raw mode with parity marks, DTR and RTS on:
  // 0, or 9 when the driver refuses them.
  int configure(const LineSettings& line);
  // Clears the transmit queue when CTS is on and closes.
  void close();
  bool isOpen() const { return fd_ >= 0; }
  // True when the device has modem lines (a pseudo-terminal has none).
  bool hasModemLines() const { return modemLines_; }

  bool cts() override;
  void clearTransmit() override;
  void clearReceive() override;
  void write(std::span<const uint8_t> bytes) override;
  std::optional<LineByte> readByte() override;
  void wait(int timeoutMs, int wakeFd) override;
  int64_t nowMs() override { return clock_.nowMs(); }

 private:
  bool fill();

  int fd_ = -1;
  bool modemLines_ = true;
  MonotonicClock clock_;
  ParityMarkDecoder decoder_;
  uint8_t raw_[4096];
  size_t rawPos_ = 0;
  size_t rawLen_ = 0;
};

// Sets a speed that termios has no constant for (termios2). 0 or errno.
int setCustomBaud(int fd, unsigned baud);

}  // namespace revadedi
