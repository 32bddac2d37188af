// Icons of the toolbar buttons: the desktop's icon theme where it has one
// for the command, else a picture of our own, so the bars look right on a
// machine without any icon theme.
#pragma once

#include <QIcon>

namespace tabulon::ui {

QIcon commandIcon(int id);
// Our own picture of the command (a null icon when it has none).
QIcon drawnCommandIcon(int id);

}  // namespace tabulon::ui
