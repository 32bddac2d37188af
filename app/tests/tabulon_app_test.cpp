// Carrying out the start-up options in process, against an in-memory
// profile.
#include "app/tabulon_app.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "document/profile.h"
#include "document/settings_scope.h"

namespace tabulon::app {
namespace {

namespace fs = std::filesystem;

// Each test gets an empty in-memory profile and its own temporary folder as the current directory,
// so relative names on the command line land there. settingsScope() is shared by the whole process
// and is reset before and after, or a base name set by one test would reach the next.
class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    document::settingsScope() = document::SettingsScope{};
    profile_ = document::Profile::openInMemory();
    char pattern[] = "/tmp/tabulon-app-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fs::current_path(dir_);
  }
  void TearDown() override {
    // Leaves the folder before it is deleted, so the process does not keep a removed current
    // directory.
    fs::current_path("/");
    fs::remove_all(dir_);
    document::settingsScope() = document::SettingsScope{};
  }
  int run(CTabulonApp& app, const std::vector<std::string>& args) { return app.run(args); }
  // The default -99 shows that nothing was stored, since it differs from the kinds the tests
  // expect.
  int32_t storedBarKind() { return profile_->readInt(kSettingsSection, kPreviewToolBarEntry, -99); }

  std::unique_ptr<document::Profile> profile_;
  fs::path dir_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(AppTest, BarKindIsWrittenAtExit) {
  {
    CTabulonApp app(*profile_, nullptr, out_, err_);
    run(app, {"-t0"});
    EXPECT_EQ(app.runModeBarKind, 2);
  }
  EXPECT_EQ(storedBarKind(), 2);
  CTabulonApp next(*profile_, nullptr, out_, err_);
  run(next, {});
  EXPECT_EQ(next.runModeBarKind, 2);  // read back at the next start
  run(next, {"-T1"});
  // The application object still exists here, so the value was written by run() itself and not by
  // its destructor.
  EXPECT_EQ(storedBarKind(), 0);
}

TEST_F(AppTest, ImportNamesTheBaseAfterTheFile) {
  std::ofstream(dir_ / "shop.ini", std::ios::binary) << "[X.TXT]\r\nFormName=\r\nLines=7\r\n\r\n";
  CTabulonApp app(*profile_, nullptr, out_, err_);
  EXPECT_EQ(run(app, {"-@shop.ini"}), kExitOk) << err_.str();
  EXPECT_EQ(document::settingsScope().base, "shop.ini");
  // The import stores the file's "Lines" under "FormLines", in a section made of the base name, a
  // backslash and the document's name.
  EXPECT_EQ(profile_->readInt("shop.ini\\X.TXT", "FormLines", 0), 7);

  // Clears the base left by the first import, so that "Other" can only come from the "-!" switch.
  document::settingsScope() = document::SettingsScope{};
  CTabulonApp other(*profile_, nullptr, out_, err_);
  EXPECT_EQ(run(other, {"-@shop.ini", "-!Other"}), kExitOk);
  EXPECT_EQ(document::settingsScope().base, "Other");
  EXPECT_EQ(profile_->readInt("Other\\X.TXT", "FormLines", 0), 7);

  // An unreadable import file is reported; start-up goes on.
  document::settingsScope() = document::SettingsScope{};
  CTabulonApp missing(*profile_, nullptr, out_, err_);
  EXPECT_EQ(run(missing, {"-@none.ini"}), kExitOk);
  EXPECT_NE(err_.str().find("none.ini"), std::string::npos);
}

TEST_F(AppTest, OptionsReachTheApplication) {
  CTabulonApp app(*profile_, nullptr, out_, err_);
  std::ofstream(dir_ / "D.TXT") << "a\n";
  // No window runner is installed and the status is not checked: the test looks only at where the
  // options end up.
  run(app, {"-cURIAGE", "-!Shop", "-r", "-h", "-eout/x.pdf", "-v", "D.TXT"});
  EXPECT_EQ(document::settingsScope().forcedName, "URIAGE");
  EXPECT_EQ(document::settingsScope().base, "Shop");
  EXPECT_TRUE(app.mainFrameReverseRotation);
  EXPECT_FALSE(app.showPrintProgress);
  EXPECT_TRUE(app.printToFile);
  // Fixed against the starting directory before the document moves it.
  EXPECT_EQ(app.printOutputFile, (dir_ / "out" / "x.pdf").string());
}

TEST(FileNamePart, Cases) {
  // Backslash, slash and a drive's colon each end the folder part, whatever the platform.
  EXPECT_EQ(fileNamePartOf("C:\\data\\shop.ini"), "shop.ini");
  EXPECT_EQ(fileNamePartOf("/tmp/x/shop.ini"), "shop.ini");
  EXPECT_EQ(fileNamePartOf("C:shop.ini"), "shop.ini");
  EXPECT_EQ(fileNamePartOf("shop.ini"), "shop.ini");
}

}  // namespace
}  // namespace tabulon::app
