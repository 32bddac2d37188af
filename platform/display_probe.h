// Whether a graphical display answers, asked before the windowing toolkit
// starts (which ends the process when the display it is told of is not
// there).
#pragma once

namespace tabulon::platform {

// True when the X server named by DISPLAY accepts a connection (with the
// user's authorisation), or the Wayland compositor named by
// WAYLAND_DISPLAY accepts one on its socket. False without either
// variable, or when neither answers.
bool displayAnswers();

}  // namespace tabulon::platform
