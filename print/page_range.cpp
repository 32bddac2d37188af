/*
 * Clamps a requested range to existing pages: of 5 pages, 3 to 99999 gives 3 to 5.
 */
#include "print/page_range.h"

#include <algorithm>

namespace tabulon::print {

std::optional<PageSpan> directPrintPages(int pageCount, const PageSelection& selection) {
  if (pageCount <= 0) return std::nullopt;
  if (selection.all) return PageSpan{1, pageCount};
  return PageSpan{std::max(selection.first, 1), std::min(selection.last, pageCount)};
}

}  // namespace tabulon::print
