// A dialog with one number, typed into an edit field or chosen with a
// slider kept in step with it: the zoom dialog "拡大率変更" and the
// page-select dialog "ページ移動".
#pragma once

#include <QDialog>
#include <optional>

class QLineEdit;
class QSlider;

namespace tabulon::ui {

// Shown when an edit field does not hold a whole number.
inline constexpr const char* kWholeNumberMessage = "整数を入力してください。";

class NumberSliderDialog : public QDialog {
  Q_OBJECT
 public:
  // The zoom dialog (25 to 400 %) and the page-select dialog (1 to the
  // page count), opened with the current value.
  static NumberSliderDialog* zoomDialog(int zoom, QWidget* parent = nullptr);
  static NumberSliderDialog* pageDialog(int page, int pageCount, QWidget* parent = nullptr);

  NumberSliderDialog(const QString& title, const QString& label, int minimum, int maximum, int value,
                     QWidget* parent = nullptr);

  // The number in the edit field, when it is a whole number (it may lie
  // outside the slider's range: the caller decides what that means).
  std::optional<int> value() const;
  QLineEdit* edit() const { return edit_; }
  QSlider* slider() const { return slider_; }

  // OK: closes with Accepted when the field holds a whole number, else
  // tells the user so and stays open (false).
  bool tryAccept();
  void accept() override { tryAccept(); }

 private:
  QLineEdit* edit_;
  QSlider* slider_;
};

// Reads a whole number as the dialogs accept it (blanks around it allowed).
std::optional<int> parseWholeNumber(const QString& text);

}  // namespace tabulon::ui
