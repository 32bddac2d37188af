/*
 * Writes command records and splits them again. The writers put out two header bytes and then a
 * mark before each argument; parseCommandRecord follows those marks and returns views into the
 * line it was given. The variants that fill a caller's string clear it first, so the argument
 * texts must not point into that string.
 */
#include "document/command_record.h"

namespace tabulon::document {

std::string makeCommandRecord(int command, const TemplateArguments& args) {
  std::string record;
  makeCommandRecord(command, args, record);
  return record;
}

void makeCommandRecord(int command, const TemplateArguments& args, std::string& record) {
  // Two header bytes, one mark per argument, and the texts: "10", "20" and "5" need 2 + 3 + 5 = 10
  // bytes.
  size_t size = 2 + args.size();
  for (const TemplateArgument& a : args) size += a.text.size();
  record.clear();
  record.reserve(size);
  record.push_back(kRecordMark);
  record.push_back(static_cast<char>(command + kRecordCommandOffset));
  for (const TemplateArgument& a : args) {
    record.push_back(kRecordMark);
    record.append(a.text);
  }
}

void makeCommandRecord(int command, const ArgumentSpans& given, std::string& record) {
  size_t size = 2 + given.size();
  for (const std::string_view g : given) size += g.size();  // the texts are no longer
  record.clear();
  record.reserve(size);
  record.push_back(kRecordMark);
  record.push_back(static_cast<char>(command + kRecordCommandOffset));
  for (const std::string_view g : given) {
    record.push_back(kRecordMark);
    appendArgumentText(g, record);
  }
}

void makeCsvAliasRecord(int64_t field, std::string_view text, std::string& record) {
  // "CSV" and the field number in at least three digits ("CSV%03d").
  char digits[24];
  int count = 0;
  uint64_t value = field < 0 ? 0u : static_cast<uint64_t>(field);
  // Digits come out lowest first and are appended backwards below: 12 is held as '2', '1', '0' and
  // written as "012". A negative field has become 0 and gives "000".
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count < 3) digits[count++] = '0';
  record.clear();
  record.push_back(kRecordMark);
  record.push_back(static_cast<char>(kCommandAlias + kRecordCommandOffset));
  record.push_back(kRecordMark);
  record.append("CSV");
  while (count > 0) record.push_back(digits[--count]);
  record.push_back(kRecordMark);
  record.append(text);
  // Seven empty arguments after the two given bring the record to the full nine.
  record.append(7, kRecordMark);
}

std::string makeCsvAliasRecord(int64_t field, std::string_view text) {
  std::string record;
  makeCsvAliasRecord(field, text, record);
  return record;
}

CommandRecordView parseCommandRecord(std::string_view line) {
  CommandRecordView view;
  if (line.size() < 2) return view;
  view.command = static_cast<unsigned char>(line[1]) - kRecordCommandOffset;
  // Arguments follow the command byte, each behind its own 0x05.
  size_t pos = 2;
  for (size_t n = 0; n < view.args.size() && pos < line.size(); ++n) {
    // From the second argument on, pos is at a mark or at the end, so only a different byte right
    // behind the command byte stops here.
    if (line[pos] != kRecordMark) break;
    const size_t start = pos + 1;
    size_t end = line.find(kRecordMark, start);
    if (end == std::string_view::npos) end = line.size();
    view.args[n] = line.substr(start, end - start);
    pos = end;
  }
  return view;
}

}  // namespace tabulon::document
