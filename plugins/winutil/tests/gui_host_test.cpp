// brimble-host --gui driven by a script: the plug-ins act on its sample
// host window and "state" reports what they did.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <string>
#include <vector>

// Handed to posix_spawn so that the host inherits this process's environment; without it a
// QT_QPA_PLATFORM set for the tests would not reach the child.
extern char** environ;

namespace {

struct HostRun {
  // Stays -1 for a host that did not exit by itself, so a crash never passes for exit code 0.
  int status = -1;
  std::string out;
};

// Runs brimble-host (with --gui unless `gui` is false) with `script` on its
// standard input.
HostRun runGuiHost(const std::string& script, const std::vector<std::string>& extra = {}, bool gui = true) {
  char inName[] = "/tmp/gui-host-script-XXXXXX";
  // Replaces the X's in inName in place, so the name must be a writable array; the same array is
  // used for the unlink below.
  const int in = ::mkstemp(inName);
  EXPECT_GE(in, 0);
  // The script goes into a file, not a pipe, so it is complete before the host starts. The write
  // leaves the offset at the end and the child's descriptor 0 shares that offset, so without the
  // rewind that follows the host would read an empty script.
  EXPECT_EQ(::write(in, script.data(), script.size()), static_cast<ssize_t>(script.size()));
  ::lseek(in, 0, SEEK_SET);
  int out[2];
  EXPECT_EQ(::pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> argv = {BRIMBLE_HOST_PATH};
  if (gui) argv.push_back("--gui");
  argv.insert(argv.end(), extra.begin(), extra.end());
  // These pointers lead into the strings of argv, so argv must not change after this point: a
  // later push_back could move the strings.
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = -1;
  EXPECT_EQ(posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ::close(in);
  ::unlink(inName);
  HostRun run;
  char buf[4096];
  // End of file comes only when every write end is closed, hence the close of out[1] in the parent
  // before this loop. Reading comes before waitpid because a host that fills the pipe would
  // otherwise block while the test waits for it to exit.
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) run.out.append(buf, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // An exit code of 3 gives 3; death by a signal gives -1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The JSON of the n-th "state:" line.
QJsonObject stateLine(const std::string& out, int n) {
  std::size_t at = 0;
  // Counts from 0, each search starting one character past the last hit. With fewer than n + 1
  // lines the result is an empty object, whose fields read as defaults.
  for (int i = 0; i <= n; ++i) {
    at = out.find("state: ", i == 0 ? 0 : at + 1);
    if (at == std::string::npos) return {};
  }
  // "state: " is 7 characters long, so the JSON starts at at + 7 and ends before the newline.
  const std::size_t end = out.find('\n', at);
  return QJsonDocument::fromJson(QByteArray::fromStdString(out.substr(at + 7, end - at - 7))).object();
}

TEST(GuiHost, ScriptDrivesPanewardAndGaugebox) {
  const std::string p = PANEWARD_PATH, g = GAUGEBOX_PATH;
  const HostRun run = runGuiHost("state\n" + p + " Set_Titl 1 \"受注 入力\"\n" + p + " Set_SWin 512 \"3 件\"\n" + p +
                             " Set_Stat 確認\n" + p + " Btn_TPos 3328\n" + p + " No_DMenu\n" + p + " Show_Max 0\n" + g +
                             " Open 0 転送 \"一行目\" 二行目 300\n" + g + " SetPos a b 120\nstate\n" + g + " Close\nstate\n");
  EXPECT_EQ(run.status, 0) << run.out;
  const QJsonObject before = stateLine(run.out, 0);
  EXPECT_TRUE(before["menuBar"].toBool());
  EXPECT_EQ(before["statusBar"].toObject()["text"].toString(), "Ready");

  const QJsonObject after = stateLine(run.out, 1);
  EXPECT_TRUE(after["frame"].toObject()["title"].toString().startsWith("受注 入力")) << run.out;
  EXPECT_EQ(after["statusBar"].toObject()["text"].toString(), "3 件");
  EXPECT_EQ(after["statusBar"].toObject()["drawingType"].toInt(), 512);
  EXPECT_EQ(after["statusLine"].toString(), "確認");
  EXPECT_FALSE(after["menuBar"].toBool());
  EXPECT_EQ(after["inner"].toObject()["state"].toString(), "maximized");
  EXPECT_EQ(after["frame"].toObject()["state"].toString(), "normal");
  const QJsonArray buttons = after["buttons"].toArray();
  // Stops the test here, since the loop below would pass without checking anything on an empty
  // array.
  ASSERT_FALSE(buttons.isEmpty());
  // 3328 is 0x0D00, which lies wholly within the alignment bits 0x0F00.
  for (const auto& b : buttons) EXPECT_EQ(b.toObject()["style"].toInt(), 3328);
  const QJsonObject gauge = after["gauge"].toObject();
  EXPECT_EQ(gauge["title"].toString(), "転送");
  EXPECT_EQ(gauge["text1"].toString(), "a");
  EXPECT_EQ(gauge["maximum"].toInt(), 300);
  EXPECT_EQ(gauge["position"].toInt(), 120);

  EXPECT_FALSE(stateLine(run.out, 2).contains("gauge"));
  EXPECT_NE(run.out.find("result: 0"), std::string::npos);
}

TEST(GuiHost, OneShotCallWithState) {
  // The call comes from the command line instead of the script, which is empty, so the one state
  // line is the one --state asks for.
  const HostRun run = runGuiHost("", {"--state", PANEWARD_PATH, "Bwin_Mov", "10", "20", "500", "400"});
  EXPECT_EQ(run.status, 0);
  const QJsonObject frame = stateLine(run.out, 0)["frame"].toObject()["frameGeometry"].toObject();
  EXPECT_EQ(frame["x"].toInt(), 10);
  EXPECT_EQ(frame["y"].toInt(), 20);
  EXPECT_EQ(frame["width"].toInt(), 500);
  EXPECT_EQ(frame["height"].toInt(), 400);
}

TEST(GuiHost, BadCallsAreReportedAndTheScriptGoesOn) {
  // One line names an entry that does not exist, the next a library that cannot be opened; the
  // state line after them shows that the host kept reading.
  const HostRun run = runGuiHost(std::string(PANEWARD_PATH) + " No_Such_Entry\n/nonexistent.so X\nstate\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(stateLine(run.out, 0).contains("frame"));
}

TEST(GuiHost, GaugeboxMakesItsOwnApplicationInAPlainHost) {
  // The tests run with QT_QPA_PLATFORM=offscreen, so a window can be made.
  const HostRun run = runGuiHost("", {GAUGEBOX_PATH, "Open", "0", "c", "t1", "t2", "10"}, false);
  EXPECT_EQ(run.status, 0);
  // Compares the whole output, so any further line on standard output fails the test.
  EXPECT_EQ(run.out, "result: 0\n");
}

}  // namespace
