// Kept apart: the kernel's termios2 header clashes with <termios.h>.
#include <asm/termbits.h>
#include <cerrno>
#include <sys/ioctl.h>

namespace revadedi {

int setCustomBaud(int fd, unsigned baud) {
  struct termios2 t2{};
  if (ioctl(fd, TCGETS2, &t2) != 0) return errno;
  t2.c_cflag &= ~CBAUD;
  t2.c_cflag |= BOTHER;
  t2.c_cflag &= ~(CIBAUD);
  t2.c_ospeed = baud;
  t2.c_ispeed = baud;
  if (ioctl(fd, TCSETS2, &t2) != 0) return errno;
  return 0;
}

}  // namespace revadedi
