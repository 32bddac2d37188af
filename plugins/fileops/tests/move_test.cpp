// IOMoveEx through the bind table: renames, overwrite rules, and a failed
// move never losing the source or the old target.
#include "plugins/fileops/tests/filwright_fixture.h"

namespace filwright::testing {
namespace {

using brimble::Answer;

// Most tests here check three things after a move: the count, the files on both sides, and the log
// or message that explains the outcome.
class MoveTest : public FilwrightTest {};

TEST_F(MoveTest, MovesWithDerivedNames) {
  write("src/a.txt", "A");
  write("src/b.txt", "B");
  // The target directory is made first, because a missing one leads to a question, as
  // MissingDirectoryCreatedOrRefused shows.
  fs::create_directories(root / "dst");
  EXPECT_EQ(count("IOMoveEx", {at("src/*.txt"), at("dst/*.bak"), "/NM" + logOption()}), 2);
  EXPECT_EQ(read("dst/a.bak"), "A");
  EXPECT_FALSE(exists("src/a.txt"));
  const std::vector<std::string> expected = {at("src/a.txt") + " は正常に移動されました。",
                                             at("src/b.txt") + " は正常に移動されました。"};
  EXPECT_EQ(logMessages("log.txt"), expected);
  EXPECT_TRUE(ui->ofKind(BRIMBLE_UI_PROGRESS_OPEN).empty());  // no progress window for a move
}

TEST_F(MoveTest, ExistingTargetFollowsAnswersAndSwitches) {
  // One way of meeting an existing target. The answers are scripted in order, and moved decides
  // the expected count, the target's content and whether the source is gone.
  struct Case {
    const char* options;
    std::vector<Answer> answers;
    bool moved;
    const char* logText;
  };
  // With neither switch the answer decides. /IE keeps the target and /OR replaces it, and both
  // have no answer scripted.
  const Case cases[] = {
      {"/NM", {Answer::Yes}, true, "は上書移動されました。"},
      {"/NM", {Answer::No}, false, "は既に存在します。"},
      {"/NM /IE", {}, false, "は既に存在します。"},
      {"/NM /OR", {}, true, "は上書移動されました。"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A directory for each case keeps its files and its log apart from the others, so the log can
    // be compared as a whole.
    const std::string dir = "case" + std::to_string(n++) + "/";
    write(dir + "src/a.txt", "new");
    write(dir + "dst/a.txt", "old");
    ui->clear();
    ui->answers.assign(c.answers.begin(), c.answers.end());
    EXPECT_EQ(count("IOMoveEx", {at(dir + "src/a.txt"), at(dir + "dst/"), std::string(c.options) + logOption(dir + "log")}),
              c.moved ? 1 : 0)
        << c.options;
    EXPECT_EQ(read(dir + "dst/a.txt"), c.moved ? "new" : "old") << c.options;
    EXPECT_EQ(exists(dir + "src/a.txt"), !c.moved) << c.options;
    EXPECT_EQ(logMessages(dir + "log"), std::vector<std::string>{at(dir + "src/a.txt") + " " + c.logText});
    for (const auto& q : ui->questions()) EXPECT_EQ(q.caption, "Files Move");
  }
}

TEST_F(MoveTest, MissingDirectoryCreatedOrRefused) {
  write("src/a.txt", "A");
  // Refusing to create the directory still gives a message, although /NM is set, and the source
  // stays. The second call, answered with Yes, creates the directory and moves the same file.
  ui->answers = {Answer::No};
  EXPECT_EQ(count("IOMoveEx", {at("src/a.txt"), at("new/"), "/NM" + logOption()}), 0);
  EXPECT_TRUE(exists("src/a.txt"));
  ASSERT_EQ(ui->messages().size(), 1u);
  EXPECT_EQ(ui->messages()[0].text, at("new/") + " は存在しません。");
  EXPECT_EQ(ui->messages()[0].caption, "Files Move");
  ui->answers = {Answer::Yes};
  EXPECT_EQ(count("IOMoveEx", {at("src/a.txt"), at("new/"), "/NM" + logOption()}), 1);
  EXPECT_EQ(read("new/a.txt"), "A");
  EXPECT_EQ(logMessages("log.txt").back(), at("src/a.txt") + " は作成移動されました。");
}

TEST_F(MoveTest, FailedMoveKeepsSourceAndTarget) {
  // Two missing levels: the rename fails, the source stays.
  write("src/a.txt", "A");
  EXPECT_EQ(count("IOMoveEx", {at("src/a.txt"), at("x/y/"), "/NM /OR" + logOption()}), 0);
  EXPECT_EQ(read("src/a.txt"), "A");
  EXPECT_EQ(logMessages("log.txt").back(), at("src/a.txt") + " の移動に失敗しました。");
  // A target that cannot be deleted (read-only) is kept, and so is the source.
  write("dst/a.txt", "old");
  // rename() would replace a read-only target, since it needs write permission only on the
  // directories. Keeping the old file therefore depends on the entry respecting the target's mode
  // before it touches the source.
  fs::permissions(root / "dst/a.txt", fs::perms::owner_read);
  EXPECT_EQ(count("IOMoveEx", {at("src/a.txt"), at("dst/"), "/NM /OR" + logOption()}), 0);
  EXPECT_EQ(read("dst/a.txt"), "old");
  EXPECT_EQ(read("src/a.txt"), "A");
  // The line names the source's path, although the file that could not be deleted is the target.
  EXPECT_EQ(logMessages("log.txt").back(), at("src/a.txt") + " の削除に失敗しました。");
  // A directory in the way of the target.
  fs::create_directories(root / "dst2/a.txt");
  EXPECT_EQ(count("IOMoveEx", {at("src/a.txt"), at("dst2/"), "/NM /OR /IE"}), 0);
  EXPECT_EQ(read("src/a.txt"), "A");
}

TEST_F(MoveTest, SameFileThroughALinkIsADuplicate) {
  write("src/a.txt", "A");
  // src/a.txt and alias/a.txt are two paths to one file, which comparing the path texts would not
  // reveal. Under /OR, deleting the target first would destroy the source, so the duplicate must
  // be noticed before that.
  fs::create_directory_symlink(root / "src", root / "alias");
  EXPECT_EQ(count("IOMoveEx", {at("src/a.txt"), at("alias/"), "/NM /OR"}), 0);
  EXPECT_EQ(read("src/a.txt"), "A");
  ASSERT_EQ(ui->messages().size(), 1u);
  EXPECT_EQ(ui->messages()[0].text, at("src/a.txt") + " はファイル名が重複しています。");
}

TEST_F(MoveTest, AcrossFileSystemsTheDataArrivesWhole) {
  // /dev/shm is another file system than /tmp on most systems; where it is
  // not, this is an ordinary rename.
  if (!fs::is_directory("/dev/shm")) GTEST_SKIP() << "no /dev/shm";
  char pattern[] = "/dev/shm/filwright-move-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path other = pattern;
  // 3 MiB, compared in full below, so a copy that stops early shows up.
  std::string big(3 << 20, 'q');
  write("src/big.bin", big);
  // Joining with an empty name adds the trailing slash that marks the target as a directory.
  EXPECT_EQ(count("IOMoveEx", {at("src/big.bin"), (other / "").string(), "/NM"}), 1);
  std::ifstream in(other / "big.bin", std::ios::binary);
  std::string moved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(moved, big);
  EXPECT_FALSE(exists("src/big.bin"));
  // This directory lies outside root, so TearDown would not remove it. The checks before this line
  // are EXPECTs, which do not return early, so the clean-up is reached.
  fs::remove_all(other);
}

}  // namespace
}  // namespace filwright::testing
