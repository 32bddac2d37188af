// A Qt test host: one QApplication for the test program, the plug-ins
// loaded and called through their bind tables, and a host window shaped
// like the 4GL host's: a main window with a menu bar, a status line
// "BrimbleSTL" in a tool bar, an MDI area with one document window full of
// buttons, and a status bar.
#pragma once

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "plugins/bind/bind_client.h"

namespace winutil::testing {

QApplication& application();

// A plug-in from build/lib, loaded once.
const brimble::PluginLibrary& plugin(const char* path);

// One argument: an integer for L, a UTF-8 string for A.
using Arg = std::variant<int32_t, std::string>;
// Calls `entry`; returns the L result (or 0 when the entry has none).
int32_t call(const brimble::PluginLibrary& library, const char* entry, const std::vector<Arg>& args = {});

struct HostWindow {
  HostWindow();
  ~HostWindow();
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  QMainWindow* frame = nullptr;
  QMdiArea* client = nullptr;
  QMdiSubWindow* inner = nullptr;
  QLabel* statusLine = nullptr;
  QStatusBar* statusBar = nullptr;
  std::vector<QAbstractButton*> buttons;
};

}  // namespace winutil::testing
