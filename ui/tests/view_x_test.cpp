// The page view on a real X server: what the screen shows of an example
// form at 100 % and 200 % is what the PNG print of the page shows at the
// screen's resolution, and a user picks a point with keys and clicks and
// finds it registered.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>

#include "document/profile.h"
#include "document/settings_scope.h"
#include "ui/tests/screen_match.h"
#include "ui/tests/x_session.h"

namespace tabulon::ui::testing {
namespace {

std::string programPath() {
  const char* bin = std::getenv("TABULON_BIN");
  return bin ? bin : "build/bin/tabulon";
}

std::string examples() {
  const char* source = std::getenv("TABULON_SOURCE_DIR");
  return std::string(source ? source : ".") + "/examples";
}

QImage grayImage(const std::string& path) {
  return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_Grayscale8);
}

XSession::Options tallScreen() {
  XSession::Options options;
  options.width = 1800;
  options.height = 1700;
  options.dpi = 96;
  return options;
}

// The main window, active and as large as the screen, once it has
// painted; a reload (Ctrl+R) lets the document window take the new room.
std::string mainWindow(const XSession& session) {
  const std::optional<std::string> window = session.waitForWindow("^Tabulon");
  if (!window) return {};
  session.activate(*window);
  session.xdotool({"windowmove", *window, "0", "0"});
  session.xdotool({"windowsize", "--sync", *window, "100%", "100%"});
  XSession::settle(800ms);
  session.key("ctrl+r", *window);
  XSession::settle(1500ms);
  return *window;
}

struct Grabbed {
  bool grabbed = false;
  QPoint at;
  Mismatch mismatch;
};

// Grabs the screen until it shows `page` within the tolerance, or until a
// time that a slow (sanitizer) build also meets has passed. The view may
// first show a white frame, complete ruled lines and only then paint the
// page, and a zoom key takes effect some time after it is sent, so one
// early grab proves nothing.
Grabbed grabUntilMatched(const XSession& session, const std::string& shot, const QImage& page, int radius,
                         double tolerance) {
  Grabbed g;
  const auto deadline = std::chrono::steady_clock::now() + 45s;
  for (;;) {
    if (!session.grab(shot)) return g;
    const QImage screen = grayImage(shot);
    if (screen.isNull()) return g;
    g.grabbed = true;
    g.at = locate(screen, page);
    g.mismatch = compareAt(screen, page, g.at, radius);
    if (g.mismatch.ink > 10000 && g.mismatch.ratio() < tolerance) return g;
    if (std::chrono::steady_clock::now() >= deadline) return g;
    XSession::settle(500ms);
  }
}

TEST(ViewOnDisplay, ShowsWhatThePngOfThePageShowsAt100And200Percent) {
  XSession session(tallScreen());
  ASSERT_TRUE(session.ok()) << "Xvfb could not be started";
  QTemporaryDir dir;
  const std::map<std::string, std::string> env{{"TABULON_PROFILE", dir.filePath("profile.db").toStdString()}};
  const std::string ini = "-@" + examples() + "/invoice/INVOICE.ini";
  const std::string data = examples() + "/invoice/INVOICE.TXT";
  for (const int dpi : {96, 192}) {
    const std::string png = dir.filePath("page" + QString::number(dpi) + ".png").toStdString();
    const auto printed = runCommand({programPath(), "-p", ini, "-e" + png, "--dpi", std::to_string(dpi), data}, env,
                                    60000ms);
    ASSERT_EQ(printed.status, 0) << printed.error;
  }

  ChildProcess program;
  ASSERT_TRUE(session.launch(program, {programPath(), ini, data}, env));
  const std::string window = mainWindow(session);
  ASSERT_FALSE(window.empty()) << program.standardError();

  // The PNG is the whole A4 sheet of the built-in PDF printer; the view
  // shows its printable area, which starts 1/6 inch in. At 200 % the
  // renderer rounds to 1/200 inch after zooming where the 192 dpi print
  // rounds to 1/100 inch, so edges may lie a pixel further apart, and the
  // screen's hinted glyphs of 29 pixels sit up to two pixels off the
  // print's.
  struct Step {
    const char* keys;  // pressed before the grab
    int dpi;           // of the PNG that matches
    QRect part;        // of the PNG that must be on the screen
    int radius;        // of the comparison
    double tolerance;  // share of inked pixels that may differ
  };
  const Step steps[] = {
      {"", 96, QRect(16, 16, 759, 1087), 1, 0.03},       // the printable area, 791 x 1133 hundredths
      {"Next", 192, QRect(32, 32, 700, 1200), 2, 0.06},  // PageDown: 200 %, in the window sized for 100 %
  };
  for (const Step& step : steps) {
    if (*step.keys) {
      ASSERT_TRUE(session.key(step.keys, window));
    }
    const QImage page = grayImage(dir.filePath("page" + QString::number(step.dpi) + "-1.png").toStdString())
                            .copy(step.part);
    ASSERT_FALSE(page.isNull());
    const std::string shot = dir.filePath("screen.png").toStdString();
    const Grabbed g = grabUntilMatched(session, shot, page, step.radius, step.tolerance);
    ASSERT_TRUE(g.grabbed);
    const Mismatch& m = g.mismatch;
    const QPoint at = g.at;
    EXPECT_GT(m.ink, 10000) << "the page is nearly blank at " << step.dpi;
    EXPECT_LT(m.ratio(), step.tolerance) << m.off << " of " << m.ink << " inked pixels differ at " << step.dpi
                               << " dpi, page found at " << at.x() << "," << at.y();
  }
}

// A square drawn at registered point 0.
std::string markedData() {
  // "■■" in ＭＳ ゴシック, 40 hundredths high, at %0X%,%0Y%.
  return "PAGE ONE\r\n\fPAGE TWO\r\n$TEXT=\x81\xa1\x81\xa1,%0X%,%0Y%,\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e,40,\r\n";
}

// Dark pixels in the square right of and below a screen point.
int darkNear(const QImage& screen, QPoint at) {
  int dark = 0;
  for (int y = at.y() + 4; y < at.y() + 24; ++y)
    for (int x = at.x() + 4; x < at.x() + 24; ++x) dark += screen.constScanLine(y)[x] < 96;
  return dark;
}

// Waits (bounded, long enough for a sanitizer build) until the mark is
// drawn at the point.
bool markAppears(const XSession& session, const std::string& shot, QPoint point) {
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  do {
    XSession::settle(500ms);
    if (session.grab(shot) && darkNear(grayImage(shot), point) > 100) return true;
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

// The registered points once the program has written them (bounded).
std::string registeredPoints(const std::string& profilePath, const std::string& section) {
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  std::string regPos;
  do {
    if (auto profile = document::Profile::open(profilePath)) regPos = profile->readString(section, "RegPos");
    if (!regPos.empty()) break;
    XSession::settle(250ms);
  } while (std::chrono::steady_clock::now() < deadline);
  return regPos;
}

TEST(ViewOnDisplay, AUserRegistersAPointThatAnAliasOnThePageFollows) {
  XSession session(tallScreen());
  ASSERT_TRUE(session.ok()) << "Xvfb could not be started";
  QTemporaryDir dir;
  const std::string profilePath = dir.filePath("profile.db").toStdString();
  const std::string data = dir.filePath("MARK.TXT").toStdString();
  std::ofstream(data, std::ios::binary) << markedData();

  ChildProcess program;
  ASSERT_TRUE(session.launch(program, {programPath(), data}, {{"TABULON_PROFILE", profilePath}}));
  const std::string window = mainWindow(session);
  ASSERT_FALSE(window.empty()) << program.standardError();
  const std::optional<XSession::Geometry> frame = session.geometry(window);
  ASSERT_TRUE(frame.has_value());
  // A point well inside the page view (the document window is as wide as
  // the page at 100 %, at the left of the frame).
  const QPoint point(frame->x + 400, frame->y + frame->height / 2);

  ASSERT_TRUE(session.key("ctrl+Down", window));  // page 2
  ASSERT_TRUE(session.key("Next", window));       // 200 %
  XSession::settle(800ms);
  const std::string shot = dir.filePath("screen.png").toStdString();
  ASSERT_TRUE(session.grab(shot));
  EXPECT_EQ(darkNear(grayImage(shot), point), 0) << "the mark is there before it was registered";

  ASSERT_TRUE(session.key("F11", window));
  XSession::settle(300ms);
  ASSERT_TRUE(session.click(point.x(), point.y()));
  const std::optional<std::string> dialog = session.waitForWindow("^座標登録$");
  ASSERT_TRUE(dialog.has_value()) << "no registration dialog";
  ASSERT_TRUE(session.key("Return"));
  ASSERT_TRUE(session.waitForWindowGone("^座標登録$"));

  // The point is in the profile, in a section of the file's own.
  const std::string section = document::settingSection(document::kDefaultSettingsBase, "MARK.TXT");
  const std::string regPos = registeredPoints(profilePath, section);
  ASSERT_EQ(regPos.size(), 15u) << regPos;
  EXPECT_EQ(regPos.substr(0, 3), "000");
  EXPECT_NE(regPos.substr(3, 5), "00000");

  // The mark stands at the point at once, and again after a reload.
  EXPECT_TRUE(markAppears(session, shot, point)) << "the alias did not follow the registered point";
  ASSERT_TRUE(session.key("ctrl+r", window));
  XSession::settle(1000ms);
  ASSERT_TRUE(session.key("ctrl+Down", window));
  EXPECT_TRUE(markAppears(session, shot, point)) << "after the reload the mark is gone";
  EXPECT_TRUE(program.running()) << program.standardError();
}

}  // namespace
}  // namespace tabulon::ui::testing
