// The frame's print commands: run mode's preview takes the frame's place
// and gives it back, browse mode's preview closes the frame, and the
// run-mode bar commands set and check the bar kind.
#include "ui/print_commands.h"

#include <gtest/gtest.h>

#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include "ui/command_ids.h"
#include "ui/main_frame.h"
#include "ui/preview_bars.h"
#include "ui/print_preview.h"
#include "ui/tests/document_fixture.h"
#include "ui/tests/frame_fixture.h"

namespace tabulon::ui {
namespace {

struct FrameWithDocument {
  testing::FrameFixture fixture;
  std::unique_ptr<MainFrame> frame = fixture.makeFrame();
  std::int32_t barKind = kBarDialog;
  PrintCommands commands{*frame, barKind, PrintSettings{}, nullptr};
  document::CTabulonDoc* doc = nullptr;

  FrameWithDocument() {
    frame->show();
    doc = frame->openDocument(fixture.write("FORM.TXT", testing::pagesOfText(3)));
  }
};

TEST(PrintCommands, RunModePreviewTakesTheFramesPlaceAndGivesItBack) {
  FrameWithDocument f;
  ASSERT_NE(f.doc, nullptr);
  QWidget* documents = f.frame->centralWidget();
  QToolBar* standard = f.frame->bar(kCmdViewStandardBar);
  ASSERT_TRUE(f.frame->sendCommand(kCmdFilePrintPreview));
  PrintPreview* preview = f.commands.preview();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(f.frame->centralWidget(), preview);
  EXPECT_TRUE(standard->isHidden());
  EXPECT_TRUE(f.frame->menuBar()->isHidden());
  EXPECT_TRUE(preview->dialogBar()->isVisible());  // bar kind 0
  // The document area is out of the frame, yet the preview prints its document.
  EXPECT_TRUE(preview->dialogBar()->button(kCmdPreviewPrint)->isEnabled());
  EXPECT_TRUE(f.frame->commandState(kCmdFilePrint).enabled);
  EXPECT_EQ(f.doc->previewFlag(), 1);
  // The view's keys (PageDown zooms the page) give way to the preview's.
  EXPECT_FALSE(f.frame->commandState(kCmdZoomIn).enabled);
  QApplication::setActiveWindow(f.frame.get());
  preview->setFocus();
  QTest::keyClick(preview, Qt::Key_PageDown);
  EXPECT_EQ(preview->pages().page, 2);

  QTest::keyClick(preview, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(f.commands.preview(), nullptr);
  EXPECT_EQ(f.frame->centralWidget(), documents);
  EXPECT_FALSE(standard->isHidden());
  EXPECT_FALSE(f.frame->menuBar()->isHidden());
  EXPECT_TRUE(f.frame->isVisible());
  EXPECT_EQ(f.doc->previewFlag(), 0);
  // Back in its document window: the window's commands act on it at once.
  EXPECT_EQ(f.frame->activeDocument(), f.doc);
  EXPECT_TRUE(f.frame->commandState(kCmdFilePrint).enabled);
  EXPECT_TRUE(f.frame->commandState(kCmdPageNext).enabled);
}

TEST(PrintCommands, ClosingTheBrowsePreviewClosesTheFrame) {
  FrameWithDocument f;
  ASSERT_NE(f.doc, nullptr);
  f.frame->setBrowseMode(true);
  ASSERT_TRUE(f.frame->sendCommand(kCmdBrowseMode));
  ASSERT_NE(f.commands.preview(), nullptr);
  EXPECT_TRUE(f.frame->isFullScreen());
  f.frame->sendCommand(kCmdPreviewClose);
  QApplication::processEvents();
  EXPECT_FALSE(f.frame->isVisible());
}

TEST(PrintCommands, ClosingTheFrameDuringAPreviewClosesThePreviewFirst) {
  for (const bool browse : {false, true}) {
    FrameWithDocument f;
    ASSERT_NE(f.doc, nullptr);
    f.frame->setBrowseMode(browse);
    ASSERT_TRUE(f.frame->sendCommand(browse ? kCmdBrowseMode : kCmdFilePrintPreview));
    QToolBar* standard = f.frame->bar(kCmdViewStandardBar);
    f.frame->close();  // the window's close box, or the exit command
    QApplication::processEvents();
    EXPECT_EQ(f.commands.preview(), nullptr) << browse;
    EXPECT_EQ(f.doc->previewFlag(), 0) << browse;
    EXPECT_FALSE(standard->isHidden()) << browse << ": the bar layout would be saved hidden";
  }
}

TEST(PrintCommands, RunModeBarCommandsSetAndCheckTheKind) {
  FrameWithDocument f;
  for (int id : {kCmdRunBarNone, kCmdRunBarToolbar, kCmdRunBarDialog}) {
    ASSERT_TRUE(f.frame->sendCommand(id));
    EXPECT_EQ(f.barKind, id - kCmdRunBarDialog);
    for (int other : {kCmdRunBarDialog, kCmdRunBarToolbar, kCmdRunBarNone})
      EXPECT_EQ(f.frame->commandState(other).checked, other == id) << id << " " << other;
  }
  f.frame->sendCommand(kCmdRunBarNone);
  ASSERT_TRUE(f.frame->sendCommand(kCmdFilePrintPreview));
  EXPECT_FALSE(f.commands.preview()->dialogBar()->isVisible());
  EXPECT_FALSE(f.commands.preview()->toolBar()->isVisible());
}

}  // namespace
}  // namespace tabulon::ui
