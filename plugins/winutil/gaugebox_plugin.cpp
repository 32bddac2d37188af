// Gaugebox's exported functions and its bind table. At most one progress
// window exists; it lives from udf_Open to udf_Close on the host's thread.
#include <QApplication>
#include <QPointer>

#include <cstdint>
#include <cstdlib>

#include "plugins/bind/bind_table.h"
#include "plugins/bind/host_args.h"
#include "plugins/winutil/gauge_window.h"
#include "plugins/winutil/host_text.h"

namespace {

QPointer<gaugebox::GaugeWindow> g_window;
int32_t g_maximum = 0;
int32_t g_openResult = 1;
int32_t g_closeResult = 1;
int32_t g_setPosResult = 1;

using brimble::numberArgument;

// The bar's range is 16 bits wide.
int barRange(int32_t maximum) { return static_cast<int>(static_cast<uint32_t>(maximum) & 0xFFFFu); }

// The window needs a Qt application. A host without one gets one made here
// when the process can show windows (a display, or a Qt platform chosen
// through QT_QPA_PLATFORM); it lives as long as the process.
bool haveApplication() {
  if (QCoreApplication::instance() != nullptr) {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
  }
  const auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0';
  };
  if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("QT_QPA_PLATFORM")) return false;
  static int argc = 1;
  static char name[] = "gaugebox";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  return true;
}

QWidget* ownerFor(int32_t handle) {
  if (handle == 0) return nullptr;
  return QWidget::find(static_cast<WId>(static_cast<uint32_t>(handle)));
}

}  // namespace

extern "C" {

BRIMBLE_EXPORT int32_t* udf_Open(int32_t* owner, char* caption, char* first, char* second, int32_t* maximum) {
  g_openResult = 1;
  g_maximum = numberArgument(maximum);
  if (g_window) return &g_openResult;
  if (!haveApplication()) return &g_openResult;
  auto* window = new gaugebox::GaugeWindow(ownerFor(numberArgument(owner)));
  window->setWindowTitle(winutil::fromHost(caption));
  window->setTexts(winutil::fromHost(first), winutil::fromHost(second));
  window->setRange(barRange(g_maximum));
  window->show();
  window->raise();
  window->activateWindow();
  g_window = window;
  g_openResult = 0;
  return &g_openResult;
}

BRIMBLE_EXPORT int32_t* udf_SetPos(char* first, char* second, int32_t* position) {
  g_setPosResult = 1;
  if (g_window) {
    g_window->setTexts(winutil::fromHost(first), winutil::fromHost(second));
    g_window->setPosition(numberArgument(position));
    g_setPosResult = 0;
  }
  return &g_setPosResult;
}

BRIMBLE_EXPORT int32_t* udf_Close() {
  g_closeResult = 1;
  if (g_window) {
    g_window->setPosition(g_maximum);
    g_window->closeForGood();
    delete g_window.data();
    g_window = nullptr;
    g_closeResult = 0;
  }
  return &g_closeResult;
}

}  // extern "C"

BRIMBLE_BIND_TABLE("GAUGEBOX",
    BRIMBLE_ENTRY_AS("Open", udf_Open, "LAAALL"),
    BRIMBLE_ENTRY_AS("Close", udf_Close, "L"),
    BRIMBLE_ENTRY_AS("SetPos", udf_SetPos, "AALL"));
