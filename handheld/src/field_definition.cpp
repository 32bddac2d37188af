/*
 * Finds the layout for one data file in a field-definition text, and formats such a text. The
 * reader walks the lines once and keeps a state that tells whether a layout line applies. Lines
 * are string views shortened from the front, so the text must outlive the parsing. Unknown
 * keywords are skipped, which lets the reader pass over the date, size and record lines that the
 * formatter writes.
 */
#include "field_definition.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "file_name.h"

namespace revadedi {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

void skipBlanks(std::string_view& s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
}

// Takes a keyword from the start of the line when it stands alone
// (followed by a blank or the end of the line).
bool takeKeyword(std::string_view& line, std::string_view keyword) {
  if (line.size() < keyword.size() || !equalsIgnoringCase(line.substr(0, keyword.size()), keyword))
    return false;
  // Without this test "FIELDS" would be taken as "FIELD" with an "S" left over. The view is
  // changed only on success, so another keyword can be tried on the same line.
  if (line.size() > keyword.size() && !isBlank(line[keyword.size()])) return false;
  line.remove_prefix(keyword.size());
  return true;
}

// "FILE name": true when the name is the data file's and only blanks or a
// comment follow.
bool namesDataFile(std::string_view rest, std::string_view dataName) {
  skipBlanks(rest);
  size_t end = 0;
  while (end < rest.size() && !isBlank(rest[end]) && rest[end] != '*') ++end;
  // The name ends at a blank or '*', so "DATA.TXT*note" names DATA.TXT.
  std::string_view name = rest.substr(0, end);
  rest.remove_prefix(end);
  skipBlanks(rest);
  // A second word means that the line does not name our file, and its section is treated as
  // another file's.
  if (!rest.empty() && rest.front() != '*') return false;
  return !name.empty() && equalsIgnoringCase(name, dataName);
}

// The lengths of a "FIELDS" line, separated by blanks or one comma, ending
// at the end of the line or at '*'.
std::optional<FieldTable> parseLengths(std::string_view rest) {
  FieldTable table;
  bool needNumber = true;  // at the start and after a comma
  bool sawComma = false;
  while (true) {
    skipBlanks(rest);
    if (rest.empty() || rest.front() == '*') break;
    char c = rest.front();
    if (c == ',') {
      if (needNumber) return std::nullopt;  // a comma without a length before it
      needNumber = true;
      sawComma = true;
      rest.remove_prefix(1);
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    if (!needNumber && sawComma) return std::nullopt;
    unsigned value = 0;
    while (!rest.empty() && rest.front() >= '0' && rest.front() <= '9') {
      value = value * 10 + static_cast<unsigned>(rest.front() - '0');
      // Tested after every digit, so a long run of digits is refused early instead of growing
      // until it wraps.
      if (value > kMaxFieldLength) return std::nullopt;
      rest.remove_prefix(1);
    }
    // A length must end at a separator, a comment or the end of the line: "12*note" gives 12,
    // while "12A" makes the whole line bad.
    if (!rest.empty() && !isBlank(rest.front()) && rest.front() != ',' && rest.front() != '*')
      return std::nullopt;
    // Tested before the push, so a list of exactly kMaxFields lengths passes and one more is
    // refused.
    if (table.count == kMaxFields) return std::nullopt;
    table.push(value);
    needNumber = false;
    sawComma = false;
  }
  if (needNumber) return std::nullopt;  // empty list or a trailing comma
  return table;
}

}  // namespace

std::optional<FieldTable> readFieldDefinition(std::string_view text, std::string_view dataName) {
  enum class State { Start, OtherSection, InSection };
  // Start accepts a layout line too: a text without a FILE line before its layout serves whatever
  // data file is asked for.
  State state = State::Start;
  while (!text.empty()) {
    size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    // The last line may lack its newline; the text is then emptied, which ends the loop.
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    skipBlanks(line);
    if (line.empty() || line.front() == '*') continue;

    std::string_view rest = line;
    if (takeKeyword(rest, "FILE")) {
      bool ours = namesDataFile(rest, dataName);
      if (state == State::InSection) return std::nullopt;  // our section had no layout
      state = ours ? State::InSection : State::OtherSection;
      continue;
    }
    if (takeKeyword(rest, "FIELDS") || takeKeyword(rest, "FIELD")) {
      // Another file's layout is skipped unparsed, so an error in it does not matter here.
      if (state == State::OtherSection) continue;
      // The first layout line that applies decides. If it is bad, later lines are not tried.
      return parseLengths(rest);
    }
  }
  return std::nullopt;
}

std::optional<FieldTable> readFieldDefinitionFile(const std::string& path, std::string_view dataName) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return readFieldDefinition(text, dataName);
}

std::string formatFieldDefinition(const FieldDefinitionFacts& facts) {
  std::string out;
  char line[128];
  out += "* created by Carrack Utility for Windows95/NT DLL Version 1.13\n";
  out += "* field layout of the file received from the KPX terminal\n";
  // Appended directly, so the name is not limited by the size of the line buffer.
  out += "file\t" + facts.dataName + "\n";
  if (facts.writeTime) {
    // The year counts from 1900 and the month from 0. Seconds are rounded down to an even number,
    // so 37 is written as 36.
    const std::tm& t = *facts.writeTime;
    std::snprintf(line, sizeof line, "date\t%4u-%02u-%02u %2u:%02u:%02u\n",
                  static_cast<unsigned>(t.tm_year + 1900), static_cast<unsigned>(t.tm_mon + 1),
                  static_cast<unsigned>(t.tm_mday), static_cast<unsigned>(t.tm_hour),
                  static_cast<unsigned>(t.tm_min), static_cast<unsigned>(t.tm_sec / 2 * 2));
    out += line;
  }
  std::snprintf(line, sizeof line, "size\t%lu\n", facts.size);
  out += line;
  std::snprintf(line, sizeof line, facts.records <= 1 ? "record\t%lu\n" : "records\t%lu\n",
                facts.records);
  out += line;
  if (facts.fields.count == 1) {
    std::snprintf(line, sizeof line, "field\t%u\n", static_cast<unsigned>(facts.fields.lengths[0]));
    out += line;
  } else {
    out += "fields\t";
    for (unsigned i = 0; i < facts.fields.count; ++i) {
      // A blank goes before every length but the first, so lengths 10 and 20 give "10 20".
      std::snprintf(line, sizeof line, i == 0 ? "%u" : " %u",
                    static_cast<unsigned>(facts.fields.lengths[i]));
      out += line;
    }
    out += "\n";
  }
  return out;
}

}  // namespace revadedi
