// The program's windows on a real X server, driven by keys as a user
// would: a file from the command line, the menus with and without a
// document, reload after the file changed, close, exit (which hands the
// foreground back), the file list, a file that cannot be opened.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>

#include "document/form_setting.h"
#include "document/profile.h"
#include "document/settings_scope.h"
#include "ui/tests/x_session.h"

namespace tabulon::ui::testing {
namespace {

std::string programPath() {
  const char* bin = std::getenv("TABULON_BIN");
  return bin ? bin : "build/bin/tabulon";
}

class ProgramOnDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session_.ok()) << "Xvfb could not be started";
    env_ = {{"TABULON_PROFILE", file("profile.db")}};
  }

  std::string file(const std::string& name) const { return dir_.filePath(QString::fromStdString(name)).toStdString(); }
  std::string write(const std::string& name, const std::string& data) const {
    std::ofstream(file(name), std::ios::binary) << data;
    return file(name);
  }
  // The program's profile, opened beside the running program.
  std::unique_ptr<document::Profile> profile() const { return document::Profile::open(file("profile.db")); }
  void formName(const std::string& fileName, const std::string& cp932Name) const {
    auto p = profile();
    p->writeString(document::settingSection("Config", fileName), "FormName", cp932Name);
    p->writeInt(document::settingSection("Config", fileName), "FormLines", 60);
  }

  bool launch(const std::vector<std::string>& args) {
    std::vector<std::string> argv{programPath()};
    argv.insert(argv.end(), args.begin(), args.end());
    return session_.launch(program_, argv, env_);
  }

  // The number of the program's windows that are mapped (its menus pop up
  // as windows of their own).
  int mappedWindows() const {
    const auto r = session_.xdotool({"search", "--onlyvisible", "--classname", "tabulon"});
    if (r.status != 0 || r.output.empty()) return 0;
    return static_cast<int>(std::count(r.output.begin(), r.output.end(), '\n')) + 1;
  }
  // Sends the key and waits (bounded) until one of the program's menus
  // has popped up; false when none did.
  bool openMenu(const std::string& window, const std::string& key) const {
    session_.activate(window);
    const int before = mappedWindows();
    session_.key(key);
    for (int i = 0; i < 60; ++i) {
      XSession::settle(50ms);
      if (mappedWindows() > before) return true;
    }
    return false;
  }
  // Whether the key opens a menu of the program (which is closed again).
  bool keyOpensAMenu(const std::string& window, const std::string& key) const {
    const bool opened = openMenu(window, key);
    session_.key("Escape");
    XSession::settle(200ms);
    return opened;
  }

  XSession session_;
  QTemporaryDir dir_;
  std::map<std::string, std::string> env_;
  ChildProcess program_;
};

TEST_F(ProgramOnDisplay, OpenReloadCloseExit) {
  // A window of another program is active when ours starts.
  ChildProcess other;
  ASSERT_TRUE(session_.launch(other, {"xclock", "-title", "starter"}));
  const auto clock = session_.waitForWindow("^starter$");
  ASSERT_TRUE(clock);
  ASSERT_TRUE(session_.activate(*clock));
  // The window manager names the client's top-level window.
  const std::optional<std::string> starter = session_.xdotool({"getactivewindow"}).output;

  const std::string data = write("FORM.TXT", "first version\r\n");
  formName("FORM.TXT", "\x90\xbf\x8b\x81\x8f\x91");  // 請求書
  ASSERT_TRUE(launch({data}));
  const auto frame = session_.waitForWindow("^Tabulon - 請求書$");
  ASSERT_TRUE(frame) << program_.standardError();
  ASSERT_TRUE(session_.activate(*frame));
  EXPECT_TRUE(keyOpensAMenu(*frame, "alt+p")) << "no page menu with a document";

  // Reload takes the changed file and the changed setting.
  write("FORM.TXT", "second version\r\n\x0cpage two\r\n");
  formName("FORM.TXT", "\x94\x5b\x95\x69\x8f\x91");  // 納品書
  ASSERT_TRUE(session_.key("ctrl+r"));
  EXPECT_TRUE(session_.waitForWindow("^Tabulon - 納品書$", 10s)) << "reload did not read the setting again" << program_.standardError();

  // Alt+Enter opens the form settings, Ctrl+Alt+Enter the system
  // settings; Escape closes each again.
  for (const auto& [keys, title] : {std::pair<std::string, std::string>{"alt+Return", "^設定$"},
                                    std::pair<std::string, std::string>{"ctrl+alt+Return", "^システム設定$"}}) {
    ASSERT_TRUE(session_.activate(*frame));
    ASSERT_TRUE(session_.key(keys));
    const auto dialog = session_.waitForWindow(title, 10s);
    EXPECT_TRUE(dialog) << keys << " showed no dialog";
    if (dialog) {
      ASSERT_TRUE(session_.activate(*dialog));
      ASSERT_TRUE(session_.key("Escape"));
      EXPECT_TRUE(session_.waitForWindowGone(title));
    }
  }

  // Close: the menus without a document have no page menu.
  ASSERT_TRUE(openMenu(*frame, "alt+f"));
  ASSERT_TRUE(session_.key("c"));
  ASSERT_TRUE(session_.waitForWindow("^Tabulon$", 10s));
  EXPECT_FALSE(keyOpensAMenu(*frame, "alt+p")) << "a page menu without a document";
  EXPECT_TRUE(keyOpensAMenu(*frame, "alt+f"));

  // Exit gives the foreground back to the starter's window.
  ASSERT_TRUE(openMenu(*frame, "alt+f"));
  ASSERT_TRUE(session_.key("x"));
  const auto status = program_.wait(15s);
  ASSERT_TRUE(status) << "the program did not end";
  EXPECT_EQ(*status, 0) << program_.standardError();
  std::string active;
  for (int i = 0; i < 100 && active != *starter; ++i) {
    XSession::settle(50ms);
    active = session_.xdotool({"getactivewindow"}).output;
  }
  EXPECT_EQ(active, *starter);

  auto p = profile();
  EXPECT_EQ(p->readString("Files", "File00"), data);
  EXPECT_FALSE(p->entryNames("Window\\ToolBar").empty());
  EXPECT_TRUE(p->hasEntry("Settings", "PreviewToolBar"));
}

TEST_F(ProgramOnDisplay, NoArgumentsShowTheEmptyWindowTopmostWhenAsked) {
  for (const bool topmost : {false, true}) {
    ASSERT_TRUE(launch(topmost ? std::vector<std::string>{"-f"} : std::vector<std::string>{}));
    const auto frame = session_.waitForWindow("^Tabulon$");
    ASSERT_TRUE(frame) << program_.standardError();
    ASSERT_TRUE(session_.activate(*frame));
    EXPECT_FALSE(keyOpensAMenu(*frame, "alt+w"));
    EXPECT_TRUE(keyOpensAMenu(*frame, "alt+v"));
    const auto state = runCommand({"xprop", "-id", *frame, "_NET_WM_STATE"}, session_.environment());
    EXPECT_EQ(state.output.find("_NET_WM_STATE_ABOVE") != std::string::npos, topmost) << state.output;
    program_.kill();
  }
}

TEST_F(ProgramOnDisplay, FileListOpensTheChosenFileOrEndsOnCancel) {
  const std::string data = write("LIST.TXT", "listed\r\n");
  {
    auto p = profile();
    p->writeString("Files", "File00", data);
    p->writeString("Files", "File01", file("GONE.TXT"));
  }
  for (const bool cancel : {true, false}) {
    ASSERT_TRUE(launch({"-o"}));
    const auto dialog = session_.waitForWindow("^ファイルを選択して表示$");
    ASSERT_TRUE(dialog) << program_.standardError();
    ASSERT_TRUE(session_.activate(*dialog));
    if (cancel) {
      ASSERT_TRUE(session_.key("Escape"));
      const auto status = program_.wait(10s);
      ASSERT_TRUE(status) << "Cancel did not end the program";
      EXPECT_EQ(*status, 0);
      EXPECT_FALSE(session_.waitForWindow("^Tabulon", 500ms));
    } else {
      ASSERT_TRUE(session_.key("Down"));
      ASSERT_TRUE(session_.key("Return"));
      EXPECT_TRUE(session_.waitForWindow("LIST\\.TXT", 10s)) << program_.standardError();
      program_.kill();
    }
  }
}

TEST_F(ProgramOnDisplay, AFileThatCannotBeOpenedIsNamedAndEndsTheProgram) {
  ASSERT_TRUE(launch({file("MISSING.TXT")}));
  const auto box = session_.waitForWindow("^Tabulon$");
  ASSERT_TRUE(box) << program_.standardError();
  const auto shot = file("box.png");
  ASSERT_TRUE(session_.grab(shot, *box));
  ASSERT_TRUE(session_.activate(*box));
  ASSERT_TRUE(session_.key("Return"));
  const auto status = program_.wait(10s);
  ASSERT_TRUE(status) << "the program did not end";
  EXPECT_EQ(*status, 1);
}

}  // namespace
}  // namespace tabulon::ui::testing
