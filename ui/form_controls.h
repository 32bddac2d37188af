// Small controls the settings pages are made of: an edit that keeps the
// CP932 bytes it was given, a digits-only edit paired with a slider, and a
// push-like check button whose caption tells its state.
#pragma once

#include <QFont>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <cstdint>
#include <string>

namespace tabulon::ui {

// A line edit of a CP932 field. Text the user has not changed gives back
// the bytes it was set with, so bytes that do not decode survive.
class Cp932LineEdit : public QLineEdit {
 public:
  explicit Cp932LineEdit(QWidget* parent = nullptr);
  void setBytes(const std::string& cp932);
  // Changed text is encoded; characters CP932 lacks become "?".
  std::string bytes() const;

 private:
  std::string bytes_;
  QString shown_;
};

// The number a digits-only edit holds: 0 when empty, saturated at the
// largest 32-bit value.
std::int32_t digitsValue(const QString& text);

// An edit that accepts digits only.
class DigitsEdit : public QLineEdit {
 public:
  explicit DigitsEdit(QWidget* parent = nullptr, int maxDigits = 0);
  std::int32_t value() const { return digitsValue(text()); }
  void setValue(std::int32_t v) { setText(QString::number(v)); }
};

// A digits-only edit and a slider that follow each other: moving the
// slider writes its position into the edit, typing moves the slider to the
// typed value (as far as its range goes). The edit keeps what was typed.
class SliderEditPair : public QObject {
 public:
  SliderEditPair(DigitsEdit* edit, QSlider* slider, int minimum, int maximum);
  void setValue(std::int32_t v);
  std::int32_t value() const { return edit_->value(); }
  void setEnabled(bool enabled);

 private:
  DigitsEdit* edit_;
  QSlider* slider_;
  bool following_ = false;
};

// A button of a settings page: Enter pressed on it still means OK of the
// dialog, as everywhere on the pages.
QPushButton* pageButton(const char* caption, const char* objectName, QWidget* parent);

// The "..." button of a path field.
QPushButton* browseButton(const char* objectName, QWidget* parent);

// The fixed-pitch face ("ＭＳ ゴシック", mapped to an installed face) at a
// pixel size, for texts whose columns must line up.
QFont fixedPitchFont(int pixelSize);

// A push-like check button showing one caption when checked and another
// when not.
class CaptionToggle : public QPushButton {
 public:
  CaptionToggle(const char* checkedCaption, const char* uncheckedCaption, QWidget* parent = nullptr);
  void setFlag(std::int32_t flag) { setChecked(flag != 0); }
  std::int32_t flag() const { return isChecked() ? 1 : 0; }

 private:
  void showCaption();
  QString on_, off_;
};

}  // namespace tabulon::ui
