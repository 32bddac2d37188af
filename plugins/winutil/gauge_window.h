// Gaugebox's modeless progress window: a caption, two lines of text, a
// sunken rule and a progress bar, laid out in dialog units of its font.
#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QFrame;

namespace gaugebox {

class GaugeWindow : public QWidget {
 public:
  // Control names, for hosts and tests that look for them.
  static constexpr const char* kObjectName = "GaugeboxWindow";

  explicit GaugeWindow(QWidget* owner);

  void setTexts(const QString& first, const QString& second);
  void setRange(int maximum);
  void setPosition(int position);
  // Lets the window be closed by udf_Close; the user cannot close it.
  void closeForGood();

  QLabel* firstText() const { return first_; }
  QLabel* secondText() const { return second_; }
  QProgressBar* bar() const { return bar_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QRect dialogRect(int x, int y, int width, int height) const;

  QLabel* first_ = nullptr;
  QLabel* second_ = nullptr;
  QFrame* rule_ = nullptr;
  QProgressBar* bar_ = nullptr;
  double unitX_ = 1.5;
  double unitY_ = 1.5;
  bool closing_ = false;
};

}  // namespace gaugebox
