/*
 * Checks how control code patterns match the start of some data, singly and through a table
 * searched in order. Whole-table cases pin the entry indexes of the built-in table, so inserting
 * or reordering entries there changes the expected numbers. Pattern cases pin the bytes used and
 * the argument values, and the last tests cover search order and a replaced entry.
 */
#include "document/control_matcher.h"

#include <gtest/gtest.h>

#include "document/code_table.h"

namespace tabulon::document {
namespace {

// Built once on first use and shared by the tests; being const, it carries no changes from one to
// another.
const ControlTable& defaultTable() {
  static const ControlTable table(builtinControlTable());
  return table;
}

// Indexes (0-based) of every default entry that matches the data.
std::vector<int> matchingEntries(std::string_view data) {
  std::vector<int> hits;
  for (size_t i = 0; i < defaultTable().size(); ++i) {
    if (defaultTable().match(i, data).matched) hits.push_back(static_cast<int>(i));
  }
  return hits;
}

// Several entries may match the same data, so each case lists all of them in ascending order. An
// empty list means that no entry matches.
TEST(ControlMatcher, DefaultTableCases) {
  struct Case {
    const char* data;
    std::vector<int> entries;  // indexes that match
  };
  const Case cases[] = {
      {"M3", {6, 10}},
      {"M9", {6}},
      {"Mx", {}},
      {"T08", {31}},
      {"T8x", {}},
      {"C0aFF10", {37}},
      {"e21", {26, 27}},
      {"\xB6" "DH3 ", {14, 19}},
      {"\xB6" "DH3", {}},  // the blank belongs to the entry
      {"!abc", {0}},
      {"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(matchingEntries(c.data), c.entries) << c.data;
  }
}

TEST(ControlMatcher, ArgumentsAndLength) {
  struct Case {
    const char* data;
    const char* entry;
    bool matched;
    size_t used;
    std::vector<int> args;  // arguments 1..n
  };
  // The letter after the argument number sets how many digits are read. "C%1X%2X%3X" takes two hex
  // digits each time, so "C0aFF10" uses 1 + 3 * 2 = 7 bytes and gives 10, 255 and 16.
  const Case cases[] = {
      {"M3", "M%1d", true, 2, {3}},
      {"T08", "T%1D", true, 3, {8}},
      {"C0aFF10", "C%1X%2X%3X", true, 7, {10, 255, 16}},
      {"e21", "e%1d%2d", true, 3, {2, 1}},
      {"\xB6" "DH3 ", "\xB6" "DH%1d ", true, 5, {3}},
      {"B000120", "B%1W", true, 7, {120}},
      {"B00012", "B%1W", false, 0, {}},        // data shorter than the pattern
      {"P1234rest", "P%2L", true, 5, {0, 1234}},
      {"xFz", "x%1x", true, 2, {15}},
      {"xGz", "x%1x", false, 0, {}},
      {"Q12", "Q%1q12", true, 3, {0}},         // unknown letter: dropped, no data
      {"Z5", "Z%0d", true, 2, {0}},            // argument 0: matched, value dropped
      {"A1", "A%1", true, 1, {0}},             // marker cut short: dropped
      {"X", "", false, 0, {}},                 // empty entry never matches
      {"abc", "ab", true, 2, {}},
      {"a", "ab", false, 0, {}},
  };
  for (const Case& c : cases) {
    const ControlMatch m = matchControlCode(c.data, c.entry);
    EXPECT_EQ(m.matched, c.matched) << c.entry << " / " << c.data;
    // Length and arguments are compared for matches only.
    if (!c.matched) continue;
    EXPECT_EQ(m.used, c.used) << c.entry;
    for (size_t i = 0; i < c.args.size(); ++i) EXPECT_EQ(m.args[i], c.args[i]) << c.entry << " arg " << i + 1;
    // The single-argument form paging uses agrees.
    int value = -1;
    // value starts at -1 so that a call which leaves it untouched is noticed. A pattern without
    // argument 1, such as "P%2L", must still return true and set 0.
    EXPECT_TRUE(ControlPattern(c.entry).matchArgument(c.data, 1, value)) << c.entry;
    EXPECT_EQ(value, c.args.empty() ? 0 : c.args[0]) << c.entry;
  }
}

TEST(ControlMatcher, FirstMatchFollowsTableOrder) {
  ControlMatch m;
  EXPECT_EQ(defaultTable().firstMatch("M3", &m), 6);
  EXPECT_EQ(m.args[0], 3);
  EXPECT_EQ(defaultTable().firstMatch("e22", &m), 26);
  EXPECT_EQ(defaultTable().firstMatch("R0", &m), 32);
  EXPECT_EQ(defaultTable().firstMatch("zz", &m), -1);
  // m is reused after earlier hits, so this also shows that a miss does not leave matched set.
  EXPECT_FALSE(m.matched);
  EXPECT_EQ(defaultTable().firstMatch("", &m), -1);

  // An entry that covers no data matches anywhere, even after the data.
  ControlTable odd({"A", "%1z", "B"});
  // "A" fails, then "%1z" matches without needing any data, so the search stops at 1 and never
  // reaches the "B" entry.
  EXPECT_EQ(odd.firstMatch("B"), 1);
  EXPECT_EQ(odd.firstMatch(""), 1);
  EXPECT_EQ(odd.firstMatch("A"), 0);
}

TEST(ControlMatcher, ChangedEntryMatchesSixDigits) {
  std::vector<std::string> entries = builtinControlTable();
  // Changes a local copy; the shared default table is unaffected.
  entries[1] = "B%1W";
  ControlTable table(entries);
  ControlMatch m;
  EXPECT_EQ(table.firstMatch("B000120xyz", &m), 1);
  // The B and six digits make 7 bytes; "xyz" is left over.
  EXPECT_EQ(m.used, 7u);
  EXPECT_EQ(m.args[0], 120);
}

}  // namespace
}  // namespace tabulon::document
