// The Qt side of the host-UI layer (internal to plugins/bind).
#pragma once

#include <string>

#include "plugins/bind/host_ui.h"

namespace brimble::qtui {

// True inside a QApplication on its own thread with a real display.
bool available();

void showMessage(const std::string& textUtf8, const std::string& captionUtf8, Icon icon);
Answer ask(const std::string& textUtf8, const std::string& captionUtf8, Icon icon, Buttons buttons,
           Answer defaultAnswer);

class Progress;
Progress* openProgress(const std::string& captionUtf8, const ProgressWindow::Layout& layout);
void setProgressText(Progress* progress, bool upper, const std::string& textUtf8);
void closeProgress(Progress* progress);

}  // namespace brimble::qtui
