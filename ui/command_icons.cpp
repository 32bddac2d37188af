#include "ui/command_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "ui/command_ids.h"
#include "ui/command_table.h"

namespace tabulon::ui {

namespace {

// Drawings are made on a 16 x 16 grid and scaled to the pixmap size.
const QColor kInk(40, 40, 40);
const QColor kPaper(255, 255, 255);
const QColor kBlue(40, 100, 200);
const QColor kGreen(30, 140, 60);
const QColor kRed(200, 50, 40);
const QColor kGrey(150, 150, 150);

void sheet(QPainter& p, QRectF r = QRectF(3, 1.5, 10, 13)) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(kPaper);
  p.drawRect(r);
  p.setPen(QPen(kGrey, 1));
  for (double y = r.top() + 3; y < r.bottom() - 1; y += 2.5) p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

void arrow(QPainter& p, QPointF from, QPointF to, const QColor& color) {
  p.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawLine(from, to);
  const QLineF line(to, from);
  QLineF a = line;
  a.setLength(3.5);
  a.setAngle(line.angle() + 35);
  QLineF b = line;
  b.setLength(3.5);
  b.setAngle(line.angle() - 35);
  p.drawLine(a);
  p.drawLine(b);
}

void triangle(QPainter& p, double x, bool left, const QColor& color) {
  QPainterPath path;
  if (left) {
    path.moveTo(x + 4, 3);
    path.lineTo(x, 8);
    path.lineTo(x + 4, 13);
  } else {
    path.moveTo(x, 3);
    path.lineTo(x + 4, 8);
    path.lineTo(x, 13);
  }
  path.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawPath(path);
}

void bar(QPainter& p, double x, const QColor& color) { p.fillRect(QRectF(x, 3, 1.6, 10), color); }

void magnifier(QPainter& p, int sign) {
  p.setPen(QPen(kInk, 1.4));
  p.setBrush(kPaper);
  p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
  p.setPen(QPen(kInk, 2.4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
  p.setPen(QPen(kBlue, 1.6));
  p.drawLine(QPointF(3.5, 6), QPointF(8.5, 6));
  if (sign > 0) p.drawLine(QPointF(6, 3.5), QPointF(6, 8.5));
  if (sign == 0) {
    p.setPen(QPen(kBlue, 1));
    p.drawText(QRectF(1.5, 1.5, 9, 9), Qt::AlignCenter, QStringLiteral("%"));
  }
}

void grid(QPainter& p, const QColor& color) {
  p.setPen(QPen(color, 1));
  for (double v = 2.5; v < 15; v += 3.5) {
    p.drawLine(QPointF(v, 1.5), QPointF(v, 14.5));
    p.drawLine(QPointF(1.5, v), QPointF(14.5, v));
  }
}

// A ruler with ticks: horizontal or vertical, with a label of its unit.
void ruler(QPainter& p, bool horizontal, const QString& label) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(QColor(250, 230, 150));
  const QRectF r = horizontal ? QRectF(0.5, 9.5, 15, 5) : QRectF(0.5, 0.5, 5, 15);
  p.drawRect(r);
  for (int i = 0; i < 7; ++i) {
    const double t = 2.5 + i * 2;
    const double len = i % 2 == 0 ? 2.5 : 1.5;
    if (horizontal)
      p.drawLine(QPointF(t, 9.5), QPointF(t, 9.5 + len));
    else
      p.drawLine(QPointF(0.5, t), QPointF(0.5 + len, t));
  }
  if (!label.isEmpty()) {
    QFont font;
    font.setPixelSize(horizontal ? 8 : (label.size() == 1 ? 9 : 7));
    font.setBold(true);
    p.setFont(font);
    p.setPen(kBlue);
    if (horizontal || label.size() == 1) {
      p.drawText(horizontal ? QRectF(0, 0, 16, 9) : QRectF(6, 0, 10, 16), Qt::AlignCenter, label);
    } else {
      // Beside a vertical ruler a unit is written top to bottom, one
      // letter under the other, so that it fits in full.
      const double rowHeight = 15.0 / static_cast<double>(label.size());
      for (qsizetype i = 0; i < label.size(); ++i) {
        p.drawText(QRectF(6, 0.5 + rowHeight * static_cast<double>(i), 10, rowHeight), Qt::AlignCenter,
                   label.mid(i, 1));
      }
    }
  }
}

void window(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(kPaper);
  p.drawRect(QRectF(3.5, 3.5, 9, 9));
  p.fillRect(QRectF(4, 4, 8, 2), kBlue);
}

void gear(QPainter& p, const QColor& color) {
  p.setPen(QPen(color, 2.2, Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < 8; ++i) {
    QLineF spoke(QPointF(8, 8), QPointF(8, 1.5));
    spoke.setAngle(90 + i * 45);
    spoke.setLength(6.5);
    p.drawLine(spoke);
  }
  p.setPen(QPen(color, 1));
  p.setBrush(color);
  p.drawEllipse(QPointF(8, 8), 4.2, 4.2);
  p.setBrush(kPaper);
  p.drawEllipse(QPointF(8, 8), 1.7, 1.7);
}

void circledLetter(QPainter& p, const QString& letter, const QColor& color) {
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawEllipse(QRectF(1, 1, 14, 14));
  QFont font;
  font.setPixelSize(11);
  font.setBold(true);
  p.setFont(font);
  p.setPen(kPaper);
  p.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter, letter);
}

void printer(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(kPaper);
  p.drawRect(QRectF(4.5, 1.5, 7, 5));
  p.setBrush(kGrey);
  p.drawRect(QRectF(1.5, 6.5, 13, 6));
  p.setBrush(kPaper);
  p.drawRect(QRectF(4.5, 10.5, 7, 4));
}

// Draws the picture of `id`; false when there is none.
bool drawPicture(QPainter& p, int id) {
  switch (id) {
    case kCmdFileOpen:
      p.setPen(QPen(kInk, 1));
      p.setBrush(QColor(240, 200, 90));
      p.drawRect(QRectF(1.5, 4.5, 13, 9));
      p.drawRect(QRectF(1.5, 3, 5, 1.5));
      return true;
    case kCmdOpenFromList:
      sheet(p, QRectF(1.5, 1.5, 13, 13));
      p.setPen(QPen(kBlue, 1.5));
      for (double y = 4.5; y < 13; y += 3) p.drawLine(QPointF(3.5, y), QPointF(5, y));
      return true;
    case kCmdReload:
      sheet(p);
      p.setPen(QPen(kGreen, 1.8));
      p.setBrush(Qt::NoBrush);
      p.drawArc(QRectF(4, 4, 8, 8), 30 * 16, 280 * 16);
      arrow(p, QPointF(11.2, 8.5), QPointF(11.6, 5.2), kGreen);
      return true;
    case kCmdFilePrint:
      printer(p);
      return true;
    case kCmdFilePrintPreview:
      sheet(p, QRectF(1.5, 1.5, 10, 13));
      p.setPen(QPen(kInk, 1.2));
      p.setBrush(QColor(200, 230, 255));
      p.drawEllipse(QRectF(7, 7, 6, 6));
      p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(12.3, 12.3), QPointF(15, 15));
      return true;
    case kCmdMaximiseHorz:
      window(p);
      arrow(p, QPointF(5, 9), QPointF(0.8, 9), kRed);
      arrow(p, QPointF(11, 9), QPointF(15.2, 9), kRed);
      return true;
    case kCmdMaximiseVert:
      window(p);
      arrow(p, QPointF(8, 6), QPointF(8, 0.8), kRed);
      arrow(p, QPointF(8, 10), QPointF(8, 15.2), kRed);
      return true;
    case kCmdMaximiseBoth:
      window(p);
      arrow(p, QPointF(5, 5), QPointF(1, 1), kRed);
      arrow(p, QPointF(11, 11), QPointF(15, 15), kRed);
      arrow(p, QPointF(11, 5), QPointF(15, 1), kRed);
      arrow(p, QPointF(5, 11), QPointF(1, 15), kRed);
      return true;
    case kCmdFormSettings:
      sheet(p, QRectF(1.5, 1.5, 10, 13));
      p.save();
      p.translate(6, 6);
      p.scale(0.6, 0.6);
      gear(p, kBlue);
      p.restore();
      return true;
    case kCmdSystemSettings:
      gear(p, kGrey.darker(130));
      return true;
    case kCmdAppAbout:
      circledLetter(p, QStringLiteral("i"), kBlue);
      return true;
    case kCmdHelp:
    case kCmdWebHelp:
      circledLetter(p, QStringLiteral("?"), kGreen);
      return true;
    case kCmdPageFirst:
      bar(p, 3, kBlue);
      triangle(p, 6, true, kBlue);
      return true;
    case kCmdPageBack5:
      triangle(p, 2.5, true, kBlue);
      triangle(p, 7.5, true, kBlue);
      return true;
    case kCmdPagePrev:
      triangle(p, 5.5, true, kBlue);
      return true;
    case kCmdPageSelect:
      sheet(p);
      p.setPen(kRed);
      {
        QFont font;
        font.setPixelSize(9);
        font.setBold(true);
        p.setFont(font);
      }
      p.drawText(QRectF(3, 3, 10, 11), Qt::AlignCenter, QStringLiteral("#"));
      return true;
    case kCmdPageNext:
      triangle(p, 6.5, false, kBlue);
      return true;
    case kCmdPageForward5:
      triangle(p, 4.5, false, kBlue);
      triangle(p, 9.5, false, kBlue);
      return true;
    case kCmdPageLast:
      triangle(p, 6, false, kBlue);
      bar(p, 11.4, kBlue);
      return true;
    case kCmdZoomIn:
      magnifier(p, 1);
      return true;
    case kCmdZoomOut:
      magnifier(p, -1);
      return true;
    case kCmdZoomDialog:
      magnifier(p, 0);
      return true;
    case kCmdGrid:
      grid(p, kInk);
      return true;
    case kCmdGridBehind:
      grid(p, kGrey);
      p.fillRect(QRectF(5, 5, 8, 8), kBlue);
      return true;
    case kCmdGridInFront:
      p.fillRect(QRectF(5, 5, 8, 8), kBlue);
      grid(p, kInk);
      return true;
    case kCmdCoordinateMode:
      p.setPen(QPen(kRed, 1.2));
      p.drawLine(QPointF(8, 0.5), QPointF(8, 15.5));
      p.drawLine(QPointF(0.5, 8), QPointF(15.5, 8));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPointF(8, 8), 3.5, 3.5);
      return true;
    case kCmdHorzRuler:
      ruler(p, true, {});
      return true;
    case kCmdHorzRulerColumns:
      ruler(p, true, QStringLiteral("A"));
      return true;
    case kCmdHorzRulerInches:
      ruler(p, true, QStringLiteral("in"));
      return true;
    case kCmdHorzRulerMillimetres:
      ruler(p, true, QStringLiteral("mm"));
      return true;
    case kCmdVertRuler:
      ruler(p, false, {});
      return true;
    case kCmdVertRulerLines:
      ruler(p, false, QStringLiteral("A"));
      return true;
    case kCmdVertRulerInches:
      ruler(p, false, QStringLiteral("in"));
      return true;
    case kCmdVertRulerMillimetres:
      ruler(p, false, QStringLiteral("mm"));
      return true;
    default:
      return false;
  }
}

}  // namespace

QIcon drawnCommandIcon(int id) {
  QIcon icon;
  for (const int size : {16, 24, 32, 48}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(size / 16.0, size / 16.0);
    if (!drawPicture(p, id)) return {};
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

QIcon commandIcon(int id) {
  const CommandInfo* info = findCommand(id);
  if (info != nullptr && *info->themeIcon != '\0' && QIcon::hasThemeIcon(QLatin1String(info->themeIcon))) {
    return QIcon::fromTheme(QLatin1String(info->themeIcon));
  }
  return drawnCommandIcon(id);
}

}  // namespace tabulon::ui
