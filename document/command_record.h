// Internal command records: the stored form of a recognised extension
// command line. Byte 0x05, the command number + 10, then for each argument
// 1 to 9 byte 0x05 followed by the argument's text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "document/template_matcher.h"

namespace tabulon::document {

inline constexpr char kRecordMark = 0x05;
inline constexpr int kRecordCommandOffset = 10;
// CSV alias records always use the command byte of ALIAS in the built-in
// table, whatever the loaded table holds.
inline constexpr int kCsvAliasCommand = 21;

inline bool isCommandRecord(std::string_view line) { return !line.empty() && line.front() == kRecordMark; }

std::string makeCommandRecord(int command, const TemplateArguments& args);

// A record defining CSV field `field` (counting from 0) as `text`:
// argument 1 "CSV%03d", argument 2 the field text.
std::string makeCsvAliasRecord(int64_t field, std::string_view text);
// The same into `record` (its old contents replaced), to reuse its memory.
void makeCsvAliasRecord(int64_t field, std::string_view text, std::string& record);

struct CommandRecordView {
  int command = -1;  // command number (byte - 10); -1 when the line is too short
  std::array<std::string_view, 9> args;  // texts as stored; missing ones empty
};

// Splits a record (a line beginning with 0x05). The views point into `line`.
CommandRecordView parseCommandRecord(std::string_view line);

}  // namespace tabulon::document
