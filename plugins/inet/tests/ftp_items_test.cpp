// Item lists, patterns and the listings of FTP servers.
#include <gtest/gtest.h>

#include "plugins/inet/ftp_items.h"
#include "plugins/inet/ftp_listing.h"
#include "plugins/inet/local_path.h"
#include "plugins/inet/tests/test_support.h"

namespace netora {
namespace {

// Six fields give five items: the empty one between the two bars is dropped. A wildcard makes a
// Pattern, a trailing slash a Directory, and anything else here is a File. Prefix and name join to
// the text again, except that a directory's name loses its closing slash: data/2024/ splits into
// data/ and 2024.
TEST(FtpItems, KindsPrefixesAndNames) {
  const auto items = splitItems("pub\\a.txt|pub/*.TXT||data/2024/|top.dat|/abs/x?.csv");
  // The loop below indexes want by items.size(), so a surplus item would read past its five
  // entries.
  ASSERT_EQ(items.size(), 5u);
  struct Want {
    const char* text;
    ItemKind kind;
    const char* prefix;
    const char* name;
  } want[] = {
      {"pub/a.txt", ItemKind::File, "pub/", "a.txt"},
      {"pub/*.TXT", ItemKind::Pattern, "pub/", "*.TXT"},
      {"data/2024/", ItemKind::Directory, "data/", "2024"},
      {"top.dat", ItemKind::File, "", "top.dat"},
      {"/abs/x?.csv", ItemKind::Pattern, "/abs/", "x?.csv"},
  };
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].text, want[i].text);
    EXPECT_EQ(items[i].kind, want[i].kind) << want[i].text;
    EXPECT_EQ(items[i].prefix, want[i].prefix) << want[i].text;
    EXPECT_EQ(items[i].name, want[i].name) << want[i].text;
  }
}

// The root becomes an empty string. Other directories end in exactly one slash, so a file name can
// be appended directly. The drive stays here, unlike in toLocalPath.
TEST(FtpItems, DirectoryArguments) {
  EXPECT_EQ(prepareDirectory(""), "");
  EXPECT_EQ(prepareDirectory("/"), "");
  EXPECT_EQ(prepareDirectory("\\"), "");
  EXPECT_EQ(prepareDirectory("C:\\IN"), "C:/IN/");
  EXPECT_EQ(prepareDirectory("pub/in/"), "pub/in/");
}

TEST(FtpItems, BackslashInsideACp932CharacterIsNotASeparator) {
  // "表" is 0x95 0x5C in CP932: its second byte must not become '/'.
  EXPECT_EQ(withSlashes("dir\\\x95\x5C.txt"), "dir/\x95\x5C.txt");
  // UTF-8 text is taken as UTF-8: "あ" then a real separator.
  EXPECT_EQ(withSlashes("\xE3\x81\x82\\b"), "\xE3\x81\x82/b");
}

TEST(FtpItems, LocalPathsDropTheDriveAndBecomeUtf8) {
  EXPECT_EQ(toLocalPath("C:\\OUT\\a.txt"), "/OUT/a.txt");
  // The four CP932 bytes are two characters, which take three bytes each in UTF-8; toHostName
  // makes the reverse trip.
  EXPECT_EQ(toLocalPath("/tmp/\x93\xfa\x96\x7b.txt"), "/tmp/\xE6\x97\xA5\xE6\x9C\xAC.txt");
  EXPECT_EQ(toHostName("\xE6\x97\xA5\xE6\x9C\xAC.txt"), "\x93\xfa\x96\x7b.txt");
}

TEST(FtpItems, LocalPathsFindExistingNamesInAnyCase) {
  testing::TempDir dir;
  testing::writeFile(dir / "Out/Data.TXT", "x");
  EXPECT_EQ(toLocalPath(dir.path() + "\\OUT\\data.txt"), dir.path() + "/Out/Data.TXT");
  // Existing parts take their spelling on disk, so out becomes Out. From the first missing part
  // on, the text stays as given.
  EXPECT_EQ(toLocalPath(dir.path() + "/out/new/file.txt"), dir.path() + "/Out/new/file.txt");
  EXPECT_EQ(toLocalPath(dir.path() + "/Out/"), dir.path() + "/Out/");
}

TEST(Wildcards, MatchLikeTheHostsFileSystems) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.TXT", "a.txt", true},   {"*.txt", "a.txt.bak", false}, {"a?c", "abc", true},
      {"a?c", "ac", false},       {"*", "anything", true},       {"*a*b", "xxaxxb", true},
      {"*a*b", "xxaxxbx", false}, {"data*", "data", true},       {"", "", true},
  };
  // The whole name has to be used up: *a*b fails on xxaxxbx because of the last x. A question mark
  // needs one character, while a star may match none.
  for (const Case& c : cases) EXPECT_EQ(wildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(Listings, MlsdUnixAndDos) {
  const std::string mlsd =
      "type=cdir;perm=el; .\r\ntype=pdir; ..\r\ntype=file;size=5;modify=20240101000000; a file.txt\r\n"
      "type=dir;perm=el; sub\r\ntype=OS.unix=symlink; link\r\n";
  // The second argument selects the MLSD format. Of five lines two remain: the entries for the
  // directory itself, its parent and the symbolic link are dropped.
  const auto m = parseListing(mlsd, true);
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].name, "a file.txt");
  EXPECT_FALSE(m[0].directory);
  EXPECT_EQ(m[1].name, "sub");
  EXPECT_TRUE(m[1].directory);

  const std::string unix =
      "total 8\r\n-rw-r--r--   1 user group     5 Jan 01 00:00 a file.txt\r\n"
      "drwxr-xr-x   2 user group  4096 Dec 31  2023 sub\r\n"
      "lrwxrwxrwx   1 user group     5 Jan 01 00:00 ln -> a file.txt\r\n"
      "drwxr-xr-x   2 user group  4096 Dec 31  2023 ..\r\n";
  const auto u = parseListing(unix, false);
  // The total line and the parent entry go, but here a link is kept, with its name cut before the
  // arrow.
  ASSERT_EQ(u.size(), 3u);
  EXPECT_EQ(u[0].name, "a file.txt");
  EXPECT_TRUE(u[1].directory);
  EXPECT_EQ(u[2].name, "ln");

  const std::string dos = "01-02-24  10:00AM       <DIR>          Reports\r\n01-02-24  10:01AM              1234 Q1 data.csv\n";
  // The same call recognises the DOS columns by itself. The last line ends in a bare line feed, so
  // both line endings have to work.
  const auto d = parseListing(dos, false);
  ASSERT_EQ(d.size(), 2u);
  EXPECT_TRUE(d[0].directory);
  EXPECT_EQ(d[0].name, "Reports");
  EXPECT_FALSE(d[1].directory);
  EXPECT_EQ(d[1].name, "Q1 data.csv");
}

TEST(Listings, NamesThatMayNotBeUsedLocally) {
  for (const char* bad : {"", ".", "..", "../x", "/etc/passwd", "a/b", "bad\x01", "cr\r", "del\x7f"}) {
    EXPECT_FALSE(isSafeEntryName(bad)) << bad;
  }
  // Two dots are refused only as a whole path part, and the 0x5C inside a CP932 character does not
  // count as a separator.
  for (const char* good : {"a.txt", "..hidden", "x..y", "\x95\x5C.txt", "sp ace"}) {
    EXPECT_TRUE(isSafeEntryName(good)) << good;
  }
}

}  // namespace
}  // namespace netora
