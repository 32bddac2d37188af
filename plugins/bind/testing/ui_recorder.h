// For tests of plug-ins: records every message, question and progress
// change a loaded plug-in makes and answers its questions from a script.
//
//   brimble::testing::UiRecorder ui(library);   // installs the hook
//   ui.answers = {brimble::Answer::Yes};
//   ... call the plug-in ...
//   EXPECT_EQ(ui.messages().size(), 1u);
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "plugins/bind/bind_client.h"
#include "plugins/bind/host_ui.h"
#include "plugins/bind/host_ui_hook.h"
#include "text/cp932.h"

namespace brimble::testing {

struct UiEvent {
  int kind = 0;
  std::string text;     // UTF-8
  std::string caption;  // UTF-8
  Icon icon = Icon::None;
  Buttons buttons = Buttons::Ok;
  Answer defaultAnswer = Answer::Ok;
  Answer answer = Answer::Ok;  // questions: what was answered
};

class UiRecorder {
 public:
  explicit UiRecorder(const PluginLibrary& library)
      : setHook_(reinterpret_cast<BrimbleSetUiHookFunction>(library.symbol("brimble_set_ui_hook"))) {
    if (setHook_ != nullptr) setHook_(&UiRecorder::hook, this);
  }
  ~UiRecorder() {
    if (setHook_ != nullptr) setHook_(nullptr, nullptr);
  }
  UiRecorder(const UiRecorder&) = delete;
  UiRecorder& operator=(const UiRecorder&) = delete;

  bool installed() const { return setHook_ != nullptr; }

  // Answers for the coming questions, in order; once used up, a question
  // takes its default button.
  std::deque<Answer> answers;
  std::vector<UiEvent> events;

  std::vector<UiEvent> ofKind(int kind) const {
    std::vector<UiEvent> out;
    for (const UiEvent& e : events) {
      if (e.kind == kind) out.push_back(e);
    }
    return out;
  }
  std::vector<UiEvent> messages() const { return ofKind(BRIMBLE_UI_MESSAGE); }
  std::vector<UiEvent> questions() const { return ofKind(BRIMBLE_UI_QUESTION); }
  std::vector<std::string> texts(int kind) const {
    std::vector<std::string> out;
    for (const UiEvent& e : ofKind(kind)) out.push_back(e.text);
    return out;
  }
  void clear() { events.clear(); }

 private:
  static int hook(void* context, const BrimbleUiEvent* raw) {
    auto* self = static_cast<UiRecorder*>(context);
    UiEvent e;
    e.kind = raw->kind;
    e.text = tabulon::text::cp932ToUtf8Lossy(raw->text ? raw->text : "");
    e.caption = tabulon::text::cp932ToUtf8Lossy(raw->caption ? raw->caption : "");
    e.icon = static_cast<Icon>(raw->icon);
    e.buttons = static_cast<Buttons>(raw->buttons);
    e.defaultAnswer = static_cast<Answer>(raw->defaultAnswer);
    if (e.kind == BRIMBLE_UI_QUESTION) {
      e.answer = e.defaultAnswer;
      if (!self->answers.empty()) {
        e.answer = self->answers.front();
        self->answers.pop_front();
      }
    }
    self->events.push_back(e);
    return static_cast<int>(e.answer);
  }

  BrimbleSetUiHookFunction setHook_;
};

}  // namespace brimble::testing
