// CP932 text for the host.
#include <gtest/gtest.h>

#include <string>

#include "plugins/bind/text_cp932.h"

namespace {

using brimble::utf8ToCp932OrUnchanged;

TEST(TextCp932, TextsForTheHostAreCp932WhereTheyCanBe) {
  EXPECT_EQ(utf8ToCp932OrUnchanged("\xE6\x97\xA5\xE6\x9C\xAC.txt"), "\x93\xfa\x96\x7b.txt");
  EXPECT_EQ(utf8ToCp932OrUnchanged("plain"), "plain");
  EXPECT_EQ(utf8ToCp932OrUnchanged(""), "");
  // A character CP932 cannot hold, and bytes that are not UTF-8, stay as they were.
  EXPECT_EQ(utf8ToCp932OrUnchanged("a\xF0\x9F\x98\x80" "b"), "a\xF0\x9F\x98\x80" "b");
  EXPECT_EQ(utf8ToCp932OrUnchanged("\x93\xfa"), "\x93\xfa");
  EXPECT_EQ(utf8ToCp932OrUnchanged(std::string("a\0b", 3)), std::string("a\0b", 3));
}

}  // namespace
