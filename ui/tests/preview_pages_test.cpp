// The preview's page commands: stepping, first, last and page select with
// one and two pages, and when two pages may be shown.
#include "ui/preview_pages.h"

#include <gtest/gtest.h>

#include <functional>

namespace tabulon::ui {
namespace {

// Drives PreviewPages on its own, with no window or document. Each table row gets a fresh object
// from of() and then writes the fields directly, so it can start in a state without the commands
// that would lead there. The page read back is the first one shown, so with two columns the
// highest expected value is one less than the page count. The last test runs one object through
// both zoom steps.
TEST(PreviewPages, WhenTwoPagesMayBeShown) {
  struct Case {
    const char* what;
    int pages, columns, zoomStep;
    bool two;
  } cases[] = {
      {"one page", 1, 1, 0, false},
      {"two pages, one shown", 2, 1, 0, true},
      {"zoomed", 5, 1, 1, false},
      {"two shown already", 5, 2, 0, false},
      {"no pages", 0, 1, 0, false},
      {"ten thousand pages", 10000, 1, 0, true},
  };
  for (const auto& c : cases) {
    PreviewPages p = PreviewPages::of(c.pages);
    p.columns = c.columns;
    p.zoomStep = c.zoomStep;
    EXPECT_EQ(p.canShowTwo(), c.two) << c.what;
  }
}

TEST(PreviewPages, CommandsMoveThePreview) {
  using Step = std::function<void(PreviewPages&)>;
  struct Case {
    const char* what;
    int pages, columns, page;
    Step step;
    int expectPage;
  } cases[] = {
      {"next", 5, 1, 2, [](PreviewPages& p) { p.next(); }, 3},
      {"next on the last page", 5, 1, 5, [](PreviewPages& p) { p.next(); }, 5},
      {"next when the last page is the second shown", 5, 2, 4, [](PreviewPages& p) { p.next(); }, 4},
      {"previous", 5, 1, 2, [](PreviewPages& p) { p.previous(); }, 1},
      {"previous on page 1", 5, 1, 1, [](PreviewPages& p) { p.previous(); }, 1},
      {"first", 5, 2, 3, [](PreviewPages& p) { p.first(); }, 1},
      {"last, one page", 5, 1, 1, [](PreviewPages& p) { p.last(); }, 5},
      {"last, two pages", 5, 2, 1, [](PreviewPages& p) { p.last(); }, 4},
      {"select", 5, 1, 1, [](PreviewPages& p) { p.select(3); }, 3},
      {"select the last page, two pages", 5, 2, 1, [](PreviewPages& p) { p.select(5); }, 4},
      {"select beyond the end", 5, 1, 1, [](PreviewPages& p) { p.select(99); }, 5},
      {"select 0", 5, 1, 3, [](PreviewPages& p) { p.select(0); }, 1},
      {"two pages at the last page", 5, 1, 5, [](PreviewPages& p) { p.showTwo(); }, 4},
      {"next, no pages", 0, 1, 0, [](PreviewPages& p) { p.next(); }, 0},
      {"last, no pages", 0, 1, 0, [](PreviewPages& p) { p.last(); }, 0},
      {"last of 10000, two pages", 10000, 2, 1, [](PreviewPages& p) { p.last(); }, 9999},
  };
  // Of 5 pages, select(5) must give 5 with one column but 4 with two, so that pages 4 and 5 fill
  // the pair. Without pages, page has to stay 0 and not be raised to 1.
  for (const auto& c : cases) {
    PreviewPages p = PreviewPages::of(c.pages);
    p.columns = c.columns;
    p.page = c.page;
    c.step(p);
    EXPECT_EQ(p.page, c.expectPage) << c.what;
  }
}

TEST(PreviewPages, ZoomShowsOnePageAndComesBackToTwo) {
  PreviewPages p = PreviewPages::of(3);
  p.showTwo();
  EXPECT_EQ(p.shownColumns(), 2);
  // Zooming in must only suspend the two columns: shownColumns() is 2 again after the zoom-outs,
  // with no second showTwo().
  p.zoomIn();
  EXPECT_EQ(p.shownColumns(), 1);
  EXPECT_FALSE(p.canShowTwo());
  p.last();  // zoomed in: one page is shown, so the last page itself
  EXPECT_EQ(p.page, 3);
  // This second step is the highest, hence the two zoom-outs.
  p.zoomIn();
  EXPECT_FALSE(p.canZoomIn());
  p.zoomOut();
  p.zoomOut();
  EXPECT_FALSE(p.canZoomOut());
  EXPECT_EQ(p.shownColumns(), 2);
  EXPECT_EQ(p.page, 2);  // the last page is the second of the pair again
}

}  // namespace
}  // namespace tabulon::ui
