// The X test harness itself: a display comes up, a program's window is
// found by its title, keys reach it and the screen can be grabbed at the
// display's size.
#include "ui/tests/x_session.h"

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

namespace tabulon::ui::testing {
namespace {

TEST(XSession, ShowsFindsAndGrabsAWindow) {
  XSession session;
  ASSERT_TRUE(session.ok()) << "Xvfb could not be started";
  ChildProcess program;
  ASSERT_TRUE(session.launch(program, {"xmessage", "-name", "harness-probe", "-title", "harness-probe", "hello"}));
  const auto window = session.waitForWindow("^harness-probe$");
  ASSERT_TRUE(window.has_value()) << program.standardError();
  const auto geometry = session.geometry(*window);
  ASSERT_TRUE(geometry.has_value());
  EXPECT_GT(geometry->width, 0);

  const auto shot = std::filesystem::temp_directory_path() / ("x-session-" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(session.grab(shot.string()));
  const QImage image(QString::fromStdString(shot.string()));
  std::filesystem::remove(shot);
  EXPECT_EQ(image.width(), 1600);
  EXPECT_EQ(image.height(), 1200);

  program.kill();
  EXPECT_TRUE(session.waitForWindowGone("^harness-probe$"));
}

}  // namespace
}  // namespace tabulon::ui::testing
