// The PDF output's save file: the old file stays until the new one is
// complete, and nothing is left beside it either way.
#include "print/save_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>

#include "print/tests/test_support.h"

namespace tabulon::print {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> namesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SaveFile, ReplacesOnlyOnCommitAndLeavesNothingBeside) {
  struct Case {
    const char* name;
    bool commit;
    std::string expected;
  };
  // More than the write buffer, so that part of it is on disk before the end.
  const std::string big(200 * 1024, 'x');
  const Case cases[] = {
      {"committed", true, "new " + big},
      {"cancelled", false, "old"},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    const std::string path = dir.file("OUT.pdf");
    testing::writeFile(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    {
      SaveFile file(path);
      ASSERT_TRUE(file.open()) << file.error();
      ASSERT_TRUE(file.write("new "));
      ASSERT_TRUE(file.write(big));
      EXPECT_EQ(testing::readFile(path), "old") << c.name;
      if (c.commit) {
        EXPECT_TRUE(file.commit()) << file.error();
      } else {
        file.cancel();
      }
    }
    EXPECT_EQ(testing::readFile(path), c.expected) << c.name;
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"OUT.pdf"}) << c.name;
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u) << c.name;  // the old file's permission bits
  }
}

TEST(SaveFile, FailuresSayWhyAndTouchNothing) {
  testing::TempDir dir;
  SaveFile missingFolder(dir.file("no/OUT.pdf"));
  EXPECT_FALSE(missingFolder.open());
  EXPECT_EQ(missingFolder.error(), std::strerror(ENOENT));
  SaveFile folder(dir.path());
  EXPECT_FALSE(folder.open());
  EXPECT_FALSE(folder.error().empty());
  EXPECT_TRUE(namesIn(dir.path()).empty());

  // A write that fails on the way (a file size limit stands for a full
  // disk): the commit fails, the old file stays, nothing is left beside it.
  const std::string path = dir.file("OUT.pdf");
  testing::writeFile(path, "old");
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = old;
  limited.rlim_cur = 100 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  bool committed = true;
  std::string error;
  {
    SaveFile file(path);
    if (file.open()) {
      file.write(std::string(300 * 1024, 'x'));
      committed = file.commit();
      error = file.error();
    }
  }
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(committed);
  EXPECT_EQ(error, std::strerror(EFBIG));
  EXPECT_EQ(testing::readFile(path), "old");
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"OUT.pdf"});
}

}  // namespace
}  // namespace tabulon::print
