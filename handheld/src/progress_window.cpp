/*
 * Shows a transfer's progress in a Qt dialog and turns the user's wish to stop into a request on
 * the shared AbortRequest, leaving the dialog open. ProgressWindow::create first secures a widget
 * application and the right thread, then builds and shows the dialog. Later setName and
 * setProgress calls only change widget contents; painting happens when events are processed, for
 * example through dispatchEvents.
 */
#include "progress_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QThread>
#include <cstdio>
#include <cstdlib>

#include "abort_request.h"
#include "result_code.h"

namespace revadedi {

// Compares threads only and does not ask whether exec() is running, so an application made by
// haveWidgetApplication counts as well.
bool hasEventLoop() {
  QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

void dispatchEvents() {
  if (hasEventLoop()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

namespace {

// Converts dialog units of the dialog's font to pixels.
struct DialogUnits {
  explicit DialogUnits(const QFont& font) {
    QFontMetrics fm(font);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Average letter width, rounded: 52 letters measured and divided by 26 give twice the average,
    // so an advance of 364 gives 14, then (14 + 1) / 2 = 7.
    baseX = (fm.horizontalAdvance(letters) / 26 + 1) / 2;
    if (baseX <= 0) baseX = 1;
    baseY = fm.height();
  }
  // Four horizontal units make one baseX and eight vertical units one baseY: with baseX 7, 90
  // units are 157 pixels.
  int x(int units) const { return units * baseX / 4; }
  int y(int units) const { return units * baseY / 8; }
  QRect rect(int left, int top, int width, int height) const {
    return QRect(x(left), y(top), x(width), y(height));
  }
  int baseX = 1;
  int baseY = 1;
};

// The bar: white, the done part light yellow, the percentage in dark blue,
// then the done part inverted.
class ProgressBar : public QWidget {
 public:
  using QWidget::QWidget;

  void setProgress(unsigned done, unsigned total) {
    done_ = done;
    total_ = total;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const int w = width();
    const int h = height();
    // Everything is composed in an off-screen image because the XOR step below works on pixels
    // already drawn; the widget gets the finished picture in one go.
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, w, h, Qt::white);
    int doneWidth = 0;
    int percent = 0;
    int tenths = 0;
    if (total_ > 0) {
      // The products are widened to 64 bits before dividing, so large counts do not overflow. For
      // 1 of 3, percent is 33 and tenths is 333 % 10 = 3, shown as " 33.3%".
      doneWidth = static_cast<int>(static_cast<long long>(w) * done_ / total_);
      percent = static_cast<int>(static_cast<unsigned long long>(done_) * 100 / total_);
      tenths = static_cast<int>(static_cast<unsigned long long>(done_) * 1000 / total_ % 10);
    }
    p.fillRect(0, 0, doneWidth, h, QColor(255, 255, 127));
    char text[32];
    std::snprintf(text, sizeof text, "%3d.%1d%%", percent, tenths);
    p.setPen(QColor(0, 0, 128));
    p.setBackgroundMode(Qt::TransparentMode);
    p.setFont(font());
    p.drawText(QRect(w * 4 / 10, 1, w, h), Qt::AlignLeft | Qt::AlignTop, QString::fromLatin1(text));
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // XOR with white inverts the done part: light yellow (255, 255, 127) becomes dark blue (0, 0,
    // 128), and the text over it changes the opposite way, so it stays readable on both sides of
    // the edge.
    p.fillRect(0, 0, doneWidth, h, Qt::white);
    p.end();
    QPainter(this).drawImage(0, 0, image);
  }

 private:
  unsigned done_ = 0;
  unsigned total_ = 0;
};

class ProgressDialog : public QDialog, public ProgressWindow {
 public:
  ProgressDialog(Kind kind, QWidget* owner, bool sending) : QDialog(owner) {
    QFont f = QApplication::font();
    f.setPointSize(10);
    setFont(f);
    const DialogUnits du(f);
    setWindowTitle(QStringLiteral("KPX  ") +
                   (sending ? QStringLiteral("送信中") : QStringLiteral("受信中")));
    name_ = new QLabel(this);
    name_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    button_ = new QPushButton(QStringLiteral("中断"), this);
    connect(button_, &QPushButton::clicked, this, [] { AbortRequest::instance().request(result::kAborted); });
    // Just one of counter_ and bar_ is created; the other stays null, and setProgress tests both.
    if (kind == Kind::Counter) {
      setFixedSize(du.x(90), du.y(44));
      name_->setGeometry(du.rect(5, 5, 80, 8));
      counter_ = new QLabel(this);
      counter_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
      counter_->setGeometry(du.rect(5, 16, 80, 8));
      button_->setGeometry(du.rect(22, 28, 45, 13));
    } else {
      setFixedSize(du.x(130), du.y(47));
      name_->setGeometry(du.rect(10, 4, 110, 8));
      bar_ = new ProgressBar(this);
      bar_->setGeometry(du.rect(10, 16, 110, 9));
      button_->setGeometry(du.rect(43, 30, 45, 13));
      button_->setDefault(true);
    }
    setProgress(0, 0);
  }

  void setName(const std::string& name) override {
    name_->setText(QString::fromLatin1(name.c_str()));
  }

  void setProgress(unsigned done, unsigned total) override {
    if (counter_) {
      char text[32];
      std::snprintf(text, sizeof text, "%05u / %05ld", done, static_cast<long>(total));
      counter_->setText(QString::fromLatin1(text));
    }
    if (bar_) bar_->setProgress(done, total);
  }

 protected:
  // Closing the window or Esc asks for the abort, like the button.
  void closeEvent(QCloseEvent* e) override {
    AbortRequest::instance().request(result::kAborted);
    // Ignoring the event keeps the window open until its holder destroys it.
    e->ignore();
  }
  void reject() override { AbortRequest::instance().request(result::kAborted); }

 private:
  QLabel* name_ = nullptr;
  QLabel* counter_ = nullptr;
  ProgressBar* bar_ = nullptr;
  QPushButton* button_ = nullptr;
};

// The owner only when it is a live widget of this application.
QWidget* checkedOwner(void* owner) {
  if (!owner) return nullptr;
  // The pointer is only compared with known widget addresses and not dereferenced, so a stale or
  // foreign value yields no parent.
  for (QWidget* w : QApplication::allWidgets())
    if (static_cast<void*>(w) == owner) return w;
  return nullptr;
}

// A host without a Qt application gets one made here when the process can
// show windows (a display, or a Qt platform chosen through QT_QPA_PLATFORM),
// so the default window works in any desktop host; it lives as long as the
// process. A host running a Qt application without widgets gets none.
bool haveWidgetApplication() {
  if (QCoreApplication::instance() != nullptr) {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
  }
  const auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0';
  };
  if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("QT_QPA_PLATFORM")) return false;
  // QApplication keeps references to argc and argv, so they must live as long as it does; hence
  // the statics.
  static int argc = 1;
  static char name[] = "revadedi32";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  return true;
}

}  // namespace

std::unique_ptr<ProgressWindow> ProgressWindow::create(Kind kind, void* owner, bool sending,
                                                       std::optional<int> x, std::optional<int> y) {
  // The order matters: the first call may create the application whose thread the second one
  // checks.
  if (!haveWidgetApplication() || !hasEventLoop()) return nullptr;
  auto dialog = std::make_unique<ProgressDialog>(kind, checkedOwner(owner), sending);
  dialog->show();
  if (x || y) {
    // Read after show(), so that when only one coordinate is given the other keeps the position
    // the dialog already has.
    QPoint at = dialog->pos();
    dialog->move(x.value_or(at.x()), y.value_or(at.y()));
  }
  return dialog;
}

}  // namespace revadedi
