// The two settings dialogs from the program's own keys on a real X
// server: Alt+Enter and Ctrl+Alt+Enter open them, Escape leaves the
// profile alone, Enter is OK and stores.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>

#include "document/code_table.h"
#include "document/form_setting.h"
#include "document/profile.h"
#include "document/settings_scope.h"
#include "ui/tests/x_session.h"

namespace tabulon::ui::testing {
namespace {

class SettingsDialogsOnDisplay : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(session_.ok()) << "Xvfb could not be started"; }
  std::string file(const std::string& name) const { return dir_.filePath(QString::fromStdString(name)).toStdString(); }
  std::unique_ptr<document::Profile> profile() const { return document::Profile::open(file("profile.db")); }

  XSession session_;
  QTemporaryDir dir_;
  ChildProcess program_;
};

TEST_F(SettingsDialogsOnDisplay, KeysOpenTheDialogsAndOkStores) {
  const char* bin = std::getenv("TABULON_BIN");
  const std::string data = file("SLIP.TXT");
  std::ofstream(data, std::ios::binary) << "slip\r\n";
  ASSERT_TRUE(session_.launch(program_, {bin ? bin : "build/bin/tabulon", data},
                              {{"TABULON_PROFILE", file("profile.db")}}));
  const auto frame = session_.waitForWindow("^Tabulon - SLIP.TXT$");
  ASSERT_TRUE(frame) << program_.standardError();
  ASSERT_TRUE(session_.activate(*frame));

  struct Case {
    const char* keys;
    const char* title;
    const char* closeWith;
    bool stores;
  };
  const Case cases[] = {
      {"alt+Return", "^設定$", "Escape", false},
      {"ctrl+alt+Return", "^システム設定$", "Escape", false},
      {"alt+Return", "^設定$", "Return", true},
      {"ctrl+alt+Return", "^システム設定$", "Return", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keys) + " " + c.closeWith);
    ASSERT_TRUE(session_.key(c.keys));
    const auto dialog = session_.waitForWindow(c.title, 10s);
    ASSERT_TRUE(dialog) << program_.standardError();
    XSession::settle(300ms);
    session_.activate(*dialog);
    ASSERT_TRUE(session_.key(c.closeWith));
    EXPECT_TRUE(session_.waitForWindowGone(c.title));
    XSession::settle(300ms);
    auto p = profile();
    const bool form = std::string(c.title) == "^設定$";
    // The form dialog stores the document's own setting, listed and
    // selected although it had none; the system dialog all 98 entries.
    const bool stored = form ? document::sectionIsSetting(*p, document::settingSection("Config", "SLIP.TXT"))
                             : p->hasEntry(document::kControlSection, "049");
    EXPECT_EQ(stored, c.stores);
    EXPECT_FALSE(p->sectionExists("Temporary"));
  }
  program_.kill();
}

}  // namespace
}  // namespace tabulon::ui::testing
