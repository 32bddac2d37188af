#include "plugins/winutil/gauge_window.h"

#include <QCloseEvent>
#include <QFontMetricsF>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace gaugebox {

GaugeWindow::GaugeWindow(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setObjectName(kObjectName);
  // Window control acts on the host's frame even while this one is in front.
  setProperty("brimbleToolWindow", true);
  setAttribute(Qt::WA_DeleteOnClose, false);
  // The host's Japanese UI font, 9 points.
  QFont font("IPAPGothic");
  font.setPointSize(9);
  setFont(font);

  // Dialog units: a quarter of the average character width across, an
  // eighth of the character height down.
  const QFontMetricsF metrics(font);
  unitX_ = metrics.horizontalAdvance(
               QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52.0 / 4.0;
  unitY_ = metrics.height() / 8.0;

  first_ = new QLabel(QStringLiteral("Static text1"), this);
  first_->setObjectName("text1000");
  first_->setGeometry(dialogRect(7, 14, 173, 8));
  second_ = new QLabel(QStringLiteral("Static Text2"), this);
  second_->setObjectName("text1001");
  second_->setGeometry(dialogRect(7, 31, 173, 8));
  rule_ = new QFrame(this);
  rule_->setObjectName("rule");
  rule_->setFrameShape(QFrame::HLine);
  rule_->setFrameShadow(QFrame::Sunken);
  rule_->setGeometry(dialogRect(7, 47, 173, 2));
  bar_ = new QProgressBar(this);
  bar_->setObjectName("progress1003");
  bar_->setTextVisible(false);
  bar_->setGeometry(dialogRect(7, 56, 173, 14));
  bar_->setRange(0, 100);
  bar_->setValue(0);

  setFixedSize(dialogRect(0, 0, 187, 85).size());
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame(QPoint(0, 0), size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
}

QRect GaugeWindow::dialogRect(int x, int y, int width, int height) const {
  return QRect(static_cast<int>(std::lround(x * unitX_)), static_cast<int>(std::lround(y * unitY_)),
               static_cast<int>(std::lround(width * unitX_)), static_cast<int>(std::lround(height * unitY_)));
}

void GaugeWindow::setTexts(const QString& first, const QString& second) {
  first_->setText(first);
  second_->setText(second);
}

void GaugeWindow::setRange(int maximum) {
  bar_->setRange(0, maximum);
  bar_->setValue(0);
}

void GaugeWindow::setPosition(int position) {
  // Like the platform's bar, a position outside the range is pinned to it.
  bar_->setValue(std::clamp(position, bar_->minimum(), bar_->maximum()));
}

void GaugeWindow::closeForGood() {
  closing_ = true;
  close();
}

void GaugeWindow::closeEvent(QCloseEvent* event) {
  if (closing_) {
    event->accept();
  } else {
    event->ignore();  // the program closes it, not the user
  }
}

void GaugeWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->ignore();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace gaugebox
