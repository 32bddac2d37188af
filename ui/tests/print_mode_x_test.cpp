// Print mode on a real X server: the printing-in-progress box is shown
// while the pages are sent, unless -h was given, and the print is made
// either way; a display that does not answer does not stop it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>

#include "ui/tests/document_fixture.h"
#include "ui/tests/x_session.h"

namespace tabulon::ui::testing {
namespace {

std::string programPath() {
  const char* bin = std::getenv("TABULON_BIN");
  return bin ? bin : "build/bin/tabulon";
}

// Enough pages that the box is up for a while.
std::string longJob() {
  std::string data;
  for (int page = 1; page <= 3000; ++page) {
    for (int line = 0; line < 40; ++line) data += "page " + std::to_string(page) + " \x82\xa0\x82\xa2 0123456789\r\n";
    data += "\x0c";
  }
  return data;
}

TEST(PrintModeOnDisplay, ShowsTheProgressBoxUnlessToldNotTo) {
  XSession session;
  ASSERT_TRUE(session.ok()) << "Xvfb could not be started";
  QTemporaryDir dir;
  const std::string data = dir.filePath("LONG.TXT").toStdString();
  std::ofstream(data, std::ios::binary) << longJob();
  const std::map<std::string, std::string> env{{"TABULON_PROFILE", dir.filePath("profile.db").toStdString()}};

  for (const bool quiet : {false, true}) {
    const std::string out = dir.filePath(quiet ? "quiet.pdf" : "shown.pdf").toStdString();
    std::vector<std::string> argv{programPath(), "-p", "-e" + out, data};
    if (quiet) argv.insert(argv.begin() + 1, "-h");
    ChildProcess program;
    ASSERT_TRUE(session.launch(program, argv, env));
    bool seen = false;
    while (program.running() && !seen) {
      const auto r = session.xdotool({"search", "--onlyvisible", "--name", "^印刷中$"}, 3000ms);
      seen = r.status == 0 && !r.output.empty();
    }
    const auto status = program.wait(120s);
    ASSERT_TRUE(status.has_value()) << "the print did not end";
    EXPECT_EQ(*status, 0) << program.standardError();
    EXPECT_EQ(seen, !quiet) << (quiet ? "-h showed the box" : "no box while printing");
    EXPECT_TRUE(QFile::exists(QString::fromStdString(out)));
  }
}

TEST(PrintModeOnDisplay, ADisplayThatDoesNotAnswerDoesNotStopThePrint) {
  DocumentFixture fixture(pagesOfText(2));
  QTemporaryDir dir;
  const std::string out = dir.filePath("out.pdf").toStdString();
  const auto r = runCommand({programPath(), "-p", "-e" + out, fixture.file("FORM.TXT")},
                            {{"DISPLAY", ":4711"}, {"QT_QPA_PLATFORM", "xcb"},
                             {"TABULON_PROFILE", dir.filePath("profile.db").toStdString()}});
  EXPECT_EQ(r.status, 0) << r.error;
  EXPECT_TRUE(QFile::exists(QString::fromStdString(out)));
}

}  // namespace
}  // namespace tabulon::ui::testing
