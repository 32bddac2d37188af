#include "render/fonts/fontconfig_setup.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <mutex>
#include <thread>

namespace tabulon::render::fonts {
namespace {

struct SetUp {
  std::mutex mutex;
  std::thread thread;
  bool started = false;
  bool done = false;
  // A set-up still running when the program ends is waited for.
  ~SetUp() {
    if (thread.joinable()) thread.join();
  }
};

SetUp& setUp() {
  static SetUp instance;
  return instance;
}

}  // namespace

void startFontconfigSetUp() {
  SetUp& s = setUp();
  std::lock_guard lock(s.mutex);
  if (s.started || s.done) return;
  s.started = true;
  s.thread = std::thread([] { FcInit(); });
}

void awaitFontconfig() {
  SetUp& s = setUp();
  std::lock_guard lock(s.mutex);
  if (s.done) return;
  if (s.thread.joinable()) {
    s.thread.join();
  } else {
    FcInit();
  }
  s.done = true;
}

void finishFontconfigAtExit() {
  std::atexit([] {
    SetUp& s = setUp();
    {
      std::lock_guard lock(s.mutex);
      if (!s.started && !s.done) return;
    }
    awaitFontconfig();
    FcFini();
  });
}

}  // namespace tabulon::render::fonts
