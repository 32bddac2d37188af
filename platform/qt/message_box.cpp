/*
 * Wraps a message or question in a MessageEvent and sends it through deliver(), which picks one of
 * three ways out: the installed hook, stderr or a modal QMessageBox. showMessage() and ask()
 * differ in what they put into the event. ask() also makes sure that the default answer is one the
 * buttons offer, and the later steps rely on that. The installed hook is the state shared between
 * calls.
 */
#include "platform/qt/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <iostream>
#include <utility>

namespace tabulon::platform {
namespace {

// Holds the installed hook; an empty one means no hook. As a local static it is built on first
// use, so a static initialiser elsewhere can already install one.
MessageHook& hook() {
  static MessageHook installed;
  return installed;
}

QString toQString(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

bool offered(MessageAnswer answer, MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok: return answer == MessageAnswer::Ok;
    case MessageButtons::OkCancel: return answer == MessageAnswer::Ok || answer == MessageAnswer::Cancel;
    case MessageButtons::YesNo: return answer == MessageAnswer::Yes || answer == MessageAnswer::No;
  }
  return false;
}

const char* answerWord(MessageAnswer answer) {
  switch (answer) {
    case MessageAnswer::Ok: return "OK";
    case MessageAnswer::Cancel: return "Cancel";
    case MessageAnswer::Yes: return "Yes";
    case MessageAnswer::No: return "No";
  }
  return "?";
}

// Each line of the text gets the program prefix, and a question ends with the answer taken: "a\nb"
// with Cancel prints "tabulon: a", then "tabulon: b -> Cancel". `answer` is null for a plain
// message.
void toStderr(std::string_view text, std::string_view caption, const char* answer) {
  std::cerr << "tabulon: ";
  if (!caption.empty() && caption != kProgramCaption) std::cerr << "[" << caption << "] ";
  for (const char c : text) {
    std::cerr << c;
    if (c == '\n') std::cerr << "tabulon: ";
  }
  if (answer != nullptr) std::cerr << " -> " << answer;
  std::cerr << "\n";
}

QMessageBox::Icon iconOf(MessageKind kind) {
  switch (kind) {
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Question: return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButton buttonOf(MessageAnswer answer) {
  switch (answer) {
    case MessageAnswer::Ok: return QMessageBox::Ok;
    case MessageAnswer::Cancel: return QMessageBox::Cancel;
    case MessageAnswer::Yes: return QMessageBox::Yes;
    case MessageAnswer::No: return QMessageBox::No;
  }
  return QMessageBox::Ok;
}

QMessageBox::StandardButtons buttonsOf(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::Ok: break;
  }
  return QMessageBox::Ok;
}

MessageAnswer runBox(const MessageEvent& e, QWidget* parent) {
  QMessageBox box(parent != nullptr ? parent : QApplication::activeWindow());
  prepareMessageBox(box, e);
  switch (box.exec()) {
    case QMessageBox::Ok: return MessageAnswer::Ok;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    default: break;
  }
  // Closed with Escape or the window's close button.
  return e.buttons == MessageButtons::YesNo ? MessageAnswer::No
         : e.buttons == MessageButtons::Ok  ? MessageAnswer::Ok
                                            : MessageAnswer::Cancel;
}

MessageAnswer deliver(const MessageEvent& e, QWidget* parent) {
  // The hook comes before the display check, so it also gets events when there is no QApplication.
  // An answer that does not fit is replaced: Cancel to a YesNo question gives e.defaultAnswer.
  if (hook()) {
    const MessageAnswer answer = hook()(e);
    return e.question && offered(answer, e.buttons) ? answer : e.defaultAnswer;
  }
  if (!messageBoxesShown()) {
    toStderr(e.text, e.caption, e.question ? answerWord(e.defaultAnswer) : nullptr);
    return e.defaultAnswer;
  }
  return runBox(e, parent);
}

}  // namespace

bool messageBoxesShown() {
  // The cast gives null both without an application and for one that is not a QApplication.
  // Widgets need that class and must be used on its thread.
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (app == nullptr || QThread::currentThread() != app->thread()) return false;
  const QString name = QGuiApplication::platformName();
  return name != QLatin1String("offscreen") && name != QLatin1String("minimal");
}

void showMessage(std::string_view text, MessageKind kind, QWidget* parent) {
  showMessage(text, kProgramCaption, kind, parent);
}

void showMessage(std::string_view text, std::string_view caption, MessageKind kind, QWidget* parent) {
  // buttons, defaultAnswer and question keep their initial values (Ok, Ok, false), which marks the
  // event as a message; the answer from deliver() is dropped.
  MessageEvent e;
  e.text = std::string(text);
  e.caption = std::string(caption);
  e.kind = kind;
  deliver(e, parent);
}

MessageAnswer ask(std::string_view text, std::string_view caption, MessageButtons buttons,
                  MessageAnswer defaultAnswer, MessageKind kind, QWidget* parent) {
  MessageEvent e;
  e.text = std::string(text);
  e.caption = std::string(caption);
  e.kind = kind;
  e.buttons = buttons;
  // A default the buttons lack becomes the affirmative one: Ok given for YesNo turns into Yes, and
  // Yes given for OkCancel into Ok. Without this, deliver() could return an answer the question
  // did not offer.
  e.defaultAnswer = offered(defaultAnswer, buttons) ? defaultAnswer
                    : buttons == MessageButtons::YesNo ? MessageAnswer::Yes
                                                       : MessageAnswer::Ok;
  e.question = true;
  return deliver(e, parent);
}

// Handing the old hook back lets the caller restore it with a second call.
MessageHook setMessageHook(MessageHook replacement) {
  MessageHook previous = std::move(hook());
  hook() = std::move(replacement);
  return previous;
}

void prepareMessageBox(QMessageBox& box, const MessageEvent& e) {
  box.setIcon(iconOf(e.kind));
  box.setWindowTitle(toQString(e.caption));
  box.setText(toQString(e.text));
  // The buttons must exist before their captions and the default are set. button() returns null
  // for one the box does not have, hence the check in the loop; OK keeps Qt's caption.
  box.setStandardButtons(buttonsOf(e.buttons));
  // Qt's own captions are English without its translations.
  for (auto [button, caption] : {std::pair{QMessageBox::Cancel, "キャンセル"}, std::pair{QMessageBox::Yes, "はい(&Y)"},
                                 std::pair{QMessageBox::No, "いいえ(&N)"}})
    if (QAbstractButton* b = box.button(button)) b->setText(QString::fromUtf8(caption));
  box.setDefaultButton(buttonOf(e.defaultAnswer));
}

}  // namespace tabulon::platform
