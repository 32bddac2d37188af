// A ruler of the document window: the page scale in columns or lines,
// inches or millimetres, with ticks, labelled major ticks and an origin
// that moves with the view's scrolling.
#pragma once

#include <QWidget>
#include <vector>

#include "ui/scale_marks.h"

namespace tabulon::ui {

class PageView;

class RulerBar : public QWidget {
  Q_OBJECT
 public:
  // A horizontal ruler (above the view) or a vertical one (left of it).
  RulerBar(Qt::Orientation orientation, PageView& view, QWidget* parent = nullptr);

  Qt::Orientation orientation() const { return orientation_; }
  // The horizontal ruler starts its scale right of the vertical ruler.
  void setCornerWidth(int pixels);
  int cornerWidth() const { return corner_; }

  struct Tick {
    int px = 0;  // along the ruler, from the bar's left or top edge
    bool major = false;
    int label = 0;  // shown on major ticks
    friend bool operator==(const Tick&, const Tick&) = default;
  };
  // The ticks drawn now, in order.
  std::vector<Tick> ticks() const;
  // Where the page's origin lies on the bar (it moves with scrolling).
  int originPx() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Qt::Orientation orientation_;
  PageView& view_;
  int corner_ = 0;
};

}  // namespace tabulon::ui
