// Gaugebox's progress window as the host sees it.
#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

#include "plugins/winutil/tests/qt_host.h"

namespace winutil::testing {
namespace {

// plugin() keeps the library loaded, so a window opened in one test would still be there in the
// next.
const brimble::PluginLibrary& gaugebox() { return plugin(GAUGEBOX_PATH); }

// Hidden windows are searched too, so null means that the window no longer exists, not merely that
// it is out of sight.
QWidget* gaugeWindow() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == "GaugeboxWindow") return w;
  }
  return nullptr;
}

class Gaugebox : public ::testing::Test {
 protected:
  // Closes whatever the test left open; otherwise the next Open would be refused as a second one.
  // With no window open, Close just returns 1.
  void TearDown() override { call(gaugebox(), "Close"); }
};

TEST_F(Gaugebox, OpenShowsCaptionTextsAndAnEmptyBar) {
  // The arguments are the owner's handle (0 for none), the caption, the two texts and the maximum.
  ASSERT_EQ(call(gaugebox(), "Open", {0, std::string("データ転送"), std::string("得意先マスタ"),
                                      std::string("0 / 500 件"), 500}),
            0);
  QWidget* w = gaugeWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle(), QString("データ転送"));
  EXPECT_EQ(w->findChild<QLabel*>("text1000")->text(), QString("得意先マスタ"));
  EXPECT_EQ(w->findChild<QLabel*>("text1001")->text(), QString("0 / 500 件"));
  auto* bar = w->findChild<QProgressBar*>("progress1003");
  EXPECT_EQ(bar->minimum(), 0);
  EXPECT_EQ(bar->maximum(), 500);
  EXPECT_EQ(bar->value(), 0);
  const Qt::WindowFlags f = w->windowFlags();
  EXPECT_EQ(w->windowType(), Qt::Dialog);
  EXPECT_TRUE(f.testFlag(Qt::WindowTitleHint));
  EXPECT_TRUE(f.testFlag(Qt::WindowSystemMenuHint));
  EXPECT_FALSE(f.testFlag(Qt::WindowMinimizeButtonHint));
  // 187 x 85 dialog units, wider than high, the controls inside, centred.
  EXPECT_GT(w->width(), w->height());
  const QRect barRect = bar->geometry();
  EXPECT_TRUE(w->rect().contains(barRect));
  // The bar takes 173 of the 187 units, so scaling its width up gives the window's: a bar of 346
  // pixels means a window of 374. Three pixels are allowed for rounding.
  EXPECT_NEAR(barRect.width() * 187.0 / 173.0, w->width(), 3.0);
  const QRect rule = w->findChild<QFrame*>("rule")->geometry();
  EXPECT_LT(rule.bottom(), barRect.top());
  const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
  EXPECT_LE((w->frameGeometry().center() - centre).manhattanLength(), 6);
}

TEST_F(Gaugebox, SetPosAndCloseAndTheirResults) {
  // With no window open, both calls report 1.
  EXPECT_EQ(call(gaugebox(), "SetPos", {std::string("a"), std::string("b"), 1}), 1);
  EXPECT_EQ(call(gaugebox(), "Close"), 1);
  ASSERT_EQ(call(gaugebox(), "Open", {0, std::string("c"), std::string("t1"), std::string("t2"), 200}), 0);
  auto* bar = gaugeWindow()->findChild<QProgressBar*>("progress1003");
  EXPECT_EQ(call(gaugebox(), "SetPos", {std::string("一"), std::string("二"), 150}), 0);
  EXPECT_EQ(bar->value(), 150);
  EXPECT_EQ(gaugeWindow()->findChild<QLabel*>("text1000")->text(), QString("一"));
  EXPECT_EQ(gaugeWindow()->findChild<QLabel*>("text1001")->text(), QString("二"));
  EXPECT_EQ(call(gaugebox(), "SetPos", {std::string(""), std::string(""), 999}), 0);
  EXPECT_EQ(bar->value(), 200);  // pinned to the range

  // A second Open fails and changes only the maximum that Close uses.
  EXPECT_EQ(call(gaugebox(), "Open", {0, std::string("other"), std::string("x"), std::string("y"), 120}), 1);
  EXPECT_EQ(gaugeWindow()->windowTitle(), QString("c"));
  EXPECT_EQ(bar->maximum(), 200);
  std::vector<int> positions;
  // Connected after the refused Open, so the list holds just what Close does to the bar. The bar
  // stands at 200 and its own maximum is still 200, yet Close moves it to 120, the maximum given
  // by the refused call.
  QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) { positions.push_back(v); });
  EXPECT_EQ(call(gaugebox(), "Close"), 0);
  EXPECT_EQ(positions, std::vector<int>{120});
  EXPECT_EQ(gaugeWindow(), nullptr);
  EXPECT_EQ(call(gaugebox(), "Close"), 1);
}

TEST_F(Gaugebox, RangeIsSixteenBitsWide) {
  ASSERT_EQ(call(gaugebox(), "Open", {0, std::string("c"), std::string(""), std::string(""), 70000}), 0);
  auto* bar = gaugeWindow()->findChild<QProgressBar*>("progress1003");
  // 70000 - 65536 leaves 4464.
  EXPECT_EQ(bar->maximum(), 70000 & 0xFFFF);
  call(gaugebox(), "SetPos", {std::string(""), std::string(""), -5});
  // The position is not wrapped like the maximum: -5 cut to 16 bits would be 65531 and pin the bar
  // at 4464, not at 0.
  EXPECT_EQ(bar->value(), 0);
}

TEST_F(Gaugebox, TheUserCannotCloseIt) {
  ASSERT_EQ(call(gaugebox(), "Open", {0, std::string("c"), std::string(""), std::string(""), 10}), 0);
  // QWidget::close() returns false when the widget ignores the close event.
  EXPECT_FALSE(gaugeWindow()->close());
  EXPECT_TRUE(gaugeWindow()->isVisible());
}

TEST_F(Gaugebox, OwnedByTheGivenWindow) {
  HostWindow host;
  const auto handle = static_cast<int32_t>(host.frame->winId());
  ASSERT_EQ(call(gaugebox(), "Open", {handle, std::string("c"), std::string(""), std::string(""), 10}), 0);
  QWidget* w = nullptr;
  for (QWidget* child : host.frame->findChildren<QWidget*>()) {
    if (child->objectName() == "GaugeboxWindow") w = child;
  }
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isWindow());
  EXPECT_EQ(w->parentWidget(), host.frame);
  // Closed here because `host` is destroyed before TearDown runs, and deleting the frame would
  // delete its child window along with it. The Close in TearDown then finds nothing.
  EXPECT_EQ(call(gaugebox(), "Close"), 0);
}

}  // namespace
}  // namespace winutil::testing
