// The print preview window: its bars by run-mode bar kind, the keys and
// buttons that turn and zoom the pages, and closing it.
#include "ui/print_preview.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "ui/command_ids.h"
#include "ui/preview_bars.h"
#include "ui/preview_page_area.h"
#include "ui/tests/document_fixture.h"

namespace tabulon::ui {
namespace {

using testing::DocumentFixture;
using testing::pagesOfText;

// Builds PrintPreview windows over fixture documents, works them through keys, buttons, toolbar
// actions and onCommand(), and reads back the page state, the bars and the document's preview
// flag. The bar kind given to the constructor decides which bar is visible, but a hidden bar still
// exists and follows the state, so tests also read and click hidden ones. Each fixture is declared
// before its preview and is therefore destroyed after it, which keeps the document alive as long
// as the window.
const platform::PageGeometry kA4 = platform::pdfPrinterGeometry({});

TEST(PrintPreview, BarsFollowTheRunModeBarKind) {
  struct Case {
    int kind;
    bool dialogBar, toolBar;
  } cases[] = {{kBarDialog, true, false}, {kBarToolBar, false, true}, {kBarNone, false, false}};
  DocumentFixture fixture(pagesOfText(3));
  for (const auto& c : cases) {
    PrintPreview preview(fixture.doc(), kA4, c.kind);
    // Qt reports a child widget as visible only when its window is shown, so without this call
    // each bar would read as hidden.
    preview.show();
    EXPECT_EQ(preview.dialogBar()->isVisible(), c.dialogBar) << c.kind;
    EXPECT_EQ(preview.toolBar()->isVisible(), c.toolBar) << c.kind;
  }
}

TEST(PrintPreview, BarsHoldTheirButtonsInOrder) {
  DocumentFixture fixture(pagesOfText(3));
  PrintPreview preview(fixture.doc(), kA4, kBarDialog);
  QStringList texts;
  for (QPushButton* b : preview.dialogBar()->buttons()) texts << b->text();
  EXPECT_EQ(texts, (QStringList{"印刷(&P)...", "次ﾍﾟｰｼﾞ(&N)", "前ﾍﾟｰｼﾞ(&V)", "2 ﾍﾟｰｼﾞ(&2)", "ｽﾞｰﾑ ｲﾝ(&I)",
                                "ｽﾞｰﾑ ｱｳﾄ(&O)", "閉じる(&C)"}));
  // A separator enters the list as 0, so the comparison covers the grouping as well as the order
  // of the commands.
  std::vector<int> ids;
  for (QAction* a : preview.toolBar()->actions()) ids.push_back(a->isSeparator() ? 0 : a->data().toInt());
  EXPECT_EQ(ids, (std::vector<int>{32823, 58112, 0, 58116, 0, 32792, 58115, 32791, 58114, 32793, 0, 58117, 58118, 0,
                                   32832, 32836, 0, 57664, 32858}));
}

TEST(PrintPreview, KeysTurnPagesAndEscapeClosesWithoutAnyBar) {
  DocumentFixture fixture(pagesOfText(3));
  // Page 2 differs from the page a preview opens on, so the checks can tell the document's own
  // page from the preview's.
  fixture.doc().setCurrentPage(2);
  PrintPreview preview(fixture.doc(), kA4, kBarNone);
  QSignalSpy closed(&preview, &PrintPreview::closed);
  preview.show();
  // A widget gets the keyboard focus only in the active window, so activation comes before
  // setFocus().
  QApplication::setActiveWindow(&preview);
  preview.setFocus();
  EXPECT_EQ(fixture.doc().previewFlag(), 1);
  EXPECT_EQ(preview.pages().page, 1);  // a preview shows all pages from the first
  QTest::keyClick(&preview, Qt::Key_PageDown);
  QTest::keyClick(&preview, Qt::Key_PageDown);
  EXPECT_EQ(preview.pages().page, 3);
  QTest::keyClick(&preview, Qt::Key_PageDown);
  EXPECT_EQ(preview.pages().page, 3);
  // Gives 2 only if the extra PageDown on page 3 was dropped rather than counted.
  QTest::keyClick(&preview, Qt::Key_PageUp);
  EXPECT_EQ(preview.pages().page, 2);
  QTest::keyClick(&preview, Qt::Key_Escape);
  EXPECT_EQ(closed.count(), 1);
  // The preview object still exists here, so it is the closing that clears the flag, not the
  // destructor.
  EXPECT_EQ(fixture.doc().previewFlag(), 0);
  EXPECT_EQ(fixture.doc().currentPage(), 2);  // drawing the preview left the document's page alone
}

TEST(PrintPreview, TwoPageButtonIsEnabledOnlyWhereTwoPagesCanBeShown) {
  struct Case {
    const char* what;
    int pages;
    std::vector<int> commands;
    bool enabled;
    const char* text;
  } cases[] = {
      {"one page", 1, {}, false, "2 ﾍﾟｰｼﾞ(&2)"},
      {"two pages", 2, {}, true, "2 ﾍﾟｰｼﾞ(&2)"},
      {"zoomed", 4, {kCmdPreviewZoomIn}, false, "2 ﾍﾟｰｼﾞ(&2)"},
      // Two pages shown already: the button offers one page instead.
      {"already two", 4, {kCmdPreviewTwoPages}, true, "1 ﾍﾟｰｼﾞ(&1)"},
  };
  for (const auto& c : cases) {
    DocumentFixture fixture(pagesOfText(c.pages));
    PrintPreview preview(fixture.doc(), kA4, kBarDialog);
    for (int id : c.commands) preview.onCommand(id);
    QPushButton* button = preview.dialogBar()->button(kCmdPreviewTwoPages);
    EXPECT_EQ(button->isEnabled(), c.enabled) << c.what;
    EXPECT_EQ(button->text(), QString::fromUtf8(c.text)) << c.what;
    // Button and action part ways once two pages are shown: the button stays enabled to go back to
    // one page, the action is disabled. Of the four rows only "two pages" expects an enabled
    // action; "already two" has enabled set, but its command list is not empty.
    EXPECT_EQ(preview.toolBar()->action(kCmdPreviewTwoPages)->isEnabled(), c.enabled && c.commands.empty())
        << c.what;
  }
}

TEST(PrintPreview, PageCommandsMoveTheTwoPagePreview) {
  DocumentFixture fixture(pagesOfText(10000));
  ASSERT_EQ(fixture.doc().pageCount(), 10000);
  PrintPreview preview(fixture.doc(), kA4, kBarToolBar);
  preview.resize(1200, 900);
  preview.show();
  // The dialog bar is hidden with this kind, yet click() works on any enabled button.
  preview.dialogBar()->button(kCmdPreviewTwoPages)->click();
  EXPECT_EQ(preview.pages().shownColumns(), 2);
  preview.toolBar()->action(kCmdPageLast)->trigger();
  EXPECT_EQ(preview.pages().page, 9999);
  // Page 9999 is the first of the pair, so 10000 is on show already and nothing follows.
  EXPECT_FALSE(preview.toolBar()->action(kCmdPreviewNext)->isEnabled());
  // Stands in for the question to the user, which would otherwise wait for an answer; it always
  // replies 10000.
  preview.setPageQuestion([](QWidget*, int, int) { return std::optional<int>(10000); });
  // Moves away from 9999 first, or the check below would pass even if page select did nothing.
  preview.toolBar()->action(kCmdPageFirst)->trigger();
  preview.toolBar()->action(kCmdPageSelect)->trigger();
  EXPECT_EQ(preview.pages().page, 9999);  // the last page, as the second of the pair

  // Both pages of the pair are painted with their text.
  const QImage shot = preview.pageArea()->grab().toImage();
  // Column 0 is page 9999 and column 1 is page 10000. Each paper is cut out of the grab and its
  // pixels darker than mid grey are counted, so an empty sheet fails.
  for (int column = 0; column < 2; ++column) {
    const QRect paper = preview.pageArea()->paperRect(column).toAlignedRect();
    const QImage page = shot.copy(paper);
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x) dark += qGray(page.pixel(x, y)) < 128;
    EXPECT_GT(dark, 20) << "page " << 9999 + column << " is blank";
  }
}

TEST(PrintPreview, ADocumentWithoutPagesShowsNothingToTurn) {
  DocumentFixture fixture("");
  ASSERT_EQ(fixture.doc().pageCount(), 0);
  PrintPreview preview(fixture.doc(), kA4, kBarToolBar);
  QSignalSpy closed(&preview, &PrintPreview::closed);
  preview.show();
  for (int id : {kCmdPreviewNext, kCmdPreviewPrev, kCmdPageFirst, kCmdPageLast, kCmdPageSelect, kCmdPreviewZoomIn,
                 kCmdPreviewTwoPages, kCmdPreviewPrint}) {
    EXPECT_FALSE(preview.toolBar()->action(id)->isEnabled()) << id;
    // Sent past the disabled action, so the command handler itself has to cope with a document of
    // 0 pages.
    preview.onCommand(id);
  }
  EXPECT_FALSE(preview.pageArea()->grab().isNull());
  // trigger() does nothing on a disabled action, so this also shows that closing stays enabled.
  preview.toolBar()->action(kCmdPreviewClose)->trigger();
  EXPECT_EQ(closed.count(), 1);
}

}  // namespace
}  // namespace tabulon::ui
