#include "plugins/bind/host_ui.h"

#include <cstdio>
#include <string>

#include "plugins/bind/host_ui_hook.h"
#include "plugins/bind/host_ui_qt.h"
#include "text/cp932.h"

namespace brimble {
namespace {

BrimbleUiHook g_hook = nullptr;
void* g_hookContext = nullptr;

// Passes an event to the installed hook; returns its answer, 0 without one.
int toHook(int kind, std::string_view text, std::string_view caption, Icon icon = Icon::None,
           Buttons buttons = Buttons::Ok, Answer defaultAnswer = Answer::Ok) {
  if (g_hook == nullptr) return 0;
  // A string_view need not end in a zero byte, but the C event needs terminated strings. These
  // copies die on return, so a hook must copy any text it wants to keep.
  const std::string textZ(text), captionZ(caption);
  const BrimbleUiEvent event{kind, textZ.c_str(), captionZ.c_str(), static_cast<int>(icon),
                             static_cast<int>(buttons), static_cast<int>(defaultAnswer)};
  return g_hook(g_hookContext, &event);
}

const char* iconWord(Icon icon) {
  switch (icon) {
    case Icon::Information: return "information";
    case Icon::Question: return "question";
    case Icon::Warning: return "warning";
    case Icon::Error: return "error";
    case Icon::None: break;
  }
  return "message";
}

const char* answerWord(Answer answer) {
  switch (answer) {
    case Answer::Ok: return "OK";
    case Answer::Cancel: return "Cancel";
    case Answer::Yes: return "Yes";
    case Answer::No: return "No";
  }
  return "?";
}

void toStderr(std::string_view text, std::string_view caption, Icon icon, const char* answer) {
  const std::string body = tabulon::text::cp932ToUtf8Lossy(text);
  const std::string title = tabulon::text::cp932ToUtf8Lossy(caption);
  if (answer != nullptr) {
    std::fprintf(stderr, "[%s] %s: %s -> %s\n", title.c_str(), iconWord(icon), body.c_str(), answer);
  } else {
    std::fprintf(stderr, "[%s] %s: %s\n", title.c_str(), iconWord(icon), body.c_str());
  }
  std::fflush(stderr);
}

// A hook can return any int, so its answer is checked against the buttons shown. A value that is
// no Answer, such as 0, matches none of them.
bool offered(Answer answer, Buttons buttons) {
  switch (buttons) {
    case Buttons::Ok: return answer == Answer::Ok;
    case Buttons::OkCancel: return answer == Answer::Ok || answer == Answer::Cancel;
    case Buttons::YesNo: return answer == Answer::Yes || answer == Answer::No;
  }
  return false;
}

}  // namespace

void showMessage(std::string_view text, std::string_view caption, Icon icon) {
  if (g_hook != nullptr) {
    toHook(BRIMBLE_UI_MESSAGE, text, caption, icon);
  } else if (qtui::available()) {
    qtui::showMessage(tabulon::text::cp932ToUtf8Lossy(text), tabulon::text::cp932ToUtf8Lossy(caption), icon);
  } else {
    toStderr(text, caption, icon, nullptr);
  }
}

Answer ask(std::string_view text, std::string_view caption, Icon icon, Buttons buttons,
           Answer defaultAnswer) {
  if (g_hook != nullptr) {
    const auto answer =
        static_cast<Answer>(toHook(BRIMBLE_UI_QUESTION, text, caption, icon, buttons, defaultAnswer));
    return offered(answer, buttons) ? answer : defaultAnswer;
  }
  if (qtui::available()) {
    return qtui::ask(tabulon::text::cp932ToUtf8Lossy(text), tabulon::text::cp932ToUtf8Lossy(caption), icon, buttons, defaultAnswer);
  }
  toStderr(text, caption, icon, answerWord(defaultAnswer));
  return defaultAnswer;
}

// Keeps the Qt type out of the public header. A null window means that the progress goes to the
// hook, if there is one; a non-null window is owned here and released through closeProgress.
struct ProgressWindow::Impl {
  qtui::Progress* window = nullptr;
};

ProgressWindow::ProgressWindow(std::string_view caption, const Layout& layout)
    : impl_(std::make_unique<Impl>()) {
  if (g_hook != nullptr) {
    toHook(BRIMBLE_UI_PROGRESS_OPEN, {}, caption);
  } else if (qtui::available()) {
    impl_->window = qtui::openProgress(tabulon::text::cp932ToUtf8Lossy(caption), layout);
  }
  // Without a display the progress window is simply not shown.
}

ProgressWindow::~ProgressWindow() {
  // The test is on the window and not on the hook, so a Qt window is closed even when a hook was
  // installed after it opened. Without either, toHook returns 0 and nothing happens.
  if (impl_->window != nullptr) {
    qtui::closeProgress(impl_->window);
  } else {
    toHook(BRIMBLE_UI_PROGRESS_CLOSE, {}, {});
  }
}

void ProgressWindow::setUpperText(std::string_view text) {
  if (impl_->window != nullptr) {
    qtui::setProgressText(impl_->window, true, tabulon::text::cp932ToUtf8Lossy(text));
  } else {
    toHook(BRIMBLE_UI_PROGRESS_UPPER, text, {});
  }
}

void ProgressWindow::setLowerText(std::string_view text) {
  if (impl_->window != nullptr) {
    qtui::setProgressText(impl_->window, false, tabulon::text::cp932ToUtf8Lossy(text));
  } else {
    toHook(BRIMBLE_UI_PROGRESS_LOWER, text, {});
  }
}

}  // namespace brimble

extern "C" void brimble_set_ui_hook(BrimbleUiHook hook, void* context) {
  // The context is handed back to the hook unread; its owner must keep it alive until the hook is
  // replaced or cleared.
  brimble::g_hook = hook;
  brimble::g_hookContext = context;
}
