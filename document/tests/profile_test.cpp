/*
 * Exercises a persistent store of typed entries held in sections, where sections nest by backslash
 * paths and entries are strings, integers or binary blocks. Most tests run on a fixture that opens
 * a fresh profile, write through it and read back through the same object; those about the file
 * itself also look at its permission bits, reopen it or offer something that is not a profile. The
 * last two tests do without the fixture: one changes environment variables to see which default
 * path results, the other forks processes that share one profile file.
 */
#include "document/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "document/form_setting.h"
#include "test_profile_dir.h"

namespace tabulon::document {
namespace {

using testing::TempDir;

class ProfileTest : public ::testing::Test {
 protected:
  TempDir dir;
  // Opened in a subfolder, so opening has to cope with a path below the test's own folder. Members
  // are destroyed in reverse order, so the profile goes before dir; keep dir declared first, as
  // this initialiser also uses it.
  std::unique_ptr<Profile> profile = Profile::open(dir.file("sub/profile.db"));
};

TEST_F(ProfileTest, TypedEntriesReadBackAndMismatchesGiveTheDefault) {
  ASSERT_TRUE(profile);
  const std::vector<std::uint8_t> block{0, 1, 2, 0xFF};
  // The explicit length 3 keeps the NUL and the y; built from the literal alone, the string would
  // end after x.
  ASSERT_TRUE(profile->writeString("Config\\A", "Name", std::string("x\0y", 3)));
  ASSERT_TRUE(profile->writeInt("Config\\A", "Count", -7));
  ASSERT_TRUE(profile->writeBinary("Config\\A", "Data", block));
  EXPECT_EQ(profile->readString("Config\\A", "Name"), std::string("x\0y", 3));
  EXPECT_EQ(profile->readInt("Config\\A", "Count", 0), -7);
  EXPECT_EQ(profile->readBinary("Config\\A", "Data"), block);
  // Another type than stored reads as the default.
  EXPECT_EQ(profile->readInt("Config\\A", "Name", 42), 42);
  EXPECT_EQ(profile->readString("Config\\A", "Count", "dflt"), "dflt");
  EXPECT_EQ(profile->readBinary("Config\\A", "Count"), std::nullopt);
  // Overwriting changes the type.
  ASSERT_TRUE(profile->writeInt("Config\\A", "Name", 5));
  EXPECT_EQ(profile->readInt("Config\\A", "Name", 0), 5);
  EXPECT_EQ(profile->entryType("Config\\A", "Data"), ProfileValueType::Binary);
  ASSERT_TRUE(profile->deleteEntry("Config\\A", "Data"));
  EXPECT_FALSE(profile->hasEntry("Config\\A", "Data"));
}

TEST_F(ProfileTest, ReadingCreatesTheSectionButQueriesDoNot) {
  // The two queries must come before readInt: the read creates the section, and the parent Config
  // with it, while the default 58 it returns is not stored as an entry.
  EXPECT_FALSE(profile->hasEntry("Config\\New", "FormLines"));
  EXPECT_FALSE(profile->sectionExists("Config\\New"));
  EXPECT_EQ(profile->readInt("Config\\New", "FormLines", 58), 58);
  EXPECT_TRUE(profile->sectionExists("Config\\New"));
  EXPECT_TRUE(profile->sectionExists("Config"));
  EXPECT_TRUE(profile->entryNames("Config\\New").empty());
}

TEST_F(ProfileTest, NamesIgnoreAsciiCaseOnlyAndKeepTheirFirstSpelling) {
  const std::string a = "\x83\x41";  // "ア": trail byte "A"
  const std::string other = "\x83\x61";  // a different character with trail byte "a"
  ASSERT_TRUE(profile->writeInt("Config\\Invoice.TXT", "FormLines", 40));
  EXPECT_EQ(profile->readInt("CONFIG\\invoice.txt", "formlines", 0), 40);
  // Reaches the entry written above and overwrites it, so one section and one entry remain, both
  // listed as first spelled.
  ASSERT_TRUE(profile->writeInt("config\\INVOICE.txt", "FORMLINES", 41));
  EXPECT_EQ(profile->subsections("Config"), std::vector<std::string>{"Invoice.TXT"});
  EXPECT_EQ(profile->entryNames("Config\\Invoice.TXT"), std::vector<std::string>{"FormLines"});

  // The trail bytes 0x41 and 0x61 differ just as A and a do. Folding case byte by byte would make
  // the two names one, and the second write would turn the first value from 1 into 2.
  ASSERT_TRUE(profile->writeInt("Config\\" + a, "FormLines", 1));
  ASSERT_TRUE(profile->writeInt("Config\\" + other, "FormLines", 2));
  EXPECT_EQ(profile->readInt("Config\\" + a, "FormLines", 0), 1);
  EXPECT_EQ(profile->readInt("Config\\" + other, "FormLines", 0), 2);
}

TEST_F(ProfileTest, BackslashTrailBytesAreNotSeparators) {
  const std::string so = "\x83\x5C";  // "ソ"
  ASSERT_TRUE(profile->writeInt("Config\\" + so + "X", "FormLines", 3));
  EXPECT_EQ(profile->subsections("Config"), std::vector<std::string>{so + "X"});
  // Leading, doubled and trailing separators are dropped, but the 0x5C inside the character stays:
  // the path ends in two 0x5C bytes, and only the last is a separator.
  EXPECT_EQ(normaliseSectionPath("\\Config\\\\" + so + "\\"), "Config\\" + so);
}

TEST_F(ProfileTest, SubsectionsComeInAStableOrder) {
  for (const char* name : {"b", "C", "a", "B2"}) profile->createSection(std::string("Config\\") + name);
  profile->createSection("Config\\a\\deeper");
  profile->createSection("Configx");
  // Order ignores case: plain byte order would put B2 and C before a. The deeper section is not
  // listed because only direct children are, and Configx does not count as below Config although
  // it starts with the same letters.
  EXPECT_EQ(profile->subsections("Config"), (std::vector<std::string>{"a", "b", "B2", "C"}));
  EXPECT_EQ(profile->subsections(""), (std::vector<std::string>{"Config", "Configx"}));
}

TEST_F(ProfileTest, DeletingASectionRemovesEverythingBelowItAndNothingElse) {
  profile->writeInt("Config\\A", "FormLines", 1);
  profile->writeInt("Config\\A\\B", "FormLines", 2);
  profile->writeInt("Config\\AB", "FormLines", 3);
  profile->writeInt("Temporary\\A", "FormLines", 4);
  profile->writeInt("Config\\A]", "FormLines", 5);              // the byte after the separator
  profile->writeInt("Config\\A\\\x95\x5C", "FormLines", 6);  // a trail byte 0x5C below A
  ASSERT_TRUE(profile->deleteSection("config\\a"));
  EXPECT_EQ(profile->readInt("Config\\A]", "FormLines", 0), 5);
  EXPECT_FALSE(profile->sectionExists("Config\\A\\\x95\x5C"));
  EXPECT_FALSE(profile->sectionExists("Config\\A"));
  EXPECT_FALSE(profile->sectionExists("Config\\A\\B"));
  EXPECT_FALSE(profile->hasEntry("Config\\A\\B", "FormLines"));
  EXPECT_EQ(profile->readInt("Config\\AB", "FormLines", 0), 3);
  EXPECT_EQ(profile->readInt("Temporary\\A", "FormLines", 0), 4);
  EXPECT_FALSE(profile->deleteSection(""));
}

TEST_F(ProfileTest, AFailedTransactionLeavesNothingBehind) {
  profile->writeInt("S", "Kept", 1);
  // Returning false undoes both kinds of change, the overwritten entry and the new one, and
  // transaction reports false as well.
  EXPECT_FALSE(profile->transaction([&] {
    profile->writeInt("S", "Kept", 2);
    profile->writeInt("S", "New", 3);
    return false;
  }));
  EXPECT_EQ(profile->readInt("S", "Kept", 0), 1);
  EXPECT_FALSE(profile->hasEntry("S", "New"));
}

TEST_F(ProfileTest, FileIsPrivateAndPersists) {
  profile->writeString("S", "E", "v");
  // Closes the profile, so the value read below has to come from the file and not from the open
  // object.
  profile.reset();
  struct stat st {};
  ASSERT_EQ(::stat(dir.file("sub/profile.db").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  auto again = Profile::open(dir.file("sub/profile.db"));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->readString("S", "E"), "v");
  // Checked while again is still open, because SQLite normally removes the -wal file when the last
  // connection closes.
  ASSERT_EQ(::stat(dir.file("sub/profile.db-wal").c_str(), &st), 0);  // WAL journal
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ProfileTest, AFileThatIsNoProfileIsRefusedAndKept) {
  const std::string path = dir.file("notes.db");
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fputs("plain text, not a database", f);
    std::fclose(f);
  }
  std::string error;
  EXPECT_EQ(Profile::open(path, &error), nullptr);
  EXPECT_NE(error.find(path), std::string::npos) << error;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  char text[64] = {};
  ASSERT_TRUE(f);
  EXPECT_GT(std::fread(text, 1, sizeof text - 1, f), 0u);
  std::fclose(f);
  EXPECT_STREQ(text, "plain text, not a database");
}

TEST_F(ProfileTest, UnopenableFileIsAnError) {
  std::string error;
  EXPECT_EQ(Profile::open(dir.path(), &error), nullptr);  // a folder
  EXPECT_FALSE(error.empty());
}

TEST(ProfilePath, FollowsTheEnvironment) {
  const char* saved[3] = {std::getenv("TABULON_PROFILE"), std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")};
  // Copies are taken because setenv and unsetenv may invalidate the pointers from getenv;
  // afterwards saved only tells whether a variable was set. The checks below are EXPECT, not
  // ASSERT, so a failure does not skip the restoring loop.
  const std::string keep[3] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : "", saved[2] ? saved[2] : ""};
  ::setenv("TABULON_PROFILE", "/x/p.db", 1);
  EXPECT_EQ(defaultProfilePath(), "/x/p.db");
  ::unsetenv("TABULON_PROFILE");
  ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
  EXPECT_EQ(defaultProfilePath(), "/cfg/NORVEX/Tabulon/profile.db");
  ::setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
  ::setenv("HOME", "/home/u", 1);
  EXPECT_EQ(defaultProfilePath(), "/home/u/.config/NORVEX/Tabulon/profile.db");
  const char* names[3] = {"TABULON_PROFILE", "XDG_CONFIG_HOME", "HOME"};
  for (int i = 0; i < 3; ++i) {
    if (saved[i]) ::setenv(names[i], keep[i].c_str(), 1);
    else ::unsetenv(names[i]);
  }
}

// Sixteen processes open the same new profile at once, write their own
// entries, increment one shared counter and rewrite one shared setting
// while reading it back. Nothing may be lost, fail to lock or be torn.
TEST(ProfileConcurrency, ParallelProcessesLoseNothing) {
  TempDir dir;
  const std::string path = dir.file("profile.db");
  constexpr int kProcesses = 16;
  constexpr int kRounds = 30;
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    // Each child opens the profile after the fork, and the parent only once the children have
    // ended, since an SQLite connection must not be carried across a fork.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The exit code tells the parent what failed: 10 opening, 11 an own entry, 12 the counter,
      // 13 writing the setting, 14 reading it back. Children leave by _exit, which skips
      // destructors and exit handlers, so they neither destroy their copy of dir nor go on running
      // tests.
      int code = 0;
      std::string error;
      auto profile = Profile::open(path, &error);
      if (!profile) ::_exit(10);
      const std::string own = "Proc\\P" + std::to_string(p);
      for (int i = 0; i < kRounds && code == 0; ++i) {
        if (!profile->writeInt(own, "N" + std::to_string(i), i)) code = 11;
        // Read and write share one transaction; apart, two processes could both read 7 and both
        // write 8, losing a count.
        const bool counted = profile->transaction([&] {
          return profile->writeInt("Shared", "Counter", profile->readInt("Shared", "Counter", 0) + 1);
        });
        if (!counted) code = 12;
        FormSetting s;
        // The three fields derive from one number, so a mix of two writes shows. For p = 4 and i =
        // 5, 125 % 90 gives 35 lines, 45 words and the name "35".
        s.FormLines = (p * kRounds + i) % 90;
        s.FormWords = s.FormLines + 10;
        s.FormName = std::to_string(s.FormLines);
        if (!writeFormSetting(*profile, "Config\\Shared", s)) code = 13;
        const FormSetting r = readFormSetting(*profile, "Config\\shared");
        // Another process may have written since, so the fields are compared with each other and
        // not with s.
        if (r.FormWords != r.FormLines + 10 || r.FormName != std::to_string(r.FormLines)) code = 14;
      }
      ::_exit(code);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "child " << pid;
  }
  auto profile = Profile::open(path);
  ASSERT_TRUE(profile);
  // 16 processes times 30 rounds must give exactly 480.
  EXPECT_EQ(profile->readInt("Shared", "Counter", 0), kProcesses * kRounds);
  for (int p = 0; p < kProcesses; ++p) {
    const std::string own = "Proc\\P" + std::to_string(p);
    EXPECT_EQ(profile->entryNames(own).size(), static_cast<std::size_t>(kRounds)) << own;
    EXPECT_EQ(profile->readInt(own, "N" + std::to_string(kRounds - 1), -1), kRounds - 1);
  }
}

}  // namespace
}  // namespace tabulon::document
