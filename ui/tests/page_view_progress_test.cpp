// Ruled-line completion of the page a window shows drives the progress
// display; that display repaints at once, which must never happen while
// the page view itself is painting (on a real display the nested paint
// corrupts the painter and the program crashes).
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <vector>

#include "document/progress.h"
#include "ui/page_view.h"
#include "ui/tests/view_fixture.h"

namespace tabulon::ui::testing {
namespace {

// Marks the time a widget spends in its paint event: the filter carries
// the event on (through the other filters) between setting and clearing
// the mark.
class PaintMarker : public QObject {
 public:
  bool painting = false;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint || painting) return false;
    painting = true;
    QCoreApplication::sendEvent(watched, event);
    painting = false;
    return true;
  }
};

class PaintWatchingProgress : public document::ProgressReporter {
 public:
  void beginProgress(std::string_view) override { note(); }
  void setProgress(int) override { note(); }
  void endProgress() override { note(); }

  const PaintMarker* watched = nullptr;
  int calls = 0;
  int callsWhilePainting = 0;

 private:
  void note() {
    if (watched == nullptr) return;
    ++calls;
    if (watched->painting) ++callsWhilePainting;
  }
};

class PageViewProgress : public ViewFixture {};

TEST_F(PageViewProgress, CompletionProgressComesBeforeThePaintNotInsideIt) {
  PaintWatchingProgress progress;
  env_.progress = &progress;
  document::FormSetting setting;
  setting.LineConnect = 1;
  auto doc = openDocument(dataFile("RULED.TXT", "first page text\r\n\fsecond page text\r\n", &setting));
  ChildFrame& frame = showWindow(doc);
  PaintMarker marker;
  frame.view().viewport()->installEventFilter(&marker);
  progress.watched = &marker;
  // The window's first paint and the page change both complete a page.
  QApplication::processEvents();
  EXPECT_NE(doc->completionMark(1), 0);
  doc->setCurrentPage(2);
  frame.view().viewport()->repaint();
  QApplication::processEvents();
  EXPECT_NE(doc->completionMark(2), 0);
  EXPECT_GT(progress.calls, 0);
  EXPECT_EQ(progress.callsWhilePainting, 0);
}

}  // namespace
}  // namespace tabulon::ui::testing
