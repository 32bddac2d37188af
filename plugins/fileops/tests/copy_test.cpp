// IOCopyEx through the bind table: target names, overwrite and directory
// rules with and without /IE and /OR, duplicates, /S, exclusion, progress.
#include "plugins/fileops/tests/filwright_fixture.h"

namespace filwright::testing {
namespace {

using brimble::Answer;

class CopyTest : public FilwrightTest {};

// Copies the same three sources under each destination pattern and checks the names that result.
// `noext` has no extension to replace, so it stays without one even under `*.bak`.
TEST_F(CopyTest, DestinationPatternDerivesTargetNames) {
  struct Case {
    const char* destination;
    std::vector<const char*> expected;
  };
  const Case cases[] = {
      {"*.bak", {"a.bak", "b.bak", "noext"}},
      {"*.*", {"a.txt", "b.dat", "noext"}},
      {"*", {"a.txt", "b.dat", "noext"}},
      {"", {"a.txt", "b.dat", "noext"}},  // destination ends in a separator: names kept
      {"x?.old", {"xa.old", "xb.old", "xo"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A fresh output directory for each case means no target exists yet, so no overwrite question
    // can lower the count of 3.
    const std::string out = "out" + std::to_string(n++) + "/";
    write("src/a.txt", "A");
    write("src/b.dat", "B");
    write("src/noext", "N");
    fs::create_directories(root / out);
    EXPECT_EQ(count("IOCopyEx", {at("src/*.*"), at(out) + c.destination, "/NM"}), 3) << c.destination;
    for (const char* name : c.expected) EXPECT_TRUE(exists(out + name)) << c.destination << " -> " << name;
  }
  // `out0` belongs to the first case, `*.bak`: the contents must follow the new name, not just the
  // name appear.
  EXPECT_EQ(read("out0/a.bak"), "A");
}

// Backslashes work as separators in both arguments, and the announcement repeats them as given
// instead of changing them to slashes.
TEST_F(CopyTest, BackslashPathsAndAnnouncements) {
  write("src/a.txt", "A");
  fs::create_directories(root / "dst");
  const std::string source = at("src") + "\\*.txt";
  const std::string target = at("dst") + "\\*.bak";
  // /ND without /NM: the progress window is off but announcements stay on, so exactly one message
  // is expected below.
  EXPECT_EQ(count("IOCopyEx", {source, target, "/ND"}), 1);
  EXPECT_EQ(read("dst/a.bak"), "A");
  ASSERT_EQ(ui->messages().size(), 1u);
  EXPECT_EQ(ui->messages()[0].text, at("src") + "\\a.txt  to  " + at("dst") + "\\a.bak");
  EXPECT_EQ(ui->messages()[0].caption, "Files Copy");
  EXPECT_EQ(ui->messages()[0].icon, brimble::Icon::Information);
}

// Without /IE or /OR the user is asked. /IE alone keeps the old target without asking, /OR
// overwrites without asking, and with both given /OR wins.
TEST_F(CopyTest, ExistingTargetFollowsAnswersAndSwitches) {
  struct Case {
    const char* options;
    std::vector<Answer> answers;
    bool overwritten;
    int questions;
    int errorBoxes;
    const char* logText;
  };
  const Case cases[] = {
      {"/NM", {Answer::Yes}, true, 1, 0, "は上書複写されました。"},
      {"/NM", {Answer::No}, false, 1, 0, "は既に存在します。"},
      {"/NM /IE", {}, false, 0, 0, "は既に存在します。"},
      {"/NM /OR", {}, true, 0, 0, "は上書複写されました。"},
      {"/NM /IE /OR", {}, true, 0, 0, "は上書複写されました。"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case has its own directory, so its target starts as `old` and its log holds only the
    // line of its own call.
    const std::string dir = "case" + std::to_string(n++) + "/";
    write(dir + "src/a.txt", "new");
    write(dir + "dst/a.txt", "old");
    ui->clear();
    ui->answers.assign(c.answers.begin(), c.answers.end());
    const std::string log = dir + "log.txt";
    const int32_t copied =
        count("IOCopyEx", {at(dir + "src/a.txt"), at(dir + "dst/*.*"), std::string(c.options) + logOption(log)});
    // The return value counts files copied, so a target that was kept gives 0 even though the file
    // was handled and logged.
    EXPECT_EQ(copied, c.overwritten ? 1 : 0) << c.options;
    EXPECT_EQ(read(dir + "dst/a.txt"), c.overwritten ? "new" : "old") << c.options;
    EXPECT_EQ(ui->questions().size(), static_cast<std::size_t>(c.questions)) << c.options;
    // Refusing to overwrite shows no error box; the outcome appears only in the log and the count.
    EXPECT_EQ(ui->messages().size(), static_cast<std::size_t>(c.errorBoxes)) << c.options;
    const auto lines = logMessages(log);
    ASSERT_EQ(lines.size(), 1u) << c.options;
    EXPECT_EQ(lines[0], at(dir + "src/a.txt") + " " + c.logText) << c.options;
  }
  // The question's own text, icon and default button.
  write("q/src/a.txt", "new");
  write("q/dst/a.txt", "old");
  ui->clear();
  count("IOCopyEx", {at("q/src/a.txt"), at("q/dst/*.*"), "/NM"});
  ASSERT_EQ(ui->questions().size(), 1u);
  const auto q = ui->questions()[0];
  EXPECT_EQ(q.text, at("q/src/a.txt") + " は既に存在します。\n\n 上書きしますか？");
  EXPECT_EQ(q.caption, "Files Copy");
  EXPECT_EQ(q.icon, brimble::Icon::Question);
  // The default answer is No, so a question confirmed without thought leaves the existing file
  // alone.
  EXPECT_EQ(q.defaultAnswer, Answer::No);
}

// The same switch rules applied to a missing directory, with one difference: answering No here
// does bring up an error box, while /IE skips both the question and the box.
TEST_F(CopyTest, MissingTargetDirectoryIsCreatedOneLevel) {
  struct Case {
    const char* options;
    std::vector<Answer> answers;
    bool created;
    int errorBoxes;
    const char* logText;  // after the logged path
    bool logNamesDirectory;
  };
  const Case cases[] = {
      {"/NM", {Answer::Yes}, true, 0, "は作成複写されました。", false},
      {"/NM", {Answer::No}, false, 1, "は存在しません。", true},
      {"/NM /IE", {}, false, 0, "は存在しません。", true},
      {"/NM /OR", {}, true, 0, "は作成複写されました。", false},
      {"/NM /IE /OR", {}, true, 0, "は作成複写されました。", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string dir = "case" + std::to_string(n++) + "/";
    write(dir + "src/a.txt", "A");
    ui->clear();
    ui->answers.assign(c.answers.begin(), c.answers.end());
    const std::string log = dir + "log.txt";
    const int32_t copied =
        count("IOCopyEx", {at(dir + "src/a.txt"), at(dir + "new/"), std::string(c.options) + logOption(log)});
    EXPECT_EQ(copied, c.created ? 1 : 0) << c.options;
    EXPECT_EQ(exists(dir + "new/a.txt"), c.created) << c.options;
    EXPECT_EQ(ui->messages().size(), static_cast<std::size_t>(c.errorBoxes)) << c.options;
    const auto lines = logMessages(log);
    ASSERT_EQ(lines.size(), 1u) << c.options;
    // When the directory is not made, the log line names that directory; when it is made, the line
    // names the source file that was copied into it.
    const std::string named = c.logNamesDirectory ? at(dir + "new/") : at(dir + "src/a.txt");
    EXPECT_EQ(lines[0], named + " " + c.logText) << c.options;
  }
  write("q/src/a.txt", "A");
  ui->clear();
  count("IOCopyEx", {at("q/src/a.txt"), at("q/new/"), "/NM"});
  ASSERT_EQ(ui->questions().size(), 1u);
  EXPECT_EQ(ui->questions()[0].text, at("q/new/") + " は存在しません。\n\n ディレクトリを作成しますか？");
  // Unlike the overwrite question, this one defaults to Yes.
  EXPECT_EQ(ui->questions()[0].defaultAnswer, Answer::Yes);
}

// Only the last level of a target path may be created. With `one` missing as well, even /OR does
// not help, and the log reports a failed copy of the source instead of a missing directory.
TEST_F(CopyTest, TwoMissingLevelsAreNotCreated) {
  write("src/a.txt", "A");
  EXPECT_EQ(count("IOCopyEx", {at("src/a.txt"), at("one/two/"), "/NM /IE /OR" + logOption()}), 0);
  EXPECT_FALSE(exists("one/two/a.txt"));
  EXPECT_EQ(logMessages("log.txt"), std::vector<std::string>{at("src/a.txt") + " の複写に失敗しました。"});
}

TEST_F(CopyTest, SameFileIsADuplicate) {
  write("src/a.txt", "A");
  // Three ways to reach the source itself: a pattern that derives the same name, a spelling that
  // differs only in case, and a path with a `./` step. Comparing the strings alone would miss the
  // last two.
  const std::vector<std::string> destinations = {at("src/*.*"), at("SRC/A.TXT"), at("src/./a.txt")};
  for (const std::string& destination : destinations) {
    ui->clear();
    // The log is removed each time so that the line count below covers one destination only.
    fs::remove(root / "log.txt");
    EXPECT_EQ(count("IOCopyEx", {at("src/a.txt"), destination, "/NM" + logOption()}), 0) << destination;
    // The source must survive, since copying a file onto itself could otherwise empty it.
    EXPECT_EQ(read("src/a.txt"), "A");
    ASSERT_EQ(ui->messages().size(), 1u) << destination;
    EXPECT_EQ(ui->messages()[0].text, at("src/a.txt") + " はファイル名が重複しています。");
    EXPECT_EQ(ui->messages()[0].icon, brimble::Icon::Error);
    EXPECT_EQ(logMessages("log.txt").size(), 1u);
  }
}

TEST_F(CopyTest, RecursionVisitsFilesBeforeSubdirectories) {
  write("src/b.txt", "b");
  write("src/a/x.txt", "x");
  write("src/a/deep/y.txt", "y");
  write("src/z.txt", "z");
  write("src/a/skip.dat", "no");
  // Four files match: `b.txt`, `z.txt`, `a/x.txt` and `a/deep/y.txt`. `a/skip.dat` fails the
  // pattern, which applies at each level, while directories are entered whatever their names.
  EXPECT_EQ(count("IOCopyEx", {at("src/*.txt"), at("dst/*.*"), "/S /NM /OR" + logOption()}), 4);
  EXPECT_EQ(read("dst/a/deep/y.txt"), "y");
  EXPECT_FALSE(exists("dst/a/skip.dat"));
  // One level down is the directory part + name + `\`, whatever separator
  // the given path used.
  const std::vector<std::string> expected = {
      at("src/b.txt") + " は作成複写されました。",  at("src/z.txt") + " は正常に複写されました。",
      at("src/") + "a\\x.txt は作成複写されました。", at("src/") + "a\\deep\\y.txt は作成複写されました。"};
  // Order and wording both matter: `b.txt` and `z.txt` come before anything in `a`, and the first
  // file into a new directory is logged as created. `z.txt` finds `dst` already made by `b.txt`,
  // so it gets the normal text.
  EXPECT_EQ(logMessages("log.txt"), expected);
  ui->clear();
  // Without /NM the announcements can be compared in order, and without /OR each new directory
  // raises a question.
  count("IOCopyEx", {at("src/*.txt"), at("dst2/*.*"), "/S"});
  const std::vector<std::string> announced = {
      at("src/b.txt") + "  to  " + at("dst2/b.txt"),
      at("src/z.txt") + "  to  " + at("dst2/z.txt"),
      at("src/") + "a\\x.txt  to  " + at("dst2/") + "a\\x.txt",
      at("src/") + "a\\deep\\y.txt  to  " + at("dst2/") + "a\\deep\\y.txt"};
  EXPECT_EQ(messageTexts(), announced);
  // Index 1 is the second question: the first is about `dst2/` itself, the next about `dst2/a\`.
  EXPECT_EQ(questionTexts().at(1), at("dst2/") + "a\\ は存在しません。\n\n ディレクトリを作成しますか？");
  // Without /S only the top level.
  EXPECT_EQ(count("IOCopyEx", {at("src/*.txt"), at("flat/*.*"), "/NM /OR"}), 2);
  // The subdirectory is not created empty either.
  EXPECT_FALSE(exists("flat/a"));
}

TEST_F(CopyTest, NamesWithoutDirectoryAreInTheCurrentDirectory) {
  write("a.txt", "A");
  const fs::path before = fs::current_path();
  fs::current_path(root);
  // Read back after the change instead of taken from `root`, because the system may report the
  // same directory by another path, for example with symbolic links resolved.
  const std::string cwd = fs::current_path().string() + "\\";
  EXPECT_EQ(count("IOCopyEx", {"a.txt", "*.bak", "/ND"}), 1);
  // Two matches, because the call before has just added `a.bak` next to `a.txt`.
  EXPECT_EQ(count("IOExstEx", {"a.*", ""}), 2);
  // The current directory belongs to the whole process, so it is restored before the final checks.
  // The checks above are EXPECT, not ASSERT, so a failed one still reaches this line.
  fs::current_path(before);
  EXPECT_EQ(read("a.bak"), "A");
  const std::vector<std::string> expected = {cwd + "a.txt  to  " + cwd + "a.bak", cwd + "a.bak", cwd + "a.txt"};
  EXPECT_EQ(messageTexts(), expected);
}

// Six files, four excluded: `tmp001.dat` and `Tmp.txt` by the name prefix `TMP`, `x.bak` and
// `y.bas` by the extension prefix `BA`. `z.b` is copied because its extension is shorter than the
// item.
TEST_F(CopyTest, ExclusionListsSkipAndLog) {
  for (const char* name : {"tmp001.dat", "Tmp.txt", "keep.txt", "x.bak", "y.bas", "z.b"}) write(std::string("src/") + name, "1");
  fs::create_directories(root / "dst");
  const std::string options = "/NM /IF=\"TMP\" /IX=\"BA\"" + logOption();
  EXPECT_EQ(count("IOCopyEx", {at("src/*.*"), at("dst/"), options}), 2);
  EXPECT_TRUE(exists("dst/keep.txt"));
  EXPECT_TRUE(exists("dst/z.b"));
  EXPECT_FALSE(exists("dst/Tmp.txt"));
  EXPECT_FALSE(exists("dst/x.bak"));
  const auto lines = logMessages("log.txt");
  // Excluded files are logged but not counted as copied: 4 lines here against the 2 returned
  // above.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("は除外しました。") != std::string::npos; }),
            4);
  EXPECT_NE(std::find(lines.begin(), lines.end(), at("src/Tmp.txt") + " は除外しました。"), lines.end());
}

TEST_F(CopyTest, ProgressWindowShowsEachName) {
  write("src/a.txt", "A");
  write("src/b.txt", "B");
  fs::create_directories(root / "dst");
  count("IOCopyEx", {at("src/*.txt"), at("dst/"), "/NM"});
  EXPECT_EQ(ui->ofKind(BRIMBLE_UI_PROGRESS_OPEN).at(0).caption, "Filwright");
  EXPECT_EQ(ui->texts(BRIMBLE_UI_PROGRESS_UPPER), std::vector<std::string>{"ファイルコピー実行中"});
  EXPECT_EQ(ui->texts(BRIMBLE_UI_PROGRESS_LOWER), (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_EQ(ui->ofKind(BRIMBLE_UI_PROGRESS_CLOSE).size(), 1u);
  ui->clear();
  // /NM stops announcements, /ND the progress window, and /OR the question about the missing
  // `dst2`, so no user interface event may remain.
  count("IOCopyEx", {at("src/*.txt"), at("dst2/"), "/NM /ND /OR"});
  EXPECT_TRUE(ui->events.empty());
}

TEST_F(CopyTest, CopyKeepsModificationTimeAndPermissions) {
  write("src/a.txt", "A");
  fs::permissions(root / "src/a.txt", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // A time two days back cannot be mistaken for the moment of copying, so equality below proves
  // that the time was carried over.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(48);
  fs::last_write_time(root / "src/a.txt", old);
  fs::create_directories(root / "dst");
  EXPECT_EQ(count("IOCopyEx", {at("src/a.txt"), at("dst/"), "/NM"}), 1);
  EXPECT_EQ(fs::last_write_time(root / "dst/a.txt"), old);
  EXPECT_EQ(fs::status(root / "dst/a.txt").permissions(), fs::status(root / "src/a.txt").permissions());
  // No temporary file is left beside the target.
  EXPECT_EQ(std::distance(fs::directory_iterator(root / "dst"), fs::directory_iterator()), 1);
}

// /OR settles the question, yet the target is read-only and the copy must fail. The old contents
// stay, and the error box appears in spite of /NM, which does not cover failures.
TEST_F(CopyTest, FailedOverwriteKeepsTheOldTarget) {
  write("src/a.txt", "new");
  write("dst/a.txt", "old");
  fs::permissions(root / "dst/a.txt", fs::perms::owner_read);  // read-only target
  EXPECT_EQ(count("IOCopyEx", {at("src/a.txt"), at("dst/"), "/NM /OR" + logOption()}), 0);
  EXPECT_EQ(read("dst/a.txt"), "old");
  EXPECT_EQ(logMessages("log.txt"), std::vector<std::string>{at("src/a.txt") + " の複写に失敗しました。"});
  ASSERT_EQ(ui->messages().size(), 1u);
  EXPECT_EQ(ui->messages()[0].icon, brimble::Icon::Error);
}

// The source opens but cannot be read, so the failure comes after copying has begun. Writing
// straight into the target would already have destroyed its old contents by then.
TEST_F(CopyTest, SourceFailingMidwayLeavesTheOldTargetWhole) {
  // /proc/self/mem lists as a regular file whose reads fail.
  if (!fs::exists("/proc/self/mem")) GTEST_SKIP();
  write("dst/mem", "old contents");
  EXPECT_EQ(count("IOCopyEx", {"/proc/self/mem", at("dst/"), "/NM /OR" + logOption()}), 0);
  EXPECT_EQ(read("dst/mem"), "old contents");
  EXPECT_EQ(logMessages("log.txt"), std::vector<std::string>{"/proc/self/mem の複写に失敗しました。"});
  // One entry, the old `mem`: a partly written copy must not be left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(root / "dst"), fs::directory_iterator()), 1);
}

// On a case-sensitive file system `a.txt` and `A.TXT` could exist side by side. The copy must
// instead replace the existing file and keep its spelling, with no second file appearing.
TEST_F(CopyTest, TargetFoundWithoutRegardToCase) {
  write("src/a.txt", "new");
  write("dst/A.TXT", "old");
  EXPECT_EQ(count("IOCopyEx", {at("src/a.txt"), at("dst/"), "/NM /OR"}), 1);
  EXPECT_EQ(read("dst/A.TXT"), "new");
  EXPECT_FALSE(exists("dst/a.txt"));
  // The source pattern and directories ignore case too.
  EXPECT_EQ(count("IOExstEx", {at("SRC/*.TXT"), "/NM"}), 1);
}

// Names outside ASCII must match patterns and take a new extension just as ASCII names do.
TEST_F(CopyTest, JapaneseNamesGoThroughCp932) {
  write("データ/売上.txt", "uriage");
  fs::create_directories(root / "控え");
  EXPECT_EQ(count("IOCopyEx", {at("データ/*.txt"), at("控え/*.bak"), "/NM"}), 1);
  EXPECT_EQ(read("控え/売上.bak"), "uriage");
  // 表 has 0x5C as its trail byte: not a separator.
  write("表/表.txt", "hyo");
  // 表 is 0x95 0x5C in CP932. A search for the last backslash byte by byte would split inside the
  // second 表 and leave `.txt` as the file name.
  EXPECT_EQ(count("IOCopyEx", {at("表/表.txt"), at("控え/"), "/NM"}), 1);
  EXPECT_EQ(read("控え/表.txt"), "hyo");
}

}  // namespace
}  // namespace filwright::testing
