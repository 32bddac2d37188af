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

// What FcInit does, less the parse of fontconfig's folder of rule
// templates (several dozen files it only reads for their descriptions, a
// third of its set-up time): the configuration fontconfig itself would
// load (FONTCONFIG_FILE or the system's file with everything it includes,
// the user's files too), its fonts, made current. Anything out of the
// ordinary (no configuration file, no cache folder named) is left to
// FcInit, which knows its fallbacks and warnings. Made current without
// regard to another configuration, so only for programs in which nothing
// else asks fontconfig before the set-up ends.
void loadConfiguration() {
  FcConfig* config = FcConfigCreate();
  bool loaded = config && FcConfigParseAndLoad(config, nullptr, FcTrue);
  if (loaded) {
    FcStrList* cacheDirs = FcConfigGetCacheDirs(config);
    loaded = cacheDirs && FcStrListNext(cacheDirs) != nullptr;
    if (cacheDirs) FcStrListDone(cacheDirs);
  }
  loaded = loaded && FcConfigBuildFonts(config) && FcConfigSetCurrent(config);
  // The current configuration holds its own reference.
  if (config) FcConfigDestroy(config);
  if (!loaded) FcInit();
}

}  // namespace

void startFontconfigSetUp(FontconfigUsers users) {
  SetUp& s = setUp();
  std::lock_guard lock(s.mutex);
  if (s.started || s.done) return;
  s.started = true;
  if (users == FontconfigUsers::OnlyThroughThis) {
    s.thread = std::thread(loadConfiguration);
  } else {
    s.thread = std::thread([] { FcInit(); });
  }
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
