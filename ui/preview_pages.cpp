/*
 * Moves the shown page within the document, ignoring commands that cannot apply. While two pages
 * are shown, the first stays below pageCount, so the pair is full.
 */
#include "ui/preview_pages.h"

#include <algorithm>

namespace tabulon::ui {

PreviewPages PreviewPages::of(int pageCount) {
  PreviewPages p;
  p.pageCount = std::max(0, pageCount);
  p.page = p.pageCount > 0 ? 1 : 0;
  return p;
}

void PreviewPages::next() {
  if (canGoNext()) ++page;
}

void PreviewPages::previous() {
  if (canGoPrevious()) --page;
}

void PreviewPages::first() {
  if (pageCount > 0) page = 1;
}

void PreviewPages::last() { select(pageCount); }

void PreviewPages::select(int n) {
  if (pageCount <= 0) return;
  page = std::clamp(n, 1, pageCount);
  // Of 10 pages shown in pairs, select(10) gives page 9, showing 9 and 10.
  if (page == pageCount && shownColumns() == 2 && pageCount >= 2) --page;
}

void PreviewPages::zoomIn() {
  if (canZoomIn()) ++zoomStep;
}

void PreviewPages::zoomOut() {
  if (!canZoomOut()) return;
  --zoomStep;
  // Back to two pages at the last page: it becomes the second of the pair.
  if (zoomStep == 0 && columns == 2 && page == pageCount) --page;
}

void PreviewPages::showTwo() {
  if (!canShowTwo()) return;
  columns = 2;
  // canShowTwo() ensured two pages, so this stays at least 1.
  if (page == pageCount) --page;
}

void PreviewPages::showOne() { columns = 1; }

}  // namespace tabulon::ui
