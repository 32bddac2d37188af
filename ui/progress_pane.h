// The 100-pixel status-bar pane in which a long operation (reading a
// document, completing ruled lines) shows its percentage: a window laid
// one pixel inside the pane, black up to the percentage with the text in
// white, white after it with the text in black. It repaints only itself,
// at once, so it stays current while no events are processed.
#pragma once

#include <QFont>
#include <QFrame>
#include <QPointer>
#include <QWidget>

namespace tabulon::ui {

class ProgressWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ProgressWindow(QWidget* parent);
  // Draws `percent` (0 to 100) now. The last percentage is the 0 the
  // window starts with and is never moved, so only 0 is skipped: a
  // repeated value is drawn again, and 0 never replaces what is shown.
  void setPercent(int percent);
  // The percentage on show; 0 while nothing has been drawn.
  int shownPercent() const { return shown_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QFont font_;
  int last_ = 0;
  int shown_ = 0;
  bool drawn_ = false;
};

class ProgressPane : public QFrame {
  Q_OBJECT
 public:
  static constexpr int kWidth = 100;
  explicit ProgressPane(QWidget* parent = nullptr);

  // Makes the progress window; it exists until end().
  void begin();
  void setPercent(int percent);
  void end();
  ProgressWindow* progressWindow() const { return window_; }

 protected:
  QSize sizeHint() const override;

 private:
  QPointer<ProgressWindow> window_;
};

}  // namespace tabulon::ui
