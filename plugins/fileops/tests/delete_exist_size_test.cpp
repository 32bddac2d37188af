// IODeleEx, IOExstEx and IOSizeEx through the bind table.
#include <fcntl.h>

#include "plugins/fileops/tests/filwright_fixture.h"

namespace filwright::testing {
namespace {

// Adds nothing to the fixture: the name only groups the tests, and each test starts with an empty
// directory and a fresh recorder.
class DeleteExistSizeTest : public FilwrightTest {};

TEST_F(DeleteExistSizeTest, DeleteCountsAndLogs) {
  write("d/a.txt", "1");
  write("d/b.txt", "2");
  write("d/c.dat", "3");
  // The pattern leaves c.dat alone, so two of the three files go. Without /NM each deletion is
  // also announced in a message box.
  EXPECT_EQ(count("IODeleEx", {at("d/*.txt"), logOption()}), 2);
  EXPECT_TRUE(exists("d/c.dat"));
  EXPECT_FALSE(exists("d/a.txt"));
  const std::vector<std::string> announced = {at("d/a.txt"), at("d/b.txt")};
  EXPECT_EQ(messageTexts(), announced);
  EXPECT_EQ(ui->messages()[0].caption, "Files Delete");
  EXPECT_EQ(logMessages("log.txt"), (std::vector<std::string>{at("d/a.txt") + " は正常に削除されました。",
                                                               at("d/b.txt") + " は正常に削除されました。"}));
}

TEST_F(DeleteExistSizeTest, ReadOnlyFileIsNotDeleted) {
  write("d/a.txt", "1");
  // On POSIX, removing a file needs write permission on its directory, not on the file. The
  // refusal expected below must therefore come from the entry honouring the read-only mode, not
  // from the system.
  fs::permissions(root / "d/a.txt", fs::perms::owner_read);
  EXPECT_EQ(count("IODeleEx", {at("d/a.txt"), "/NM" + logOption()}), 0);
  EXPECT_TRUE(exists("d/a.txt"));
  EXPECT_EQ(messageTexts(), std::vector<std::string>{at("d/a.txt") + " の削除に失敗しました。"});
  ui->clear();
  // /NM alone still let the failure message through; /IE silences that too. The ui->clear() before
  // this is needed, or the first call's message would still be among the events.
  EXPECT_EQ(count("IODeleEx", {at("d/a.txt"), "/NM /IE"}), 0);
  EXPECT_TRUE(ui->events.empty());
}

TEST_F(DeleteExistSizeTest, ExistCountsMatchingFilesNotExcluded) {
  write("e/a.txt", "1");
  write("e/b.TXT", "2");
  write("e/tmp.txt", "3");
  write("e/sub/c.txt", "4");
  // Four files exist: /IF drops tmp.txt, sub/c.txt is not reached without /S, and b.TXT matches
  // *.txt despite its case, which leaves 2.
  EXPECT_EQ(count("IOExstEx", {at("e/*.txt"), "/NM /IF=\"tmp\"" + logOption()}), 2);
  EXPECT_EQ(count("IOExstEx", {at("e/*.txt"), "/NM /S"}), 4);
  EXPECT_EQ(count("IOExstEx", {at("e/none.*"), ""}), 0);
  EXPECT_EQ(count("IOExstEx", {at("missing/*.*"), ""}), 0);
  // The two calls before this had no /NM, so this also shows that an empty result and a missing
  // directory are silent. It also makes messages()[0] below belong to the last call.
  EXPECT_TRUE(ui->messages().empty());
  const auto lines = logMessages("log.txt");
  EXPECT_EQ(lines, (std::vector<std::string>{at("e/a.txt") + " は存在しました。", at("e/b.TXT") + " は存在しました。",
                                             at("e/tmp.txt") + " は除外しました。"}));
  count("IOExstEx", {at("e/a.txt"), ""});
  EXPECT_EQ(messageTexts(), std::vector<std::string>{at("e/a.txt")});
  EXPECT_EQ(ui->messages()[0].caption, "Files Exist");
}

TEST_F(DeleteExistSizeTest, SizeAddsLowThirtyTwoBits) {
  write("s/small.txt", std::string(1234, 'x'));
  // A sparse file of 4 GiB + 10 bytes counts 10.
  {
    const int fd = open(at("s/huge.bin").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // off_t{1} makes the shift happen in off_t; shifting a plain int by 32 bits would be
    // undefined.
    ASSERT_EQ(ftruncate(fd, (off_t{1} << 32) + 10), 0);
    close(fd);
  }
  // 1234 + 10 = 1244. A full 64-bit sum would be 4294968540.
  EXPECT_DOUBLE_EQ(real("IOSizeEx", {at("s/*.*"), logOption()}), 1244.0);
  EXPECT_EQ(messageTexts(), (std::vector<std::string>{at("s/huge.bin") + " = 10", at("s/small.txt") + " = 1,234"}));
  EXPECT_EQ(ui->messages()[0].caption, "Files Size");
  EXPECT_EQ(logMessages("log.txt").back(), at("s/small.txt") + " は計上しました。");
}

TEST_F(DeleteExistSizeTest, SizeOfThreeGigabytesIsShownSignedButCountedUnsigned) {
  const int fd = open(at("big.bin").c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, 3000000000LL), 0);
  close(fd);
  // 3000000000 is above INT32_MAX but below 2^32, so the total keeps it. Read as a signed 32-bit
  // number it is 3000000000 - 4294967296 = -1294967296, the figure in the message.
  EXPECT_DOUBLE_EQ(real("IOSizeEx", {at("big.bin"), ""}), 3000000000.0);
  EXPECT_EQ(messageTexts(), std::vector<std::string>{at("big.bin") + " = -1,294,967,296"});
}

// Not a fixture test: the child process ends inside the call, so it must
// not own a temporary directory.
TEST(SizeOpenFailure, EndsTheProcessWithStatus20) {
  // Write-only even for the superuser.
  if (access("/proc/sys/vm/compact_memory", F_OK) != 0) GTEST_SKIP() << "no write-only file at hand";
  // In this style the child runs the test binary again from the start instead of going on from a
  // fork, so the lines up to the EXPECT_EXIT run in the child as well.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const brimble::EntryInfo* size = filwrightLibrary().table().find("IOSizeEx");
  ASSERT_NE(size, nullptr);
  // The recorder is made inside the lambda, so it is installed only in the child that is about to
  // end.
  auto run = [&] {
    brimble::testing::UiRecorder ui(filwrightLibrary());
    std::vector<brimble::HostArgument> args{brimble::HostArgument::text("/proc/sys/vm/compact_memory", 4096),
                                            brimble::HostArgument::text("/NM", 4096)};
    brimble::callEntry(*size, args);
  };
  // ExitedWithCode accepts a normal exit with status 20 only; a child killed by a signal fails the
  // test.
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(20), "");
}

}  // namespace
}  // namespace filwright::testing
