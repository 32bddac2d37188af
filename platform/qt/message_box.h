// Messages and questions to the user: a message box inside a Qt
// application on a real display; without one (no application, or Qt's
// offscreen platform) the text goes to stderr and a question takes its
// default button, so a program started without a screen still says what
// went wrong. A hook, installed by a test or an embedding program, sees
// every message and question first and answers the questions.
//
// Texts are UTF-8.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class QMessageBox;
class QWidget;

namespace tabulon::platform {

enum class MessageKind { Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageAnswer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

// The caption of messages that have none of their own.
inline constexpr const char* kProgramCaption = "Tabulon";

// Whether messages appear on a screen (false: they go to stderr).
bool messageBoxesShown();

// Shows `text` (lines separated by "\n") and waits until the user closes
// the box. `parent` null takes the active window.
void showMessage(std::string_view text, MessageKind kind = MessageKind::Error, QWidget* parent = nullptr);
void showMessage(std::string_view text, std::string_view caption, MessageKind kind,
                 QWidget* parent = nullptr);

// Asks and waits; returns one of the answers the buttons offer (closing
// the box counts as Cancel, or No for Yes/No).
MessageAnswer ask(std::string_view text, std::string_view caption, MessageButtons buttons,
                  MessageAnswer defaultAnswer, MessageKind kind = MessageKind::Question,
                  QWidget* parent = nullptr);

// What the hook is told. For a message, buttons is Ok.
struct MessageEvent {
  std::string text;
  std::string caption;
  MessageKind kind = MessageKind::Information;
  MessageButtons buttons = MessageButtons::Ok;
  MessageAnswer defaultAnswer = MessageAnswer::Ok;
  bool question = false;
};

// Sets up a box for an event: icon, caption, text, its buttons with the
// captions a Japanese user knows ("キャンセル", "はい", "いいえ") and the default.
void prepareMessageBox(QMessageBox& box, const MessageEvent& e);

// Returns the answer to a question; an answer the buttons do not offer
// takes the default. The return value is ignored for messages.
using MessageHook = std::function<MessageAnswer(const MessageEvent&)>;

// Installs a hook (an empty one restores the normal behaviour) and returns
// the one it replaces.
MessageHook setMessageHook(MessageHook hook);

}  // namespace tabulon::platform
