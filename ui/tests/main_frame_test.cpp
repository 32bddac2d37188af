// The main frame under Qt's offscreen platform: its menus with and without
// a document, the bar layout across a restart, the progress pane's
// pixels, the document commands and dropped files.
#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QUrl>
#include <filesystem>
#include <functional>

#include "platform/devmode.h"
#include "platform/qt/message_box.h"
#include "ui/bar_layout.h"
#include "ui/command_ids.h"
#include "ui/progress_pane.h"
#include "ui/tests/frame_fixture.h"

namespace tabulon::ui::testing {
namespace {

// Takes the titles in menu bar order, so comparing two lists checks the order along with the
// texts.
QStringList menuTitles(MainFrame& frame) {
  QStringList titles;
  for (QAction* action : frame.menuBar()->actions()) titles << action->text();
  return titles;
}

// Runs one frame through both menu sets and back, because the set has to change when the first
// document opens and again when the last one closes.
TEST(MainFrameMenus, NoDocumentThenDocumentThenNoneAgain) {
  FrameFixture fixture;
  auto frame = fixture.makeFrame();
  const QStringList empty{"ファイル(&F)", "表示(&V)", "ヘルプ(&H)"};
  const QStringList withDocument{"ファイル(&F)", "表示(&V)", "ページ(&P)", "ツール(&T)", "ウィンドウ(&W)", "ヘルプ(&H)"};
  EXPECT_EQ(menuTitles(*frame), empty);
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("Tabulon"));
  ASSERT_NE(frame->openDocument(fixture.write("A.TXT", "a\n")), nullptr);
  EXPECT_EQ(menuTitles(*frame), withDocument);
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("Tabulon - A.TXT"));
  EXPECT_TRUE(frame->sendCommand(kCmdFileClose));
  // Qt postpones a deletion asked for with deleteLater until the event loop gets to it. No loop
  // runs here, so those deletions are carried out by hand before the menus are read again.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(menuTitles(*frame), empty);
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("Tabulon"));
  EXPECT_EQ(frame->activeDocument(), nullptr);
}

// What a command looks like with and without a document window.
struct StateCase {
  int id;
  bool enabledWithout;
  bool enabledWith;
  const char* text;  // the menu text, "" when it has none to check
};

// The same frame is checked first without and then with a document. The menu text must be the same
// both times; only the enabled state may differ.
TEST(MainFrameMenus, CommandStates) {
  const StateCase cases[] = {
      {kCmdReload, false, true, "再読み込み(&R)\tCtrl+R"},
      {kCmdFileClose, false, true, "閉じる(&C)"},
      {kCmdOpenInEditor, false, true, "エディタ起動(&L)"},
      {kCmdOpenFromList, true, true, "一覧から開く(&L)...\tAlt+O"},
      {kCmdFormSettings, true, true, "帳票設定(&P)...\tAlt+Enter"},
      {kCmdSystemSettings, true, true, "システム設定(&S)...\tCtrl+Alt+Enter"},
      {kCmdViewScaleBar, true, true, "スケールバー(&L)"},
      {kCmdHelp, true, true, "ヘルプ(&H)..."},
  };
  FrameFixture fixture;
  auto frame = fixture.makeFrame();
  const std::string file = fixture.write("A.TXT", "a\n");
  for (const bool withDocument : {false, true}) {
    if (withDocument) {
      ASSERT_NE(frame->openDocument(file), nullptr);
    }
    // The states are brought up to date by this call, so they are read only after it.
    frame->updateCommands();
    for (const StateCase& c : cases) {
      QAction* action = frame->commandAction(c.id);
      ASSERT_NE(action, nullptr) << c.id;
      EXPECT_EQ(action->isEnabled(), withDocument ? c.enabledWith : c.enabledWithout) << c.id;
      EXPECT_EQ(action->text(), QString::fromUtf8(c.text)) << c.id;
    }
  }
  // The part of a menu text after the tab is mere display, so the key that really triggers the
  // action is checked on its own.
  EXPECT_EQ(frame->commandAction(kCmdReload)->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
  EXPECT_EQ(frame->commandAction(kCmdOpenFromList)->shortcut(), QKeySequence(QStringLiteral("Alt+O")));
}

// The file on disk is changed to two pages while the document still has one, so the page count
// tells whether a reload took place. The dialog is called three times: without a document, with
// Cancel and with OK.
TEST(MainFrameMenus, SettingsDialogPostsReloadOnlyOnOkWithADocument) {
  FrameFixture fixture;
  auto frame = fixture.makeFrame();
  int shown = 0;
  bool answer = true;
  document::CTabulonDoc* seen = nullptr;
  // The captures are references, so changing `answer` later changes what the next dialog returns.
  frame->setFormSettingsDialog([&](QWidget*, document::CTabulonDoc* doc) {
    ++shown;
    seen = doc;
    return answer;
  });
  const std::string file = fixture.write("A.TXT", "one\n");
  // Without a document window: the dialog, and no reload.
  EXPECT_TRUE(frame->sendCommand(kCmdFormSettings));
  EXPECT_EQ(seen, nullptr);
  document::CTabulonDoc* doc = frame->openDocument(file);
  ASSERT_NE(doc, nullptr);
  // The form feed 0x0c starts a second page.
  fixture.write("A.TXT", "one\n\x0ctwo\n");
  answer = false;
  EXPECT_TRUE(frame->sendCommand(kCmdFormSettings));
  // The reload is posted and not done inside the command. Without running the events, the count of
  // 1 would hold even if a reload had been posted by mistake.
  QCoreApplication::processEvents();
  EXPECT_EQ(doc->pageCount(), 1) << "cancelled, yet reloaded";
  answer = true;
  EXPECT_TRUE(frame->sendCommand(kCmdFormSettings));
  EXPECT_EQ(seen, doc);
  QCoreApplication::processEvents();
  EXPECT_EQ(doc->pageCount(), 2) << "OK did not reload";
  EXPECT_EQ(shown, 3);
}

// The button counts include the separators, because actions() returns those too. Every real button
// needs an icon, a tool tip and a status text.
TEST(MainFrameBars, FourBarsInOrderWithTheirButtons) {
  FrameFixture fixture;
  auto frame = fixture.makeFrame();
  const struct {
    int command;
    const char* title;
    int buttons;
  } bars[] = {{kCmdViewStandardBar, "ファイルバー", 16}, {kCmdViewPageBar, "ページバー", 7},
              {kCmdViewToolBar, "ツールバー", 9}, {kCmdViewScaleBar, "スケールバー", 9}};
  for (const auto& b : bars) {
    QToolBar* bar = frame->bar(b.command);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->windowTitle(), QString::fromUtf8(b.title));
    EXPECT_EQ(frame->toolBarArea(bar), Qt::TopToolBarArea);
    EXPECT_EQ(bar->actions().size(), b.buttons);
    for (QAction* action : bar->actions()) {
      if (action->isSeparator()) continue;
      EXPECT_FALSE(action->icon().isNull()) << action->toolTip().toStdString();
      EXPECT_FALSE(action->toolTip().isEmpty());
      EXPECT_FALSE(action->statusTip().isEmpty());
    }
  }
  // Each button carries its command id as data; the third entry of the file bar must be the reload
  // command.
  EXPECT_EQ(frame->bar(kCmdViewStandardBar)->actions().at(2)->data().toInt(), kCmdReload);
}

// Hides the scale bar and the status bar, closes the frame, and reports
// what a frame made afterwards shows.
struct LayoutCase {
  const char* name;
  bool browse;
  // Stands for the status bar too, since the test hides both, and its opposite is the expected
  // check mark of the menu item.
  bool scaleBarHiddenAfter;
};

class BarLayoutRestart : public ::testing::TestWithParam<LayoutCase> {};

// The first frame hides two bars and closes; a second one on the same profile shows what was kept.
// The inner block destroys the first frame, so the two share nothing but the profile.
TEST_P(BarLayoutRestart, KeptUnlessBrowsing) {
  FrameFixture fixture;
  {
    auto frame = fixture.makeFrame();
    frame->restoreBarLayout();
    // Set before closing, since closing is when the layout is saved or, for a browse run, left
    // out.
    frame->setBrowseMode(GetParam().browse);
    frame->show();
    // The command switches the bar over: it is visible at this point, so sending it once hides it.
    EXPECT_TRUE(frame->sendCommand(kCmdViewScaleBar));
    EXPECT_TRUE(frame->sendCommand(kCmdViewStatusBar));
    frame->close();
  }
  // The layout lives in its own section; a browse run writes none.
  EXPECT_EQ(fixture.profile().entryNames("Window\\ToolBar").empty(), GetParam().browse);
  // The layout belongs to the section Window\ToolBar. An entry called ToolBar inside the section
  // Window would be something else and must not appear.
  EXPECT_FALSE(fixture.profile().hasEntry("Window", "ToolBar"));
  auto next = fixture.makeFrame();
  // The result tells whether a saved layout was found and applied, so after a browse run it is
  // false.
  EXPECT_EQ(next->restoreBarLayout(), !GetParam().browse);
  next->show();
  EXPECT_EQ(next->bar(kCmdViewScaleBar)->isHidden(), GetParam().scaleBarHiddenAfter);
  EXPECT_EQ(next->statusBar()->isHidden(), GetParam().scaleBarHiddenAfter);
  // The page bar was never switched, so it has to come back visible: the layout keeps the state of
  // each bar and not one state for all.
  EXPECT_FALSE(next->bar(kCmdViewPageBar)->isHidden());
  next->updateCommands();
  EXPECT_EQ(next->commandAction(kCmdViewScaleBar)->isChecked(), !GetParam().scaleBarHiddenAfter);
}

// The last argument turns the case name into the test's suffix, so names must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BarLayoutRestart,
                         ::testing::Values(LayoutCase{"Normal", false, true}, LayoutCase{"Browse", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The blocks go from empty through too short and far too long to one that passes the header check
// and breaks only behind it. Each must be refused as a whole, leaving all four bars visible at the
// top.
TEST(BarLayout, GarbageInTheProfileGivesTheUsualLayout) {
  const std::vector<std::vector<uint8_t>> garbage{
      {}, {0x01, 0x02, 0x03}, std::vector<uint8_t>(4096, 0xff),
      // Our header with a broken state block behind it.
      {0x54, 0x42, 0x4c, 0x31, 0x01, 0x00, 0x00, 0x00, 0x10, 0xde, 0xad}};
  for (const auto& block : garbage) {
    FrameFixture fixture;
    fixture.profile().writeBinary(kBarLayoutSection, kBarLayoutEntry, block);
    // An unrelated entry, written so that the check further down can show that refusing the layout
    // does not clear other settings.
    fixture.profile().writeInt("Settings", "PreviewToolBar", 2);
    auto frame = fixture.makeFrame();
    EXPECT_FALSE(frame->restoreBarLayout());
    frame->show();
    for (const int bar : {kCmdViewStandardBar, kCmdViewPageBar, kCmdViewToolBar, kCmdViewScaleBar}) {
      EXPECT_FALSE(frame->bar(bar)->isHidden());
      EXPECT_EQ(frame->toolBarArea(frame->bar(bar)), Qt::TopToolBarArea);
    }
    // Nothing else of the profile is touched, and the next save is usable.
    EXPECT_EQ(fixture.profile().readInt("Settings", "PreviewToolBar", 0), 2);
    // Closing saves a proper layout over the damaged block, which is why a new frame can restore
    // it right afterwards.
    frame->close();
    EXPECT_TRUE(fixture.makeFrame()->restoreBarLayout());
  }
}

// The pane's window after begin and the given sets, as pixels.
QImage progressAfter(std::initializer_list<int> percents) {
  ProgressPane pane;
  pane.resize(ProgressPane::kWidth, 20);
  pane.show();
  pane.begin();
  for (const int percent : percents) pane.setPercent(percent);
  // The pane is not ended before this, since end() takes the progress window away.
  return pane.progressWindow()->grab().toImage();
}

// The first white column of the top row (the split), -1 for a window that
// was never drawn into.
int splitColumn(const QImage& image, const QImage& untouched) {
  // Compared as whole images first: a window nobody drew into has no split, whatever colours it
  // happens to show.
  if (image == untouched) return -1;
  for (int x = 0; x < image.width(); ++x) {
    if (image.pixel(x, 0) == qRgb(255, 255, 255)) return x;
  }
  // No white column means the bar covers the whole row: 98 for a window 98 pixels wide at 100 %.
  return image.width();
}

// The window leaves one pixel free on each side, so a pane 20 high gives a height of 18. It exists
// only between begin() and end().
TEST(ProgressPane, WindowSitsInsideThePaneAndGoesAtEnd) {
  ProgressPane pane;
  pane.resize(ProgressPane::kWidth, 20);
  pane.show();
  pane.begin();
  ProgressWindow* window = pane.progressWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->geometry(), QRect(1, 1, 98, 18));
  EXPECT_EQ(window->objectName(), QStringLiteral("Progress"));
  pane.end();
  EXPECT_EQ(pane.progressWindow(), nullptr);
}

// The division drops the fraction: 20 % gives 19.6 and so 19, 30 % gives 29.4 and so 29, and 1 %
// gives 0, which is drawn but has no filled column. After {50, 0} the split stays at 49, because a
// 0 is skipped even when a larger value is on show.
TEST(ProgressPane, SplitAfterSets) {
  // The window is 98 pixels wide: the split is 98 * percentage / 100. The
  // last percentage stays at the 0 of begin, so only 0 is skipped.
  const struct {
    std::initializer_list<int> sets;
    int split;  // -1: nothing drawn
  } cases[] = {
      {{0}, -1}, {{1}, 0}, {{50}, 49}, {{100}, 98}, {{50, 20}, 19}, {{50, 0}, 49}, {{0, 0, 30}, 29},
  };
  // The reference image: begin() alone, with no percentage set.
  const QImage untouched = progressAfter({});
  for (const auto& c : cases) {
    const QImage image = progressAfter(c.sets);
    EXPECT_EQ(splitColumn(image, untouched), c.split) << "after " << c.sets.size() << " sets ending in "
                                                      << *(c.sets.end() - 1);
  }
  // 1 %: all white, with the text "  1%" in black.
  const QImage one = progressAfter({1});
  EXPECT_EQ(one.pixel(0, one.height() - 1), qRgb(255, 255, 255));
  // Counts dark pixels. There must be some, the text, but fewer than a quarter of the area, or a
  // filled bar would pass for text.
  int inked = 0;
  for (int x = 0; x < one.width(); ++x) {
    for (int y = 0; y < one.height(); ++y) inked += qGray(one.pixel(x, y)) < 128 ? 1 : 0;
  }
  EXPECT_GT(inked, 0) << "no text";
  EXPECT_LT(inked, one.width() * one.height() / 4);
}

// The frame passes one progress run to two places, the caption to the status bar and the
// percentage to the pane. Ending it has to clear both.
TEST(ProgressPane, ReadingShowsTheCaptionAndEndsClean) {
  FrameFixture fixture;
  auto frame = fixture.makeFrame();
  frame->show();
  frame->beginProgress("ファイルを読み込んでいます...");
  EXPECT_EQ(frame->statusBar()->currentMessage(), QStringLiteral("ファイルを読み込んでいます..."));
  ASSERT_NE(frame->progressPane()->progressWindow(), nullptr);
  frame->setProgress(37);
  EXPECT_EQ(frame->progressPane()->progressWindow()->shownPercent(), 37);
  frame->endProgress();
  EXPECT_EQ(frame->statusBar()->currentMessage(), QString());
  EXPECT_EQ(frame->progressPane()->progressWindow(), nullptr);
}

// One document goes through a reload that succeeds, one that fails and one that recovers, with the
// same window throughout.
TEST(MainFrameDocuments, ReloadAfterTheFileChangedAndAfterItVanished) {
  FrameFixture fixture;
  auto frame = fixture.makeFrame();
  const std::string file = fixture.write("R.TXT", "one\n");
  document::CTabulonDoc* doc = frame->openDocument(file);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->pageCount(), 1);
  // Reading and ruled-line completion show their progress in this frame.
  EXPECT_EQ(doc->environment().progress, frame.get());
  fixture.write("R.TXT", "one\n\x0ctwo\n\x0cthree\n");
  // Page 2 is asked for and exists in the new file, yet the reload must end on page 1.
  doc->setCurrentPage(2);
  EXPECT_TRUE(frame->sendCommand(kCmdReload));
  EXPECT_EQ(doc->pageCount(), 3);
  EXPECT_EQ(doc->currentPage(), 1);

  // Remembered so that a failed reload can be shown not to drop the file from the profile's Files
  // section.
  const auto filesBefore = fixture.profile().entryNames("Files");
  std::filesystem::remove(file);
  // The result is true although the file is gone: it says that the command was handled, not that
  // the reload worked. The failure is found in the document's error text.
  EXPECT_TRUE(frame->sendCommand(kCmdReload));
  // The window stays, the message names the file, nothing is forgotten.
  EXPECT_EQ(frame->activeDocument(), doc);
  EXPECT_NE(doc->error().find("R.TXT が見つかりません。"), std::string::npos) << doc->error();
  EXPECT_EQ(fixture.profile().entryNames("Files"), filesBefore);
  fixture.write("R.TXT", "back\n");
  EXPECT_TRUE(frame->sendCommand(kCmdReload));
  EXPECT_EQ(doc->pageCount(), 1);
}

// Opening B in between makes it the active window, so the return to A is visible. The same pointer
// and a count of 2 prove that no second document was made.
TEST(MainFrameDocuments, OpeningTheSameFileAgainActivatesItsWindow) {
  FrameFixture fixture;
  auto frame = fixture.makeFrame();
  const std::string a = fixture.write("A.TXT", "a\n");
  document::CTabulonDoc* first = frame->openDocument(a);
  ASSERT_NE(frame->openDocument(fixture.write("B.TXT", "b\n")), nullptr);
  EXPECT_EQ(frame->openDocument(a), first);
  EXPECT_EQ(frame->documents().size(), 2u);
  EXPECT_EQ(frame->activeDocument(), first);
  // A file that cannot be opened gives null and leaves no empty window behind.
  EXPECT_EQ(frame->openDocument(fixture.file("NONE.TXT")), nullptr);
  EXPECT_EQ(frame->documents().size(), 2u);
}

// A form name in the setting takes the place of the file name in the title, and the bracketed note
// is added because no printer called Gone exists here.
TEST(MainFrameDocuments, TitleNamesTheFormAndAMissingPrinter) {
  FrameFixture fixture;
  document::FormSetting s;
  s.FormName = "\x94\x84\x8f\xe3\x93\xfa\x95\xf1";  // 売上日報
  s.PrinterName = "Gone";
  platform::DevModeFields fields;
  fields.deviceName = "Gone";
  s.PRINTERDATA = platform::makeDevMode(fields);
  s.PDataSize = static_cast<int32_t>(s.PRINTERDATA.size());
  // The setting is stored under the file's name before the document is opened, so that opening it
  // finds the form.
  fixture.setting("T.TXT", s);
  auto frame = fixture.makeFrame();
  ASSERT_NE(frame->openDocument(fixture.write("T.TXT", "t\n")), nullptr);
  const QString title = QStringLiteral("売上日報 [設定されたプリンタドライバがありません]");
  EXPECT_EQ(frame->mdiArea()->activeSubWindow()->windowTitle(), title);
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("Tabulon - ") + title);
  // Reloading has to build the title from the form name again. Adding to the existing title would
  // repeat the note.
  EXPECT_TRUE(frame->sendCommand(kCmdReload));
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("Tabulon - ") + title) << "the note was added twice";
}

TEST(MainFrameDocuments, ArrangeIconsMovesOnlyMinimizedWindows) {
  FrameFixture fixture;
  auto frame = fixture.makeFrame();
  frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
  ASSERT_NE(frame->openDocument(fixture.write("N.TXT", "n\n")), nullptr);
  // Opening a document makes its window the active one, so asking right after each open tells the
  // two windows apart.
  QMdiSubWindow* normal = frame->mdiArea()->activeSubWindow();
  ASSERT_NE(frame->openDocument(fixture.write("M.TXT", "m\n")), nullptr);
  QMdiSubWindow* minimized = frame->mdiArea()->activeSubWindow();
  normal->setGeometry(40, 30, 300, 200);
  minimized->showMinimized();
  // Moved away from its place first, so that arranging has something to put back.
  minimized->move(200, 10);
  EXPECT_TRUE(frame->sendCommand(kCmdWindowArrange));
  EXPECT_EQ(normal->geometry(), QRect(40, 30, 300, 200));
  EXPECT_TRUE(minimized->isMinimized());
  // The icon belongs in the lower left corner of the area. QRect counts its bottom row as part of
  // the rectangle, so an area 100 high ends at 99.
  EXPECT_EQ(minimized->geometry().bottomLeft(), QPoint(0, frame->mdiArea()->viewport()->height() - 1));
}

// Two local files and one web address are dropped together. The drop is accepted, the two files
// open and the address is passed over, leaving 2 documents.
TEST(MainFrameDocuments, DroppedFilesOpen) {
  FrameFixture fixture;
  auto frame = fixture.makeFrame();
  frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(fixture.write("D1.TXT", "1\n"))),
                QUrl::fromLocalFile(QString::fromStdString(fixture.write("D2.TXT", "2\n"))),
                QUrl(QStringLiteral("https://example.org/remote.txt"))});
  const QPoint at = frame->mdiArea()->geometry().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  // Qt sends an enter event before a drop, and a window has to accept it to be offered the drop,
  // so both steps are played through.
  QCoreApplication::sendEvent(frame.get(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(frame.get(), &drop);
  EXPECT_EQ(frame->documents().size(), 2u);
}

}  // namespace
}  // namespace tabulon::ui::testing

namespace tabulon::ui::testing {
namespace {

// The first frame is destroyed at the end of its block, so the second can know the recent files
// only from the profile.
TEST(MainFrameDocuments, RecentFileMenuReopensAFile) {
  FrameFixture fixture;
  const std::string a = fixture.write("A.TXT", "a\n");
  const std::string b = fixture.write("B.TXT", "b\n");
  {
    auto frame = fixture.makeFrame();
    ASSERT_NE(frame->openDocument(a), nullptr);
    ASSERT_NE(frame->openDocument(b), nullptr);
  }
  // The next run lists B first, then A, and opens A from the second item.
  auto frame = fixture.makeFrame();
  frame->updateCommands();
  // The ids count up from kCmdMruFirst with the newest file first: +0 is B, +1 is A, and +2 has no
  // file and stays disabled.
  EXPECT_TRUE(frame->commandAction(kCmdMruFirst + 1)->isEnabled());
  EXPECT_FALSE(frame->commandAction(kCmdMruFirst + 2)->isEnabled());
  EXPECT_TRUE(frame->sendCommand(kCmdMruFirst + 1));
  ASSERT_NE(frame->activeDocument(), nullptr);
  EXPECT_EQ(frame->activeDocument()->path(), a);
}

}  // namespace
}  // namespace tabulon::ui::testing


namespace tabulon::ui::testing {
namespace {

// Failures the user is told about, with the message each one gives.
TEST(MainFrameMessages, FailuresNameWhatFailed) {
  FrameFixture fixture;
  auto frame = fixture.makeFrame();
  std::vector<std::string> messages;
  // Takes the place of the message box and answers OK at once, so no box waits for a user and the
  // text can be examined.
  const platform::MessageHook previous = platform::setMessageHook([&](const platform::MessageEvent& event) {
    messages.push_back(event.text);
    return platform::MessageAnswer::Ok;
  });
  const std::string vanishing = fixture.write("V.TXT", "v\n");
  ASSERT_NE(frame->openDocument(vanishing), nullptr);
  // Removed only after it was opened, so the reload case below has a window but no file.
  std::filesystem::remove(vanishing);

  // Only parts of each message are compared, since the rest can hold a path that changes from run
  // to run. Failing to reload and failing to open share their first part and differ in the file
  // they name.
  const struct {
    std::function<void()> action;
    std::vector<std::string> parts;
  } cases[] = {
      {[&] { frame->sendCommand(kCmdHelp); }, {"help/Tabulon.htm が見つかりません。"}},
      {[&] { frame->sendCommand(kCmdReload); }, {"ﾄﾞｷｭﾒﾝﾄを開くことに失敗しました。", "V.TXT が見つかりません。"}},
      {[&] { frame->openDocument(fixture.file("NONE.TXT")); },
       {"ﾄﾞｷｭﾒﾝﾄを開くことに失敗しました。", "NONE.TXT が見つかりません。"}},
  };
  for (const auto& c : cases) {
    // Starts each case with an empty list, so the count of 1 means that this action gave exactly
    // one message.
    messages.clear();
    c.action();
    ASSERT_EQ(messages.size(), 1u);
    for (const std::string& part : c.parts) EXPECT_NE(messages[0].find(part), std::string::npos) << messages[0];
  }
  // The hook refers to the local `messages`, so it must not stay installed once this function has
  // returned.
  platform::setMessageHook(previous);
}

}  // namespace
}  // namespace tabulon::ui::testing
