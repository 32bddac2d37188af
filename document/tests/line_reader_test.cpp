// Looking at the first byte of the next line without taking it, from
// memory and from a file read in more than one piece.
#include <gtest/gtest.h>

#include <fstream>

#include "document/line_reader.h"
#include "document/tests/test_profile_dir.h"

namespace tabulon::document {
namespace {

TEST(LineReader, NextStartsWithLeavesTheLine) {
  auto reader = LineReader::fromMemory("a\r\n\fb\n\n");
  std::string_view line;
  EXPECT_FALSE(reader->nextStartsWith('\f'));
  ASSERT_TRUE(reader->next(line));
  EXPECT_EQ(line, "a");
  EXPECT_TRUE(reader->nextStartsWith('\f'));
  EXPECT_TRUE(reader->nextStartsWith('\f'));
  ASSERT_TRUE(reader->next(line));
  EXPECT_EQ(line, "\fb");
  EXPECT_FALSE(reader->nextStartsWith('\f'));  // an empty line
  ASSERT_TRUE(reader->next(line));
  EXPECT_EQ(line, "");
  EXPECT_FALSE(reader->nextStartsWith('\f'));
  EXPECT_FALSE(reader->next(line));
}

TEST(LineReader, NextStartsWithAfterACrAtTheEndOfARead) {
  // A file larger than the reader's buffer (256 KiB) whose first line
  // ends with a CR as the buffer's last byte; its LF comes with the next
  // read, and the form feed after it.
  testing::TempDir dir;
  const std::string path = dir.file("BIG.TXT");
  const std::string first(256 * 1024 - 1, 'x');
  {
    std::ofstream out(path, std::ios::binary);
    out << first << "\r\n\fnext\r\n";
  }
  auto reader = LineReader::openFile(path);
  ASSERT_TRUE(reader);
  std::string_view line;
  ASSERT_TRUE(reader->next(line));
  EXPECT_EQ(line.size(), first.size());
  EXPECT_TRUE(reader->nextStartsWith('\f'));
  ASSERT_TRUE(reader->next(line));
  EXPECT_EQ(line, "\fnext");
  EXPECT_FALSE(reader->next(line));
}

}  // namespace
}  // namespace tabulon::document
