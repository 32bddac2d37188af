#include "ui/progress_pane.h"

#include <QPainter>
#include <algorithm>

namespace tabulon::ui {

ProgressWindow::ProgressWindow(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Progress"));
  setWindowTitle(QStringLiteral("Progress"));
  font_.setFamily(QStringLiteral("Arial"));
  font_.setPixelSize(13);
  font_.setWeight(QFont::Normal);
}

void ProgressWindow::setPercent(int percent) {
  percent = std::clamp(percent, 0, 100);
  if (percent == last_) return;
  shown_ = percent;
  drawn_ = true;
  // From now on the window covers its whole area itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  repaint();
}

void ProgressWindow::paintEvent(QPaintEvent*) {
  if (!drawn_) return;
  QPainter p(this);
  p.setFont(font_);
  const QRect all = rect();
  const int split = all.left() + all.width() * shown_ / 100;
  const QString text = QString::asprintf("%3d%%", shown_);
  const QRect done(all.left(), all.top(), split - all.left(), all.height());
  const QRect rest(split, all.top(), all.right() + 1 - split, all.height());
  // Each part is filled and gets the whole text, clipped to that part.
  p.setClipRect(done);
  p.fillRect(done, Qt::black);
  p.setPen(Qt::white);
  p.drawText(all, Qt::AlignCenter, text);
  p.setClipRect(rest);
  p.fillRect(rest, Qt::white);
  p.setPen(Qt::black);
  p.drawText(all, Qt::AlignCenter, text);
}

ProgressPane::ProgressPane(QWidget* parent) : QFrame(parent) {
  // A sunken one-pixel border, like the other indicator panes; the
  // progress window lies just inside it.
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(1);
  setFixedWidth(kWidth);
  setObjectName(QStringLiteral("ProgressPane"));
}

QSize ProgressPane::sizeHint() const { return {kWidth, QFrame::sizeHint().height()}; }

void ProgressPane::begin() {
  end();
  window_ = new ProgressWindow(this);
  window_->setGeometry(rect().adjusted(1, 1, -1, -1));
  window_->show();
}

void ProgressPane::setPercent(int percent) {
  if (window_) window_->setPercent(percent);
}

void ProgressPane::end() { delete window_.data(); }

}  // namespace tabulon::ui
