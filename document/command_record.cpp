#include "document/command_record.h"

#include <cstdio>

namespace tabulon::document {

std::string makeCommandRecord(int command, const TemplateArguments& args) {
  size_t size = 2 + args.size();
  for (const TemplateArgument& a : args) size += a.text.size();
  std::string record;
  record.reserve(size);
  record.push_back(kRecordMark);
  record.push_back(static_cast<char>(command + kRecordCommandOffset));
  for (const TemplateArgument& a : args) {
    record.push_back(kRecordMark);
    record.append(a.text);
  }
  return record;
}

std::string makeCsvAliasRecord(int field, std::string_view text) {
  char name[32];
  std::snprintf(name, sizeof name, "CSV%03d", field);
  std::string record;
  record.reserve(13 + std::string_view(name).size() + text.size());
  record.push_back(kRecordMark);
  record.push_back(static_cast<char>(kCsvAliasCommand + kRecordCommandOffset));
  record.push_back(kRecordMark);
  record.append(name);
  record.push_back(kRecordMark);
  record.append(text);
  for (int i = 0; i < 7; ++i) record.push_back(kRecordMark);
  return record;
}

CommandRecordView parseCommandRecord(std::string_view line) {
  CommandRecordView view;
  if (line.size() < 2) return view;
  view.command = static_cast<unsigned char>(line[1]) - kRecordCommandOffset;
  // Arguments follow the command byte, each behind its own 0x05.
  size_t pos = 2;
  for (size_t n = 0; n < view.args.size() && pos < line.size(); ++n) {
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
