// Messages to the user: a message box inside a Qt application on a real
// display; without one (no application, or Qt's offscreen platform) the
// text goes to stderr, so a program started without a screen still says
// what went wrong.
#pragma once

#include <string_view>

class QWidget;

namespace tabulon::platform {

enum class MessageKind { Information, Warning, Error };

// Whether messages appear on a screen (false: they go to stderr).
bool messageBoxesShown();

// Shows `text` (UTF-8; lines separated by "\n") and waits until the user
// closes the box. `parent` null takes the active window.
void showMessage(std::string_view text, MessageKind kind = MessageKind::Error, QWidget* parent = nullptr);

}  // namespace tabulon::platform
