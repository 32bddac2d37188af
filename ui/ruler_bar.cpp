/*
 * Draws a ruler along one edge of a page view. Each paint asks the view and its document afresh
 * for page size, unit, zoom and scroll position; the bar itself stores only its orientation and
 * corner width. ticks() turns the scale marks into bar pixels, using originPx() for the page's
 * zero, and paintEvent() draws them with their labels.
 */
#include "ui/ruler_bar.h"

#include <QPaintEvent>
#include <QPainter>

#include "render/qt/font_faces.h"
#include "ui/page_view.h"

namespace tabulon::ui {

namespace {

// "ＭＳ ゴシック" in CP932.
constexpr const char* kLabelFace = "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e";
// Hundredths of an inch: the bar's thickness, the ticks' span across it,
// the label height and the vertical ruler's label inset.
constexpr int kBarThickness = 26;
constexpr int kTickFrom = 10;
constexpr int kTickTo = 20;
constexpr int kLabelHeight = 10;
constexpr int kLabelInset = 5;

}  // namespace

RulerBar::RulerBar(Qt::Orientation orientation, PageView& view, QWidget* parent)
    : QWidget(parent), orientation_(orientation), view_(view) {
  // Qt no longer clears the background, so paintEvent() has to fill the exposed area before it
  // draws.
  setAttribute(Qt::WA_OpaquePaintEvent);
  if (orientation_ == Qt::Horizontal) setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  else setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

// The corner shifts the horizontal ruler's origin and is painted last, over any tick or label that
// reaches into it.
void RulerBar::setCornerWidth(int pixels) {
  if (corner_ == pixels) return;
  corner_ = pixels;
  update();
}

// Only the thickness is binding, through the Fixed policy; the 100 is a nominal length that the
// Expanding policy lets the layout stretch.
QSize RulerBar::sizeHint() const {
  const int thickness = view_.unitsToPixels(kBarThickness);
  return orientation_ == Qt::Horizontal ? QSize(100, thickness) : QSize(thickness, 100);
}

int RulerBar::originPx() const {
  const QPoint scroll = view_.scrollPosition();
  return orientation_ == Qt::Horizontal ? corner_ + kPageInsetPx - scroll.x() : kPageInsetPx - scroll.y();
}

std::vector<RulerBar::Tick> RulerBar::ticks() const {
  const document::CTabulonDoc& doc = view_.document();
  const document::PageSize page = doc.pageSize();
  const bool horizontal = orientation_ == Qt::Horizontal;
  const std::vector<ScaleMark> marks =
      scaleMarks(horizontal ? ScaleAxis::Horizontal : ScaleAxis::Vertical,
                 horizontal ? doc.viewSettings().horzRulerUnit : doc.viewSettings().vertRulerUnit,
                 horizontal ? page.width : page.height, doc.zoom(), doc.formSetting().columnWidthIndex());
  const int scroll = horizontal ? view_.scrollPosition().x() : view_.scrollPosition().y();
  const int origin = originPx();
  std::vector<Tick> ticks;
  ticks.reserve(marks.size());
  for (const ScaleMark& m : marks) {
    // On the pixel where the page draws the grid line of this mark.
    const int along = view_.pagePixelOf(m.position);
    // Both values are page pixels before scrolling. With a scroll of 200, a mark at 150 is dropped
    // and one at 260 lands 60 pixels past the corner and page inset.
    if (along < scroll) continue;  // scrolled out of sight
    ticks.push_back({origin + along, m.major, m.label()});
  }
  return ticks;
}

void RulerBar::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), palette().window());
  const bool horizontal = orientation_ == Qt::Horizontal;
  const int from = view_.unitsToPixels(kTickFrom);
  const int to = view_.unitsToPixels(kTickTo);
  QFont font(render::installedFamily(kLabelFace));
  // A font's pixel size must be above zero, even where the conversion gives 0.
  font.setPixelSize(std::max(1, view_.unitsToPixels(kLabelHeight)));
  painter.setFont(font);
  const QFontMetrics metrics(font);
  const int labelHeight = view_.unitsToPixels(kLabelHeight);
  for (const Tick& t : ticks()) {
    painter.setPen(t.major ? Qt::black : Qt::gray);
    if (horizontal) painter.drawLine(t.px, from, t.px, to);
    else painter.drawLine(from, t.px, to, t.px);
    if (!t.major) continue;
    painter.setPen(Qt::black);
    const QString text = QString::number(t.label);
    const int width = metrics.horizontalAdvance(text);
    if (horizontal) {
      // Twice the text width, centred on the tick: at pixel 100 a label 12 wide gets 88 to 112.
      painter.drawText(QRect(t.px - width, 0, 2 * width, labelHeight), Qt::AlignHCenter | Qt::AlignTop, text);
    } else {
      const int x = view_.unitsToPixels(kLabelInset);
      // Centred on the tick in the same way, by height: at pixel 50 with a label height of 10 the
      // box runs from 40 to 60.
      painter.drawText(QRect(x, t.px - labelHeight, width + 1, 2 * labelHeight), Qt::AlignLeft | Qt::AlignVCenter,
                       text);
    }
  }
  // The corner above the vertical ruler.
  if (horizontal && corner_ > 0) painter.fillRect(QRect(0, 0, corner_, height()), palette().button());
}

}  // namespace tabulon::ui
