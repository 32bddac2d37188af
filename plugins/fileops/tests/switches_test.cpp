// The option string: switches by substring, the log name, exclusion lists.
#include <gtest/gtest.h>

#include "plugins/fileops/switches.h"

namespace filwright {
namespace {

TEST(Switches, PresentWhereverTheirTextOccurs) {
  // The leading x and the y after /ND check that a switch needs neither a separator before it nor
  // a word end after it.
  const Switches s = parseSwitches("x/NDy/NM/IE/OR/S");
  EXPECT_TRUE(s.noProgress && s.noMessage && s.ignoreErrors && s.overwrite && s.recurse);
  const Switches none = parseSwitches("/nd /nm /ie /or /s");  // case matters
  EXPECT_FALSE(none.noProgress || none.noMessage || none.ignoreErrors || none.overwrite || none.recurse);
}

TEST(Switches, LogNameBetweenTheQuotes) {
  EXPECT_EQ(parseSwitches("/NM /LOG=\"C:\\log\\fw.log\" /OR").logPath, "C:\\log\\fw.log");
  // A missing closing quote or missing quotes must leave the optional unset, not holding part of
  // the text.
  EXPECT_FALSE(parseSwitches("/LOG=\"C:\\log").logPath.has_value());
  EXPECT_FALSE(parseSwitches("/LOG=C:\\log").logPath.has_value());
  // The 400 characters between the quotes must come back as kMaxLogPath of them: a long name is
  // shortened, not refused.
  EXPECT_EQ(parseSwitches("/LOG=\"" + std::string(400, 'x') + "\"").logPath->size(), kMaxLogPath);
}

TEST(ExclusionList, QuotedItemsUpToTheNextSlash) {
  struct Case {
    const char* options;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {"/IF=\"TMP\"", {"TMP"}},
      {"/IF=\"A\"\"B\",\"C\" /NM", {"A", "B", "C"}},
      {"/IF=\"A\" /NM \"B\"", {"A"}},       // the list ends at the next switch
      {"/IF=\"A/B\"", {}},                  // an item cannot hold a slash
      {"/IF=\"A\" \"B", {"A"}},             // unclosed item dropped
      {"/IF=\"\"", {""}},
      {"/IX=\"BA\"", {}},
  };
  // Only the list after the key asked for counts, so the /IX= row gives nothing for /IF=.
  for (const Case& c : cases) EXPECT_EQ(parseExclusionList(c.options, "/IF="), c.items) << c.options;
  const auto longItem = parseExclusionList("/IF=\"" + std::string(1000, 'q') + "\"", "/IF=");
  ASSERT_EQ(longItem.size(), 1u);
  EXPECT_EQ(longItem[0].size(), kMaxExclusionItem);
}

TEST(ExclusionList, PrefixesOfNamesAndExtensions) {
  const Switches s = parseSwitches("/IF=\"TMP\" /IX=\"BA\"");
  for (const char* name : {"tmp001.dat", "Tmp.txt", "x.bak", "y.bas", "TMP"}) EXPECT_TRUE(isExcluded(s, name)) << name;
  // TMP stands inside atmp.dat but not at its start, x.b has less than the whole item BA, bak has
  // no dot and so no extension, and a.xba has BA at the end of its extension.
  for (const char* name : {"atmp.dat", "x.b", "bak", "a.xba"}) EXPECT_FALSE(isExcluded(s, name)) << name;
  // An empty item excludes everything, extensions included.
  EXPECT_TRUE(isExcluded(parseSwitches("/IX=\"\""), "noext"));
  EXPECT_TRUE(isExcluded(parseSwitches("/IF=\"\""), "a.txt"));
}

}  // namespace
}  // namespace filwright
