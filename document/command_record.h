// Internal command records: the stored form of a recognised extension
// command line. Byte 0x05, the command number + 10, then for each argument
// 1 to 9 byte 0x05 followed by the argument's text. This header is the one
// definition of the format and of the command numbers; the document writes
// records, the dump and the renderer read them through parseCommandRecord.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "document/template_matcher.h"

namespace tabulon::document {

inline constexpr char kRecordMark = 0x05;
inline constexpr int kRecordCommandOffset = 10;
// Command numbers: 0-based positions in the built-in extension table.
// A record stores command number + 10. CSV alias records always use
// kCommandAlias, whatever the loaded table holds at that position.
enum ExtensionCommand : int {
  kCommandText = 0,
  kCommandSText = 1,
  kCommandCText = 2,
  kCommandLine = 3,
  kCommandBox = 4,
  kCommandEllipse = 5,
  kCommandRoundBox = 6,
  kCommandArc = 7,
  kCommandPie = 8,
  kCommandBarcode = 9,
  kCommandBarcodeJan = 10,
  kCommandBarcodeNw7 = 11,
  kCommandBarcodeItf = 12,
  kCommandBarcodeCode39 = 13,
  kCommandBarcodeJan8 = 14,
  kCommandBarcodeUpce = 15,
  kCommandBarcodePost = 16,
  kCommandBmpFile = 17,
  kCommandInclude = 18,
  kCommandMove = 19,
  kCommandWallpaper = 20,
  kCommandAlias = 21,
  kCommandBText = 22,
  kCommandDText = 23,
  kCommandPColor = 24,
  kCommandBColor = 25,
  kCommandBarcodeCode128 = 26,
  kCommandBarcodeEan128 = 27,
  kCommandBarcodeQr = 28,
};

inline bool isCommandRecord(std::string_view line) { return !line.empty() && line.front() == kRecordMark; }

std::string makeCommandRecord(int command, const TemplateArguments& args);
// The same record written into `record`, whose buffer is reused.
void makeCommandRecord(int command, const TemplateArguments& args, std::string& record);
// The same from the arguments as the line gives them (matchTemplateSpans),
// each written as appendArgumentText makes it, without copying them first.
void makeCommandRecord(int command, const ArgumentSpans& given, std::string& record);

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
