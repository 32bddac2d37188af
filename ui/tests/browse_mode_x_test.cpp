// Browse mode on a real X server: the first page full screen, PageDown
// and PageUp turn the pages, Escape ends the program with status 0 and
// the saved bar layout is left as it was.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>

#include "document/profile.h"
#include "ui/file_list.h"
#include "ui/tests/x_session.h"

namespace tabulon::ui::testing {
namespace {

std::string programPath() {
  const char* bin = std::getenv("TABULON_BIN");
  return bin ? bin : "build/bin/tabulon";
}

std::string sourceDir() {
  const char* dir = std::getenv("TABULON_SOURCE_DIR");
  return dir ? dir : ".";
}

// The share of pixels that differ between two grabs.
double difference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return 1;
  long long differing = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
  return static_cast<double>(differing) / (static_cast<double>(a.width()) * a.height());
}

// The preview's grey surround fills the screen's bottom corners.
bool previewShown(const QImage& screen) {
  const QRgb grey = qRgb(128, 128, 128);
  return screen.pixel(2, screen.height() - 3) == grey && screen.pixel(screen.width() - 3, screen.height() - 3) == grey;
}

class BrowseMode : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session_.ok()) << "Xvfb could not be started";
    profilePath_ = dir_.filePath("profile.db").toStdString();
    // A saved bar layout that browse mode must leave alone.
    auto profile = document::Profile::open(profilePath_);
    ASSERT_NE(profile, nullptr);
    profile->writeString("Window\\ToolBar", "Layout", "saved by a normal run");
    profile->writeInt("Settings", "PreviewToolBar", 1);
  }

  QImage grab(const std::string& name) {
    const std::string path = dir_.filePath(QString::fromStdString(name)).toStdString();
    XSession::settle();
    EXPECT_TRUE(session_.grab(path));
    return QImage(QString::fromStdString(path));
  }

  void expectProfileUnchanged() {
    auto profile = document::Profile::open(profilePath_);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->entryNames("Window\\ToolBar"), std::vector<std::string>{"Layout"});
    EXPECT_EQ(profile->readString("Window\\ToolBar", "Layout"), "saved by a normal run");
    EXPECT_EQ(profile->readInt("Settings", "PreviewToolBar", -1), 1);
  }

  XSession session_;
  QTemporaryDir dir_;
  std::string profilePath_;
};

TEST_F(BrowseMode, ShowsThePagesFullScreenAndEscapeEndsTheProgram) {
  const std::string invoice = sourceDir() + "/examples/invoice/";
  ChildProcess program;
  ASSERT_TRUE(session_.launch(program, {programPath(), "-V", "-@" + invoice + "INVOICE.ini", invoice + "INVOICE.TXT"},
                              {{"TABULON_PROFILE", profilePath_}}));
  const auto window = session_.waitForWindow("^Tabulon - ");
  ASSERT_TRUE(window.has_value()) << program.standardError();
  ASSERT_TRUE(session_.activate(*window));
  XSession::settle();
  const auto geometry = session_.geometry(*window);
  ASSERT_TRUE(geometry.has_value());
  EXPECT_EQ(geometry->width, 1600);
  EXPECT_EQ(geometry->height, 1200);

  const QImage first = grab("first.png");
  EXPECT_TRUE(previewShown(first));
  ASSERT_TRUE(session_.key("Next"));
  const QImage second = grab("second.png");
  EXPECT_GT(difference(first, second), 0.001) << "PageDown did not turn the page";
  ASSERT_TRUE(session_.key("Prior"));
  const QImage back = grab("back.png");
  EXPECT_LT(difference(first, back), 0.0001) << "PageUp did not come back to the first page";

  // The print command works from the preview: its dialog comes up and
  // Escape cancels it.
  ASSERT_TRUE(session_.key("ctrl+p"));
  const auto dialog = session_.waitForWindow("^Print$", 10s);
  ASSERT_TRUE(dialog.has_value()) << "no print dialog";
  ASSERT_TRUE(session_.key("Escape"));
  ASSERT_TRUE(session_.waitForWindowGone("^Print$"));
  ASSERT_TRUE(session_.activate(*window));

  ASSERT_TRUE(session_.key("Escape"));
  const auto status = program.wait(10s);
  ASSERT_TRUE(status.has_value()) << "Escape did not end the program";
  EXPECT_EQ(*status, 0) << program.standardError();
  expectProfileUnchanged();
}

TEST_F(BrowseMode, EnterInTheFileListOpensThePreview) {
  const std::string invoice = sourceDir() + "/examples/invoice/INVOICE.TXT";
  {
    auto profile = document::Profile::open(profilePath_);
    ASSERT_TRUE(addToFileList(*profile, invoice).has_value());
  }
  ChildProcess program;
  ASSERT_TRUE(session_.launch(program, {programPath(), "-o"}, {{"TABULON_PROFILE", profilePath_}}));
  const auto list = session_.waitForWindow("^ファイルを選択して表示$");
  ASSERT_TRUE(list.has_value()) << program.standardError();
  ASSERT_TRUE(session_.activate(*list));
  // The first row lies just below the list's header, at the dialog's
  // top; a click selects it (OK without a selected row is Cancel).
  const auto where = session_.geometry(*list);
  ASSERT_TRUE(where.has_value());
  XSession::settle();
  ASSERT_TRUE(session_.click(where->x + 40, where->y + 17));
  ASSERT_TRUE(session_.key("Return"));
  const auto window = session_.waitForWindow("^Tabulon");
  ASSERT_TRUE(window.has_value()) << program.standardError();
  ASSERT_TRUE(session_.activate(*window));
  EXPECT_TRUE(previewShown(grab("list.png")));
  ASSERT_TRUE(session_.key("Escape"));
  const auto status = program.wait(10s);
  ASSERT_TRUE(status.has_value()) << "closing the preview did not end the program";
  EXPECT_EQ(*status, 0) << program.standardError();
}

TEST_F(BrowseMode, ADocumentWithoutPagesStillOpensAndCloses) {
  const std::string empty = dir_.filePath("EMPTY.TXT").toStdString();
  { std::ofstream file(empty); }
  ChildProcess program;
  ASSERT_TRUE(session_.launch(program, {programPath(), "-v", empty}, {{"TABULON_PROFILE", profilePath_}}));
  const auto window = session_.waitForWindow("^Tabulon - ");
  ASSERT_TRUE(window.has_value()) << program.standardError();
  ASSERT_TRUE(session_.activate(*window));
  ASSERT_TRUE(session_.key("Next"));
  ASSERT_TRUE(session_.key("Escape"));
  const auto status = program.wait(10s);
  ASSERT_TRUE(status.has_value()) << "Escape did not end the program";
  EXPECT_EQ(*status, 0) << program.standardError();
  expectProfileUnchanged();
}


// Run mode from a document window: closing its preview goes back to the
// document window, whose commands (the print dialog here) work at once,
// without a click to wake the window up.
TEST_F(BrowseMode, ClosingTheRunModePreviewLeavesTheDocumentWindowActive) {
  const std::string invoice = sourceDir() + "/examples/invoice/";
  ChildProcess program;
  ASSERT_TRUE(session_.launch(program, {programPath(), "-@" + invoice + "INVOICE.ini", invoice + "INVOICE.TXT"},
                              {{"TABULON_PROFILE", profilePath_}}));
  const auto window = session_.waitForWindow("^Tabulon - ");
  ASSERT_TRUE(window.has_value()) << program.standardError();
  ASSERT_TRUE(session_.activate(*window));
  const QImage document = grab("document.png");
  ASSERT_TRUE(session_.key("alt+f"));
  XSession::settle();
  ASSERT_TRUE(session_.key("v"));  // 実行モード(&V)
  EXPECT_GT(difference(document, grab("run.png")), 0.01) << "no preview";
  ASSERT_TRUE(session_.key("Escape"));
  XSession::settle();
  ASSERT_TRUE(session_.key("ctrl+p"));
  const auto dialog = session_.waitForWindow("^Print$", 10s);
  ASSERT_TRUE(dialog.has_value()) << "no print dialog after the preview closed";
  if (dialog) {
    ASSERT_TRUE(session_.key("Escape"));
    ASSERT_TRUE(session_.waitForWindowGone("^Print$"));
  }
}

}  // namespace
}  // namespace tabulon::ui::testing
