// The desktop's active window, remembered at start and activated again at
// exit so that the foreground returns to the program that started us. On
// X11 this is the window manager's _NET_ACTIVE_WINDOW property of the root
// window; on a platform that gives no way, nothing is remembered and
// nothing happens.
#pragma once

#include <cstdint>

namespace tabulon::platform {

using WindowHandle = std::uint32_t;  // 0: none

// The window active now, 0 when unknown.
WindowHandle activeWindow();

// Asks the window manager to activate `window` (nothing for 0).
void activateWindow(WindowHandle window);

}  // namespace tabulon::platform
