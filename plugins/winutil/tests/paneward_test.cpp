// Paneward against a Qt host window: each call's effect on the real widgets.
#include <gtest/gtest.h>

#include <QMenuBar>

#include "plugins/bind/testing/ui_recorder.h"
#include "plugins/winutil/tests/qt_host.h"

namespace winutil::testing {
namespace {

const brimble::PluginLibrary& paneward() { return plugin(PANEWARD_PATH); }

// Tests the one flag, since a window can be maximized and minimized at the same time.
bool maximized(QWidget* w) { return w->windowState().testFlag(Qt::WindowMaximized); }
bool minimized(QWidget* w) { return w->windowState().testFlag(Qt::WindowMinimized); }

TEST(Paneward, WhichWindowsTheShowFunctionsChange) {
  // The number passed, then whether the frame and the inner window are expected to change.
  struct Case {
    int32_t which;
    bool frame, inner;
  } cases[] = {{0, false, true}, {1, true, false}, {2, true, true}, {-1, true, true}};
  for (const Case& c : cases) {
    {
      // The inner scope destroys this host before the next is made, so Show_Min starts from
      // untouched windows.
      HostWindow host;
      call(paneward(), "Show_Max", {c.which});
      EXPECT_EQ(maximized(host.frame), c.frame) << c.which;
      EXPECT_EQ(maximized(host.inner), c.inner) << c.which;
      call(paneward(), "Show_Res", {c.which});
      // Show_Res got the same number as Show_Max, so it reaches the very windows that were
      // maximized and neither may remain so.
      EXPECT_FALSE(maximized(host.frame)) << c.which;
      EXPECT_FALSE(maximized(host.inner)) << c.which;
    }
    HostWindow host;
    call(paneward(), "Show_Min", {c.which});
    EXPECT_EQ(minimized(host.frame), c.frame) << c.which;
    EXPECT_EQ(minimized(host.inner), c.inner) << c.which;
  }
}

TEST(Paneward, HideMoveAndCaptions) {
  HostWindow host;
  call(paneward(), "Show_Hid");
  EXPECT_FALSE(host.inner->isVisible());
  EXPECT_TRUE(host.frame->isVisible());

  call(paneward(), "Bwin_Mov", {10, 20, 500, 400});
  // frameGeometry() includes the decorations, so this checks that Bwin_Mov takes an outer
  // rectangle.
  EXPECT_EQ(host.frame->frameGeometry(), QRect(10, 20, 500, 400));

  call(paneward(), "Set_Titl", {1, std::string("受注入力")});
  EXPECT_EQ(host.frame->windowTitle(), QString("受注入力"));
  call(paneward(), "Set_Titl", {0, std::string("明細")});
  EXPECT_EQ(host.inner->windowTitle(), QString("明細"));
}

TEST(Paneward, TitleBarStyles) {
  HostWindow host;
  const QRect before = host.frame->geometry();
  // The order is title, system menu, minimize button, maximize button.
  auto hints = [](QWidget* w) {
    const Qt::WindowFlags f = w->windowFlags();
    return std::vector<bool>{f.testFlag(Qt::WindowTitleHint), f.testFlag(Qt::WindowSystemMenuHint),
                             f.testFlag(Qt::WindowMinimizeButtonHint), f.testFlag(Qt::WindowMaximizeButtonHint)};
  };
  call(paneward(), "No_Title", {1});
  // Without this flag Qt would give the window its default title-bar decorations again.
  EXPECT_TRUE(host.frame->windowFlags().testFlag(Qt::CustomizeWindowHint));
  EXPECT_EQ(hints(host.frame), (std::vector<bool>{false, false, false, false}));
  // Changing the flags of a visible Qt window hides it, so the geometry and visibility checked
  // here have to be put back by the call.
  EXPECT_EQ(host.frame->geometry(), before);
  EXPECT_TRUE(host.frame->isVisible());
  EXPECT_TRUE(host.frame->isWindow());

  call(paneward(), "Re_Title", {1});
  EXPECT_EQ(hints(host.frame), (std::vector<bool>{true, true, true, true}));
  // 0x00C00000, 0x00080000, 0x00020000 and 0x00010000 together.
  EXPECT_EQ(host.frame->property("titleStyle").toUInt(), 0x00CB0000u);
  // Without the system menu the title bar keeps only its caption; the
  // style still holds the box bits.
  call(paneward(), "No_Sysmn", {1});
  EXPECT_EQ(hints(host.frame), (std::vector<bool>{true, false, false, false}));
  EXPECT_FALSE(host.frame->windowFlags().testFlag(Qt::WindowCloseButtonHint));
  // Just 0x00080000 is gone from 0x00CB0000; the box bits 0x00030000 remain although their buttons
  // are not shown.
  EXPECT_EQ(host.frame->property("titleStyle").toUInt(), 0x00C30000u);
  EXPECT_EQ(host.frame->geometry(), before);

  // 0: the document window, which stays inside its MDI area.
  call(paneward(), "No_Title", {0});
  EXPECT_EQ(hints(host.inner), (std::vector<bool>{false, false, false, false}));
  // Changing the flags must not turn the document into a top-level window of its own.
  EXPECT_FALSE(host.inner->isWindow());
  EXPECT_TRUE(host.inner->isVisible());
  // The frame still has what No_Sysmn left it, so the call with 0 did not touch it.
  EXPECT_EQ(hints(host.frame), (std::vector<bool>{true, false, false, false}));
  call(paneward(), "Re_Title", {0});
  EXPECT_EQ(hints(host.inner), (std::vector<bool>{true, true, true, true}));
}

TEST(Paneward, StatusLineAndStatusBar) {
  HostWindow host;
  call(paneward(), "Set_Stat", {std::string("入力してください")});
  EXPECT_EQ(host.statusLine->text(), QString("入力してください"));

  // Collects the message boxes that Paneward raises, so that the test can count and read them.
  brimble::testing::UiRecorder ui(paneward());
  // No bit, each accepted bit alone, and 0x1700, which is all four together.
  for (int32_t type : {0, 0x100, 0x200, 0x400, 0x1000, 0x1700}) {
    call(paneward(), "Set_SWin", {type, std::string("件数 ") + std::to_string(type)});
    EXPECT_EQ(host.statusBar->currentMessage(), QString::fromStdString("件数 " + std::to_string(type)));
    EXPECT_EQ(host.statusBar->property("drawingType").toInt(), type);
  }
  EXPECT_TRUE(ui.messages().empty());
  // 0x0800 is a valid alignment bit for buttons but is not among the bits accepted for the status
  // bar.
  for (int32_t type : {0x0001, 0x0800, 0x10000}) {
    ui.clear();
    call(paneward(), "Set_SWin", {type, std::string("refused")});
    ASSERT_EQ(ui.messages().size(), 1u) << type;
    EXPECT_EQ(ui.messages()[0].text, "余分なパラメータが含まれています");
    EXPECT_EQ(ui.messages()[0].caption, "Error");
    EXPECT_EQ(ui.messages()[0].buttons, brimble::Buttons::Ok);
    // A refused call returns before it touches the bar, which keeps the text of the last accepted
    // one.
    EXPECT_NE(host.statusBar->currentMessage(), QString("refused"));
  }
}

TEST(Paneward, ButtonAlignment) {
  HostWindow host;
  brimble::testing::UiRecorder ui(paneward());
  // 0x0100 and 0x0400 each lack a bit from the other pair. 0x0D01 and 0x2D00 have both pairs but
  // also a bit outside 0x0F00; the multi-line bit 0x2000 counts as extra here.
  struct Refused {
    int32_t value;
    const char* message;
  } refused[] = {{0x0100, "パラメータが不足しています"},
                 {0x0400, "パラメータが不足しています"},
                 {0, "パラメータが不足しています"},
                 {0x0D01, "余分なパラメータが含まれています"},
                 {0x2D00, "余分なパラメータが含まれています"}};
  for (const Refused& r : refused) {
    ui.clear();
    call(paneward(), "Btn_TPos", {r.value});
    ASSERT_EQ(ui.messages().size(), 1u) << r.value;
    EXPECT_EQ(ui.messages()[0].text, r.message) << r.value;
    EXPECT_EQ(ui.messages()[0].caption, "Error");
    // An invalid property was never written, so the refusal came before any button was restyled.
    for (QAbstractButton* b : host.buttons) EXPECT_FALSE(b->property("buttonStyle").isValid());
  }

  ui.clear();
  host.buttons[0]->setProperty("buttonStyle", 0x0001u | 0x2000u);  // other bits stay
  call(paneward(), "Btn_TPos", {0x0D00});
  EXPECT_TRUE(ui.messages().empty());
  // 0x2001 has no alignment bits to clear, and adding 0x0D00 makes 0x2D01.
  EXPECT_EQ(host.buttons[0]->property("buttonStyle").toUInt(), 0x2D01u);
  for (std::size_t i = 1; i < host.buttons.size(); ++i) {
    // These buttons had no stored style, so the new bits are all they hold.
    EXPECT_EQ(host.buttons[i]->property("buttonStyle").toUInt(), 0x0D00u);
  }
  EXPECT_TRUE(host.buttons[1]->styleSheet().contains("text-align: left"));

  // Multi-line resets the alignment to the default.
  call(paneward(), "Btn_Mlti");
  // The 0x0D00 part is cleared and 0x2000 was set already, which leaves 0x2001.
  EXPECT_EQ(host.buttons[0]->property("buttonStyle").toUInt(), 0x2001u);
  for (std::size_t i = 1; i < host.buttons.size(); ++i) {
    EXPECT_EQ(host.buttons[i]->property("buttonStyle").toUInt(), 0x2000u);
  }
  EXPECT_TRUE(host.buttons[1]->styleSheet().contains("text-align: center"));
  for (QAbstractButton* b : host.buttons) EXPECT_TRUE(b->isVisible());
}

TEST(Paneward, EnablingAndTheMenuBar) {
  HostWindow host;
  call(paneward(), "Win_Disb", {0});
  EXPECT_FALSE(host.client->isEnabled());
  // Handle 0 means the client area, so the frame with its menu and status bar stays usable.
  EXPECT_TRUE(host.frame->isEnabled());
  call(paneward(), "Win_Enab", {0});
  EXPECT_TRUE(host.client->isEnabled());

  QAbstractButton* button = host.buttons[1];
  // winId() gives the button a native window of its own, and with it a handle that Paneward can
  // look up.
  const auto handle = static_cast<int32_t>(button->winId());
  call(paneward(), "Win_Disb", {handle});
  EXPECT_FALSE(button->isEnabled());
  EXPECT_TRUE(host.buttons[0]->isEnabled());
  call(paneward(), "Win_Enab", {handle});
  EXPECT_TRUE(button->isEnabled());
  // Either way the window is shown afterwards.
  for (const char* entry : {"Win_Disb", "Win_Enab"}) {
    // Hidden first, so that the visibility checked below can come from the call alone.
    button->hide();
    call(paneward(), entry, {handle});
    EXPECT_TRUE(button->isVisible()) << entry;
  }
  call(paneward(), "Win_Disb", {0x7FFF0000});  // no such window: nothing happens

  // Makes sure there is a menu to remove; otherwise the checks below would pass without proving
  // anything.
  ASSERT_NE(host.frame->menuWidget(), nullptr);
  call(paneward(), "No_DMenu");
  EXPECT_EQ(host.frame->menuWidget(), nullptr);
  // Already gone when the call returns, because No_DMenu deletes the menu bar directly.
  EXPECT_EQ(host.frame->findChild<QMenuBar*>(), nullptr);
  call(paneward(), "No_DMenu");  // again: nothing left to remove
}

TEST(Paneward, AProgressWindowInFrontIsNotTheFrame) {
  HostWindow host;
  const auto& gauge = plugin(GAUGEBOX_PATH);
  // The gauge is opened with the frame as its owner, so it is a window of its own but also a child
  // of the frame.
  ASSERT_EQ(call(gauge, "Open", {static_cast<int32_t>(host.frame->winId()), std::string("gauge"),
                                 std::string(""), std::string(""), 10}),
            0);
  QWidget* window = nullptr;
  for (QWidget* w : host.frame->findChildren<QWidget*>()) {
    if (w->objectName() == "GaugeboxWindow") window = w;
  }
  ASSERT_NE(window, nullptr);
  window->activateWindow();
  // Makes the gauge the active window, so simply taking the active one as the frame would put the
  // new title on the gauge.
  QApplication::setActiveWindow(window);
  call(paneward(), "Set_Titl", {1, std::string("frame title")});
  EXPECT_EQ(host.frame->windowTitle(), QString("frame title"));
  EXPECT_EQ(window->windowTitle(), QString("gauge"));
  // Closed while the host still exists, since deleting the frame would delete the gauge's window
  // with it.
  EXPECT_EQ(call(gauge, "Close"), 0);
}

TEST(Paneward, WithoutAHostWindowNothingHappens) {
  // No HostWindow is made in this test, so the calls have no frame to act on; the test passes if
  // they all return normally.
  for (const char* entry : {"Show_Hid", "Btn_Mlti", "No_DMenu"}) call(paneward(), entry);
  call(paneward(), "Show_Max", {2});
  call(paneward(), "Set_Stat", {std::string("x")});
  call(paneward(), "Bwin_Mov", {0, 0, 10, 10});
  SUCCEED();
}

}  // namespace
}  // namespace winutil::testing
