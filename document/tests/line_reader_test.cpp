// Looking at the first byte of the next line without taking it, from
// memory and from a file read in more than one piece; line breaks and NUL
// bytes wherever the pieces of the read fall.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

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

// The lines by the rule of line_reader.h, byte by byte, each followed by
// LF (which no line holds) so that they can be compared as one string.
std::string linesByTheRule(std::string_view bytes) {
  std::string lines;
  std::string line;
  bool open = false;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' || bytes[i] == '\r') {
      if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      lines += line.substr(0, line.find('\0')) + '\n';
      line.clear();
      open = false;
    } else {
      line.push_back(bytes[i]);
      open = true;
    }
  }
  if (open) lines += line.substr(0, line.find('\0')) + '\n';
  return lines;
}

std::string linesRead(LineReader& reader) {
  std::string lines;
  std::string_view line;
  while (reader.next(line)) (lines += line) += '\n';
  return lines;
}

TEST(LineReader, BreaksAndNulsAcrossReads) {
  // Each pattern is repeated past the end of the reader's first read
  // (256 KiB), behind 0 to 3 bytes that move its breaks against that end;
  // a line longer than a read is there too.
  using namespace std::string_literals;
  const std::string patterns[] = {
      "ab\n"s, "ab\r"s, "ab\r\n"s, "a\0b\r\n"s, "\r\n\r"s, "a\r\r\nb\0\n\n"s,
      std::string(300 * 1024, 'L') + "\0\r"s,
  };
  testing::TempDir dir;
  const std::string path = dir.file("BREAKS.TXT");
  for (const std::string& pattern : patterns) {
    for (size_t shift = 0; shift < 4; ++shift) {
      std::string bytes(shift, 's');
      while (bytes.size() < 256 * 1024 + 4096 || bytes.size() < 2 * pattern.size()) bytes += pattern;
      std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
      const std::string expected = linesByTheRule(bytes);
      auto file = LineReader::openFile(path);
      ASSERT_TRUE(file);
      EXPECT_TRUE(linesRead(*file) == expected) << "pattern of " << pattern.size() << " bytes, shift " << shift;
      auto memory = LineReader::fromMemory(bytes);
      EXPECT_TRUE(linesRead(*memory) == expected) << "in memory, pattern of " << pattern.size() << " bytes, shift " << shift;
    }
  }
}

}  // namespace
}  // namespace tabulon::document
