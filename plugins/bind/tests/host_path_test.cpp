// Host paths on disk: the drive prefix and names in another ASCII case.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "plugins/bind/host_path.h"

namespace {

using brimble::matchDiskCase;
using brimble::withoutDrivePrefix;

// A temporary directory that lives as long as the object and is then removed with its contents.
// The path stays empty when it could not be created, so each test asserts on it before making
// files.
class Scratch {
 public:
  Scratch() {
    // An array and not a pointer to a literal, because mkdtemp writes the generated name over the
    // X characters.
    char name[] = "/tmp/brimble-host-path-XXXXXX";
    if (::mkdtemp(name) != nullptr) path_ = name;
  }
  ~Scratch() {
    if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
  }
  const std::string& path() const { return path_; }
  void makeDirectory(const std::string& name) const { ::mkdir((path_ + "/" + name).c_str(), 0777); }
  void makeFile(const std::string& name) const {
    if (std::FILE* f = std::fopen((path_ + "/" + name).c_str(), "w")) std::fclose(f);
  }

 private:
  std::string path_;
};

TEST(HostPath, DropsOnlyALeadingDrivePrefix) {
  EXPECT_EQ(withoutDrivePrefix("C:\\data\\x"), "\\data\\x");
  EXPECT_EQ(withoutDrivePrefix("d:/x"), "/x");
  EXPECT_EQ(withoutDrivePrefix("C:"), "");
  // A digit before the colon is no drive letter, so nothing is removed.
  EXPECT_EQ(withoutDrivePrefix("1:/x"), "1:/x");
  EXPECT_EQ(withoutDrivePrefix("/C:/x"), "/C:/x");
  EXPECT_EQ(withoutDrivePrefix("C"), "C");
  EXPECT_EQ(withoutDrivePrefix(""), "");
}

TEST(HostPath, ComponentsAreTakenAsTheyAreOnDisk) {
  Scratch dir;
  ASSERT_FALSE(dir.path().empty());
  dir.makeDirectory("Out");
  dir.makeFile("Out/Data.TXT");
  // The second component can only be found because the first was already corrected to "Out" before
  // its directory was read.
  EXPECT_EQ(matchDiskCase(dir.path() + "/OUT/data.txt"), dir.path() + "/Out/Data.TXT");
  EXPECT_EQ(matchDiskCase(dir.path() + "/Out/Data.TXT"), dir.path() + "/Out/Data.TXT");
  // Below a missing component the rest stays as written.
  EXPECT_EQ(matchDiskCase(dir.path() + "/out/new/DATA.txt"), dir.path() + "/Out/new/DATA.txt");
  // The trailing slash survives, and the empty component after it is not looked up.
  EXPECT_EQ(matchDiskCase(dir.path() + "/out/"), dir.path() + "/Out/");
  EXPECT_EQ(matchDiskCase(dir.path() + "/out/./data.txt"), dir.path() + "/Out/./Data.TXT");
  EXPECT_EQ(matchDiskCase(""), "");
}

TEST(HostPath, TheSmallestOfSeveralNamesIsTaken) {
  Scratch dir;
  ASSERT_FALSE(dir.path().empty());
  dir.makeFile("b.TXT");
  dir.makeFile("B.txt");
  dir.makeFile("b.Txt");
  // None of the three files is spelled "B.TXT", so the directory is scanned and all three match.
  // Upper case sorts first in ASCII ('B' is 66, 'b' is 98), which makes "B.txt" the smallest.
  EXPECT_EQ(matchDiskCase(dir.path() + "/B.TXT"), dir.path() + "/B.txt");
}

TEST(HostPath, RelativePathsLookInTheCurrentDirectory) {
  Scratch dir;
  ASSERT_FALSE(dir.path().empty());
  dir.makeDirectory("Sub");
  dir.makeFile("Sub/Name.txt");
  char previous[4096];
  ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  // The result stays relative, with no "./" in front.
  EXPECT_EQ(matchDiskCase("sub/NAME.TXT"), "Sub/Name.txt");
  // The current directory belongs to the whole process, so it is put back for later tests and
  // before the scratch directory is removed.
  ASSERT_EQ(::chdir(previous), 0);
}

}  // namespace
