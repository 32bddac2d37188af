/*
 * Shows the boxes and the progress window as Qt widgets, taking UTF-8 text. The functions that
 * create widgets do not check for an application themselves, so available() must have returned
 * true on the same thread first. Messages and questions go through one modal box that blocks until
 * it is closed. The progress window is modeless and processes events itself after each change,
 * because its caller is busy working and does not return to the event loop.
 */
#include "plugins/bind/host_ui_qt.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QThread>
#include <QWidget>

namespace brimble::qtui {

bool available() {
  // The cast yields null both when there is no application and when it is not a QApplication,
  // which widgets require. Widgets must also stay on the application's thread.
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (app == nullptr || QThread::currentThread() != app->thread()) return false;
  const QString platform = QGuiApplication::platformName();
  // These platforms draw nothing a user could see, so a modal box would wait for a click that
  // cannot come.
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

namespace {

QMessageBox::Icon toQt(Icon icon) {
  switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Error: return QMessageBox::Critical;
    case Icon::None: break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButton toQt(Answer answer) {
  switch (answer) {
    case Answer::Ok: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
  }
  return QMessageBox::Ok;
}

QMessageBox::StandardButtons toQt(Buttons buttons) {
  switch (buttons) {
    case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::Ok: break;
  }
  return QMessageBox::Ok;
}

int runBox(const std::string& text, const std::string& caption, Icon icon, Buttons buttons,
           Answer defaultAnswer) {
  // Without an active window the parent is null and the box stands alone as a top-level window.
  QMessageBox box(toQt(icon), QString::fromStdString(caption), QString::fromStdString(text),
                  toQt(buttons), QApplication::activeWindow());
  box.setDefaultButton(toQt(defaultAnswer));
  return box.exec();
}

}  // namespace

void showMessage(const std::string& text, const std::string& caption, Icon icon) {
  runBox(text, caption, icon, Buttons::Ok, Answer::Ok);
}

Answer ask(const std::string& text, const std::string& caption, Icon icon, Buttons buttons,
           Answer defaultAnswer) {
  // exec returns the pressed button's Qt value, which differs from the Answer numbers, so it is
  // mapped back by name.
  switch (runBox(text, caption, icon, buttons, defaultAnswer)) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: break;
  }
  // Closed with Escape or the window's close button.
  return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
}

// A window of its own in spite of its parent, thanks to Qt::Dialog. CustomizeWindowHint with only
// the title hint leaves a title bar without a close button, so the program decides when it goes
// away.
class Progress : public QWidget {
 public:
  Progress(const std::string& caption, const ProgressWindow::Layout& layout)
      : QWidget(QApplication::activeWindow(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QString::fromStdString(caption));
    QFont font(QString::fromUtf8(layout.fontFamily));
    font.setPointSize(layout.fontPoints);
    setFont(font);
    // Dialog units: a quarter of the average character width across, an
    // eighth of the character height down.
    const QFontMetrics metrics(font);
    // With an average width of 12 and a height of 24 pixels both units are 3, so the default 140
    // by 40 layout becomes 420 by 120 pixels. A larger font therefore enlarges the whole window.
    const double unitX = metrics.averageCharWidth() / 4.0;
    const double unitY = metrics.height() / 8.0;
    auto place = [&](QLabel* label, int x, int y, int w, int h) {
      label->setAlignment(Qt::AlignCenter);
      label->setGeometry(int(x * unitX), int(y * unitY), int(w * unitX), int(h * unitY) + 4);
    };
    // Both labels are children of the window: they inherit its font and are deleted with it.
    upper_ = new QLabel(this);
    lower_ = new QLabel(this);
    // The labels are centred for a width of 140 units: 35 + 70 + 35 and 10 + 120 + 10.
    place(upper_, 35, 8, 70, 8);
    place(lower_, 10, 23, 120, 8);
    setFixedSize(int(layout.widthDialogUnits * unitX), int(layout.heightDialogUnits * unitY));
    if (QWidget* owner = parentWidget()) {
      const QRect frame = owner->frameGeometry();
      // Half the spare room goes on each side: an owner at left 100 and 1000 wide puts a 420 wide
      // window at 100 + 290 = 390.
      move(frame.left() + (frame.width() - width()) / 2, frame.top() + (frame.height() - height()) / 2);
    }
    show();
    refresh();
  }

  void setText(bool upper, const std::string& text) {
    (upper ? upper_ : lower_)->setText(QString::fromStdString(text));
    refresh();
  }

 private:
  // Lets the window paint while the caller keeps the thread busy. User input is held back so that
  // a click cannot start another host action in the middle of the plug-in's call.
  static void refresh() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
  QLabel* upper_;
  QLabel* lower_;
};

Progress* openProgress(const std::string& caption, const ProgressWindow::Layout& layout) {
  return new Progress(caption, layout);
}

void setProgressText(Progress* progress, bool upper, const std::string& text) {
  progress->setText(upper, text);
}

void closeProgress(Progress* progress) { delete progress; }

}  // namespace brimble::qtui
