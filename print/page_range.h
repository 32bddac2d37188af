// Which pages a print job covers.
#pragma once

#include <optional>

namespace tabulon::print {

// The page choice of the print switch: all pages, or a first and a last
// page (a range with only a first page runs to 99999).
struct PageSelection {
  bool all = true;
  int first = 0;
  int last = 0;
};

// Pages first..last, 1-based and inclusive; empty when first > last.
struct PageSpan {
  int first = 1;
  int last = 0;
  bool empty() const { return first > last; }
  int count() const { return empty() ? 0 : last - first + 1; }
  friend bool operator==(const PageSpan&, const PageSpan&) = default;
};

// The pages of a direct print: a range is clamped to the pages that exist
// (from the larger of its first page and 1 to the smaller of its last page
// and the page count), otherwise every page. nullopt for a document
// without pages, which cannot be printed.
std::optional<PageSpan> directPrintPages(int pageCount, const PageSelection& selection);

}  // namespace tabulon::print
