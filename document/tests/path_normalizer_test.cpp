/*
 * Runs the path functions against a real directory tree, since the expected results depend on how
 * names are spelled on disk. The fixture builds mixed-case folders and files under a fresh
 * temporary directory for each test and removes them afterwards. Relative, drive-letter and
 * network paths then go through the normalizer, and the returned strings are compared with the
 * on-disk spelling. The last test handles pure strings and needs no tree.
 */
#include "document/path_normalizer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace tabulon::document {
namespace {

namespace fs = std::filesystem;

class PathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tabulon-path-XXXXXX";
    // mkdtemp replaces the X characters in the array itself, so root_ can be taken from pattern
    // only after this call.
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    fs::create_directories(root_ / "Data" / "Forms");
    std::ofstream(root_ / "Data" / "Forms" / "Head.TXT") << "x";
    std::ofstream(root_ / "Data" / "plain.txt") << "x";
    fs::create_directories(root_ / "shared");
    std::ofstream(root_ / "shared" / "LOGO.BMP") << "x";
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

TEST_F(PathTest, Cases) {
  const std::string r = root_.string();
  // Only upper-case S is mapped and an empty string means no mapping, so the "s:" row passes only
  // if the letter is upper-cased before the lookup.
  const DriveLookup drives = [&](char letter) { return letter == 'S' ? r + "/shared" : std::string(); };
  struct Case {
    std::string path;
    std::string currentDir;
    std::string expected;
  };
  const Case cases[] = {
      {r + "/Data/plain.txt", "/", r + "/Data/plain.txt"},
      {"plain.txt", r + "/Data", r + "/Data/plain.txt"},
      {"Forms\\head.txt", r + "/Data", r + "/Data/Forms/Head.TXT"},   // case-insensitive lookup
      {"DATA/FORMS/HEAD.TXT", r, r + "/Data/Forms/Head.TXT"},
      {"./Forms/../plain.txt", r + "/Data", r + "/Data/plain.txt"},
      {"Forms//.\\\\Head.TXT", r + "/Data", r + "/Data/Forms/Head.TXT"},
      {"missing/deeper/file.txt", r + "/Data", r + "/Data/missing/deeper/file.txt"},  // kept as given
      {"FORMS/none.txt", r + "/Data", r + "/Data/Forms/none.txt"},
      {"s:\\logo.bmp", "/", r + "/shared/LOGO.BMP"},                  // drive from "Drives"
      {"S:logo.bmp", "/", r + "/shared/LOGO.BMP"},
      {"C:" + r + "/Data/plain.txt", "/elsewhere", r + "/Data/plain.txt"},  // unmapped drive dropped
      {"C:plain.txt", r + "/Data", r + "/Data/plain.txt"},
      {"\\\\server\\share\\x.txt", r, "\\\\server\\share\\x.txt"},   // network path kept
      {"../../..", "/a", "/"},
      {"", r + "/Data", r + "/Data"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(normalizePath(c.path, c.currentDir, drives), c.expected) << c.path;
  }
}

TEST_F(PathTest, DataNamesAreCp932) {
  fs::create_directories(root_ / "表");
  std::ofstream(root_ / "表" / "ヘッダ.txt") << "x";
  // 表\ヘッダ.TXT in CP932: the second byte of 表 is 0x5C, which is not a
  // separator.
  const std::string name = "\x95\x5C\\\x83\x77\x83\x62\x83\x5F.TXT";
  EXPECT_EQ(resolveDataPath(name, root_.string()), (root_ / "表" / "ヘッダ.txt").string());
}

TEST(PathParts, FolderAndName) {
  EXPECT_EQ(parentFolder("/a/b/c.txt"), "/a/b");
  // A file directly under the root keeps the slash as its folder instead of giving an empty
  // string.
  EXPECT_EQ(parentFolder("/c.txt"), "/");
  EXPECT_EQ(fileNamePart("/a/b/c.txt"), "c.txt");
}

}  // namespace
}  // namespace tabulon::document
