#include "render/fonts/fontconfig_setup.h"

#include <fontconfig/fontconfig.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "render/fonts/scaled_face.h"

namespace tabulon::render::fonts {
namespace {

struct SetUp {
  std::mutex mutex;
  std::condition_variable loaded;
  std::thread thread;
  bool started = false;
  bool configured = false;  // the set-up thread has loaded the configuration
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

void startFontconfigSetUp(FontconfigUsers users, void (*afterOpening)(const FontFace&)) {
  SetUp& s = setUp();
  std::lock_guard lock(s.mutex);
  if (s.started || s.done) return;
  s.started = true;
  // With only this folder using fontconfig, the thread loads the
  // configuration itself, then goes on to find and open the usual faces
  // beside the page asking for its first one.
  const bool own = users == FontconfigUsers::OnlyThroughThis;
  s.thread = std::thread([&s, own, afterOpening] {
    if (own) {
      loadConfiguration();
    } else {
      FcInit();
    }
    {
      std::lock_guard configuredLock(s.mutex);
      s.configured = true;
    }
    s.loaded.notify_all();
    if (own) openUsualFaces(afterOpening);
  });
}

void awaitFontconfig() {
  SetUp& s = setUp();
  std::unique_lock lock(s.mutex);
  if (s.done) return;
  if (s.started) {
    s.loaded.wait(lock, [&s] { return s.configured; });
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
    // The set-up thread may still be opening faces.
    if (s.thread.joinable()) s.thread.join();
    FcFini();
  });
}

}  // namespace tabulon::render::fonts
