// Which pages a print preview shows and how its page commands move it:
// one or two pages side by side, the whole page or zoomed in.
#pragma once

namespace tabulon::ui {

struct PreviewPages {
  int pageCount = 0;
  int page = 1;      // the first page shown; 0 when there are none
  int columns = 1;   // pages side by side when not zoomed: 1 or 2
  int zoomStep = 0;  // 0 the whole page fits, then 100 % and 200 %

  static constexpr int kMaxZoomStep = 2;

  // A preview of all pages from page 1, one page, whole.
  static PreviewPages of(int pageCount);

  // Pages drawn now: zoomed in, only the first one.
  int shownColumns() const { return zoomStep == 0 ? columns : 1; }
  bool zoomed() const { return zoomStep > 0; }

  bool canGoNext() const { return page + shownColumns() - 1 < pageCount; }
  bool canGoPrevious() const { return page > 1; }
  bool canZoomIn() const { return pageCount > 0 && zoomStep < kMaxZoomStep; }
  bool canZoomOut() const { return zoomStep > 0; }
  // Two pages: not when they are shown already, while zoomed, or with
  // fewer than two pages.
  bool canShowTwo() const { return columns != 2 && !zoomed() && pageCount >= 2; }
  bool canShowOne() const { return columns != 1; }

  void next();
  void previous();
  void first();
  // The last page; with two pages shown, the one before it, so that the
  // last page is the second of the pair.
  void last();
  // Page n, clamped to the pages there are; with two pages shown the one
  // before the last page when n is the last page.
  void select(int n);
  void zoomIn();
  void zoomOut();
  void showTwo();
  void showOne();

  friend bool operator==(const PreviewPages&, const PreviewPages&) = default;
};

}  // namespace tabulon::ui
