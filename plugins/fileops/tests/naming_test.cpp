// Path splitting, target-name derivation and wildcard matching on CP932 text.
#include <gtest/gtest.h>

#include "plugins/fileops/path_split.h"
#include "plugins/fileops/wildcard.h"
#include "text/cp932.h"

namespace filwright {
namespace {

std::string sjis(const char* utf8) { return tabulon::text::utf8ToCp932(utf8).value(); }

TEST(DeriveName, FollowsThePatternCharacterByCharacter) {
  struct Case {
    const char* source;
    const char* pattern;
    const char* expected;
  };
  // In the case "abc" with "x?", x takes the place of a, ? copies b, and c is dropped because the
  // pattern has ended: "xb". With "?b*" the star copies all that is left.
  const Case cases[] = {
      {"report", "*", "report"},   {".txt", ".bak", ".bak"}, {"ab", "??X", "ab"},     {"", ".bak", ""},
      {".txt", ".*", ".txt"},      {"abc", "x?", "xb"},      {"abcdef", "?b*", "abcdef"},
      {"a.b", "*.x", "a.x"},       {"abc", "XYZW", "XYZW"},   {"a", "XYZ", "XYZ"},     {".t", ".??", ".t"},
      {"report", "new", "new"},    {".txt", ".", "."},
  };
  for (const Case& c : cases) EXPECT_EQ(deriveName(c.source, c.pattern), c.expected) << c.source << " / " << c.pattern;
}

TEST(DeriveName, QuestionMarkTakesAWholeDoubleByteCharacter) {
  EXPECT_EQ(deriveName(sjis("表計算"), "??"), sjis("表計"));
  EXPECT_EQ(deriveName(sjis("表"), "*"), sjis("表"));
}

TEST(TargetName, AppliesBaseAndExtensionPatterns) {
  struct Case {
    const char* source;
    const char* pattern;
    const char* expected;
  };
  // Base and extension are derived separately. README has no extension and an empty source gives
  // an empty result, so *.bak leaves the name as it is. x.tar.gz is cut at its last dot, so only
  // .gz is replaced.
  const Case cases[] = {
      {"a.txt", "*.bak", "a.bak"}, {"a.txt", "*.*", "a.txt"}, {"a.txt", "*", "a.txt"}, {"README", "*.bak", "README"},
      {"a.txt", "b*", "ba.txt"},     {"a.txt", "", "a.txt"},     {"x.tar.gz", "*.old", "x.tar.old"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(targetName(c.source, splitTargetPattern(c.pattern)), c.expected) << c.source << " / " << c.pattern;
  }
  // With the last argument true, a caret extension is kept while .DAT still follows the pattern.
  // Without it, a data file and its parts would all be named ORDERS.BAK and collide.
  EXPECT_EQ(targetName("ORDERS.^01", splitTargetPattern("*.BAK"), true), "ORDERS.^01");
  EXPECT_EQ(targetName("ORDERS.DAT", splitTargetPattern("*.BAK"), true), "ORDERS.BAK");
  EXPECT_EQ(targetName("ORDERS.^01", splitTargetPattern("*.BAK"), false), "ORDERS.BAK");
}

TEST(SplitPath, DirectoryPartEndsInTheLastSeparatorOrColon) {
  struct Case {
    std::string path;
    std::string directory;
    std::string name;
  };
  // The second argument of splitPath stands in as the directory when the path has none. The two
  // leading backslashes of a server name do not count as separators by themselves, so \\server is
  // all name.
  const Case cases[] = {
      {"C:\\data\\*.txt", "C:\\data\\", "*.txt"},
      {"/tmp/x/a.txt", "/tmp/x/", "a.txt"},
      {"C:*.txt", "C:", "*.txt"},
      {"a.txt", "CWD/", "a.txt"},
      {"\\\\server", "CWD/", "\\\\server"},
      {"\\\\server\\share\\*.*", "\\\\server\\share\\", "*.*"},
      {"dir\\", "dir\\", ""},
      {sjis("表\\表.txt"), sjis("表\\"), sjis("表.txt")},  // trail byte 0x5C is no separator
      {sjis("C:\\ソフト"), "C:\\", sjis("ソフト")},
  };
  for (const Case& c : cases) {
    const PathParts parts = splitPath(c.path, "CWD/");
    EXPECT_EQ(parts.directory, c.directory) << c.path;
    EXPECT_EQ(parts.name, c.name) << c.path;
  }
}

TEST(SplitName, ExtensionFromTheLastDot) {
  EXPECT_EQ(splitName("a.tar.gz").extension, ".gz");
  EXPECT_EQ(splitName("a.tar.gz").base, "a.tar");
  EXPECT_EQ(splitName("noext").extension, "");
  // A leading dot is the last dot too, so the base is empty.
  EXPECT_EQ(splitName(".profile").base, "");
}

TEST(Wildcard, MatchesAsTheHostFileSystemDoes) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  // As on the host, *.* also matches a name without a dot, "*." matches only names without an
  // extension, and a.* matches plain "a". An empty pattern matches nothing.
  const Case cases[] = {
      {"a.txt", "*.txt", true},   {"A.TXT", "*.txt", true},  {"a.txt", "*.*", true},  {"README", "*.*", true},
      {"README", "*", true},      {"a.txt", "?.txt", true},  {"ab.txt", "?.txt", false}, {"a.txt", "*.dat", false},
      {"README", "*.", true},     {"a.txt", "*.", false},    {"abc", "a*c", true},    {"abd", "a*c", false},
      {"a.txt", "", false},       {"report.txt", "REP*", true}, {"a", "a.*", true},   {"xa", "a*", false},
  };
  for (const Case& c : cases) EXPECT_EQ(matchesPattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
  EXPECT_TRUE(matchesPattern(sjis("売上表.txt"), sjis("売上?.*")));
  // After the first two characters only one is left before the dot, so the second ? has nothing to
  // take.
  EXPECT_FALSE(matchesPattern(sjis("売上表.txt"), sjis("売上??.*")));
  // A matcher that tries every split at each star would practically not finish on 5000 of them.
  EXPECT_TRUE(matchesPattern(std::string(200, 'a'), std::string(5000, '*') + "a"));
}

}  // namespace
}  // namespace filwright
