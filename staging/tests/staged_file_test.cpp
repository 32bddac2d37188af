// Staged files on a real file system: unnamed where it can, named
// otherwise; what a kill leaves, and what removeStale() takes away.
#include "staging/staged_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace staging {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh directory that is removed afterwards, so names() can be compared with a
// complete expected listing.
class StagedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp() overwrites the X's in place, so this has to be a writable array.
    char pattern[] = "/tmp/staging-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Sorted because directory iteration has no specified order.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  // A missing file reads as "", which is how the case table expresses an absent out.bin.
  std::string read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::string target() const { return (dir_ / "out.bin").string(); }

  fs::path dir_;
};

TEST_F(StagedFileTest, CommitDiscardAndTakenNamesInBothForms) {
  struct Case {
    bool unnamed;
    bool targetExists;
    bool replace;
    bool commit;
    int result;
    std::string contents;  // of out.bin afterwards ("" when missing)
  };
  // The result column is compared only when the row commits. In the EEXIST rows the target name is
  // taken and replace is false, so commit() fails and "old" must survive.
  const std::vector<Case> cases = {
      {true, false, false, true, 0, "new"},        {false, false, false, true, 0, "new"},
      {true, true, true, true, 0, "new"},          {false, true, true, true, 0, "new"},
      {true, true, false, true, EEXIST, "old"},    {false, true, false, true, EEXIST, "old"},
      {true, true, true, false, 0, "old"},         {false, false, true, false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "unnamed " << c.unnamed << " exists " << c.targetExists << " replace "
                                      << c.replace << " commit " << c.commit);
    // The cases share one directory, so what the previous one left at the target is cleared first.
    fs::remove(dir_ / "out.bin");
    if (c.targetExists) write("out.bin", "old");
    StagedFile file;
    ASSERT_EQ(file.open(target(), 0644, "test", c.unnamed), 0);
    // tmpfs and ext4 have unnamed files; the named form is what others get.
    EXPECT_EQ(file.isUnnamed(), c.unnamed);
    ASSERT_TRUE(file.write("new", 3));
    // Before the commit only the named form adds a directory entry: named with an existing target
    // gives 2 names, unnamed without one gives 0.
    EXPECT_EQ(names().size(), (c.unnamed ? 0u : 1u) + (c.targetExists ? 1u : 0u));
    if (c.commit) {
      EXPECT_EQ(file.commit(c.replace), c.result);
    } else {
      file.discard();
    }
    // commit() gives up the descriptor on failure too, so this holds for the EEXIST rows as well.
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(read("out.bin"), c.contents);
    // Comparing the whole listing also shows that no temporary name is left, even after a failed
    // commit.
    EXPECT_EQ(names(), c.contents.empty() ? std::vector<std::string>{} : std::vector<std::string>{"out.bin"});
  }
}

TEST_F(StagedFileTest, MissingDirectoryIsTheOpenError) {
  StagedFile file;
  // ENOENT is not among the errors that lead to the named form, so the unnamed attempt reports it
  // directly; the next call gets it from the named open.
  EXPECT_EQ(file.open((dir_ / "none/out.bin").string(), 0644, "test"), ENOENT);
  EXPECT_EQ(file.open((dir_ / "none/out.bin").string(), 0644, "test", false), ENOENT);
}

TEST_F(StagedFileTest, KillLeavesNothingUnnamedAndANamedFileRemovedLater) {
  for (const bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed" : "named");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      StagedFile file;
      if (file.open(target(), 0644, "test", unnamed) != 0 || !file.write("partial", 7)) _exit(1);
      // SIGKILL runs no destructor, so discard() never happens and only the kernel's closing of
      // the descriptor cleans up. The _exit() calls around it end the child unsignalled, which the
      // parent's WIFSIGNALED check catches.
      kill(getpid(), SIGKILL);
      _exit(2);
    }
    int status = 0;
    // Reaping the child matters beyond its status: a zombie still answers kill(pid, 0), so
    // removeStale() would take the process for running and keep its file.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::vector<std::string> left = names();
    ASSERT_EQ(left.size(), unnamed ? 0u : 1u);
    if (!unnamed) {
      EXPECT_EQ(stagedNameOwner(left[0], "test"), child);
    }
    // A name of this process, another tag's and a user's file stay.
    write(".out.bin.test-" + std::to_string(getpid()) + "-7", "mine");
    // Carries the dead child's process id, so the differing tag alone must protect it.
    write(".out.bin.other-" + std::to_string(child) + "-1", "other tag");
    // Lacks the leading dot, so it does not match the pattern.
    write("out.bin.test-1-1", "user");
    removeStale(dir_.string(), "test");
    EXPECT_EQ(names(), (std::vector<std::string>{".out.bin.other-" + std::to_string(child) + "-1",
                                                 ".out.bin.test-" + std::to_string(getpid()) + "-7",
                                                 "out.bin.test-1-1"}));
    // Empties the directory, since the second round counts its entries from zero.
    for (const std::string& n : names()) fs::remove(dir_ / n);
  }
}

TEST(StagedName, Pattern) {
  EXPECT_EQ(stagedNameOwner(".a.txt.fwtmp-123-4", "fwtmp"), 123);
  // Dashes in the target part do no harm, because the last two dashes delimit the numbers 9 and 0.
  EXPECT_EQ(stagedNameOwner(".a-b-c.fwtmp-9-0", "fwtmp"), 9);
  // In order: no leading dot, empty last number, empty process id, process id not a number,
  // another tag, nothing before the tag, process id 0, no dot before the tag.
  for (const char* name : {"a.txt.fwtmp-123-4", ".a.txt.fwtmp-123-", ".a.txt.fwtmp--4", ".a.txt.fwtmp-x-4",
                           ".a.txt.other-123-4", ".fwtmp-123-4", ".a.txt.fwtmp-0-1", ".a.txtfwtmp-1-1"}) {
    EXPECT_EQ(stagedNameOwner(name, "fwtmp"), std::nullopt) << name;
  }
}

}  // namespace
}  // namespace staging
