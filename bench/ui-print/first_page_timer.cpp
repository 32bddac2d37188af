// Times a program from its start to the moment a print preview page is on
// the X screen: the grey surround of the preview and ink on white paper in
// one of a few rows across the screen. Prints the milliseconds.
// Usage: first_page_timer COMMAND [ARG...]   (DISPLAY names the X server)
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// A row of 32-bit pixels (0x00RRGGBB) of the root window.
std::vector<uint32_t> row(xcb_connection_t* c, xcb_window_t root, int width, int y) {
  auto cookie = xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, 0, static_cast<int16_t>(y),
                              static_cast<uint16_t>(width), 1, ~0u);
  xcb_get_image_reply_t* reply = xcb_get_image_reply(c, cookie, nullptr);
  std::vector<uint32_t> pixels;
  if (!reply) return pixels;
  const auto* data = reinterpret_cast<const uint32_t*>(xcb_get_image_data(reply));
  const int n = xcb_get_image_data_length(reply) / 4;
  pixels.assign(data, data + n);
  std::free(reply);
  return pixels;
}

int grey(uint32_t p) { return static_cast<int>(((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff)) / 3; }

// Grey surround at the left edge, then white paper holding some ink.
bool pageShown(const std::vector<uint32_t>& pixels) {
  if (pixels.size() < 100 || (pixels[2] & 0xffffff) != 0x808080) return false;
  size_t first = 0, last = 0;
  for (size_t x = 0; x < pixels.size(); ++x) {
    if ((pixels[x] & 0xffffff) == 0xffffff) {
      if (first == 0) first = x;
      last = x;
    }
  }
  int ink = 0;
  for (size_t x = first; x < last; ++x) ink += grey(pixels[x]) < 96;
  return last > first + 100 && ink >= 3;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: first_page_timer COMMAND [ARG...]\n");
    return 2;
  }
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "first_page_timer: no X display\n");
    return 2;
  }
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[1], nullptr, nullptr, argv + 1, environ) != 0) {
    std::perror("first_page_timer");
    return 2;
  }
  const int rows[] = {screen->height_in_pixels / 5, screen->height_in_pixels / 3, screen->height_in_pixels / 2};
  bool shown = false;
  while (!shown && std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
    for (int y : rows) shown = shown || pageShown(row(c, screen->root, screen->width_in_pixels, y));
    if (!shown) std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
  xcb_disconnect(c);
  if (!shown) {
    std::fprintf(stderr, "first_page_timer: no preview page appeared\n");
    return 1;
  }
  std::printf("%.1f\n", ms);
  return 0;
}
