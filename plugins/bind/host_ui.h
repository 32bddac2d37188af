// Message boxes, questions and a small progress window for the plug-ins.
//
// All texts are the plug-in's CP932 strings. Inside a Qt application with a
// display they are Qt dialogs over the active window; without one, messages
// go to stderr and a question takes its default button. A hook
// (host_ui_hook.h) installed by the host or a test sees and answers all of
// them first.
#pragma once

#include <memory>
#include <string_view>

namespace brimble {

enum class Icon { None = 0, Information = 1, Question = 2, Warning = 3, Error = 4 };
enum class Buttons { Ok = 0, OkCancel = 1, YesNo = 2 };
enum class Answer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

void showMessage(std::string_view text, std::string_view caption, Icon icon);

// Blocks until answered; returns one of the answers the buttons offer.
Answer ask(std::string_view text, std::string_view caption, Icon icon, Buttons buttons,
           Answer defaultAnswer);

// A modeless window without buttons holding an upper and a lower line of
// text, centred over the active window. It lives as long as the object.
class ProgressWindow {
 public:
  struct Layout {
    int widthDialogUnits = 140;
    int heightDialogUnits = 40;
    const char* fontFamily = "IPAPGothic";
    int fontPoints = 18;
  };

  ProgressWindow(std::string_view caption, const Layout& layout);
  ~ProgressWindow();
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;

  void setUpperText(std::string_view text);
  void setLowerText(std::string_view text);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace brimble
