#include "document/template_matcher.h"

#include <array>
#include <climits>

#include "text/cp932.h"

namespace tabulon::document {

namespace {

using text::cp932IsLeadByte;

// Lies outside 0..255, so it cannot equal a byte of the template.
constexpr int kNoDelimiter = -1;  // the marker ends the template

// A marker "%1" .. "%9" at template position ti.
bool isMarker(std::string_view tmpl, size_t ti) {
  return tmpl[ti] == '%' && ti + 1 < tmpl.size() && tmpl[ti + 1] >= '1' && tmpl[ti + 1] <= '9';
}

// Bytes that may begin a character of two bytes: a backslash (before a
// comma) and the lead bytes. Any other byte is a character by itself.
constexpr std::array<bool, 256> kMayTakeTwo = [] {
  std::array<bool, 256> table{};
  for (int b = 0; b < 256; ++b) table[static_cast<size_t>(b)] = b == '\\' || cp932IsLeadByte(static_cast<unsigned char>(b));
  return table;
}();

// Bytes one character of an argument takes in the line at i: "\," (an
// escaped comma) and a double-byte character 2, anything else 1. A lead
// byte that the end of the line cuts off stands alone.
size_t characterLength(std::string_view line, size_t i) {
  const auto b = static_cast<unsigned char>(line[i]);
  if (!kMayTakeTwo[b] || i + 1 >= line.size()) return 1;
  return b == '\\' && line[i + 1] != ',' ? 1 : 2;
}

// Where an argument that begins at `from` ends: at its delimiter, found
// only at a character boundary, or at the end of the line.
size_t argumentEnd(std::string_view line, size_t from, int delimiter) {
  size_t i = from;
  while (i < line.size() && static_cast<unsigned char>(line[i]) != delimiter) i += characterLength(line, i);
  return i;
}

}  // namespace

int leadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Capping after each digit keeps the next multiplication far from overflow. The cap is one
    // above INT_MAX so that "-2147483648" still reaches INT_MIN.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  if (value < INT_MIN) value = INT_MIN;
  return static_cast<int>(value);
}

std::string_view cutAtCharacter(std::string_view text, size_t limit) {
  if (text.size() <= limit) return text;
  size_t end = 0;
  while (end < text.size()) {
    const size_t width = cp932IsLeadByte(static_cast<unsigned char>(text[end])) && end + 1 < text.size() ? 2 : 1;
    if (end + width > limit) break;
    end += width;
  }
  return text.substr(0, end);
}

TemplateArgument TemplateArgument::fromText(std::string_view text) {
  TemplateArgument a;
  a.text = std::string(cutAtCharacter(text, kArgumentTextLimit));
  a.givenSize = text.size();
  a.value = leadingNumber(a.text);
  a.suffix = a.text.empty() ? 0 : a.text.back();
  return a;
}

TemplateArgument TemplateArgument::fromGiven(std::string_view given) {
  TemplateArgument a;
  a.givenSize = appendArgumentText(given, a.text);
  a.value = leadingNumber(a.text);
  a.suffix = a.text.empty() ? 0 : a.text.back();
  return a;
}

size_t appendArgumentText(std::string_view given, std::string& out) {
  // Most arguments have no escaped comma and fit: their bytes are the text.
  if (given.size() <= kArgumentTextLimit && given.find('\\') == std::string_view::npos) {
    out.append(given);
    return given.size();
  }
  // Character by character: the first one that does not fit ends the text.
  size_t textSize = 0;
  size_t taken = 0;
  bool full = false;
  for (size_t i = 0; i < given.size();) {
    const size_t length = characterLength(given, i);
    const std::string_view character = given[i] == '\\' && length == 2 ? std::string_view(",") : given.substr(i, length);
    i += length;
    textSize += character.size();
    full = full || taken + character.size() > kArgumentTextLimit;
    if (full) continue;
    out.append(character);
    taken += character.size();
  }
  return textSize;
}

bool matchTemplateSpans(std::string_view line, std::string_view tmpl, ArgumentSpans& spans) {
  spans = {};
  if (tmpl.empty()) return false;
  if (tmpl.find('%') == std::string_view::npos) return line.substr(0, tmpl.size()) == tmpl;
  // Literal bytes must be equal; a marker takes the bytes up to its
  // delimiter, which both then step over. The line may end before the
  // template does, and the rest of the line after the template is ignored.
  size_t li = 0;
  size_t ti = 0;
  while (li < line.size() && ti < tmpl.size()) {
    if (!isMarker(tmpl, ti)) {
      if (tmpl[ti] != line[li]) return false;
      ++li;
      ++ti;
      continue;
    }
    const size_t argument = static_cast<size_t>(tmpl[ti + 1] - '1');
    ti += 2;
    const int delimiter = ti < tmpl.size() ? static_cast<unsigned char>(tmpl[ti]) : kNoDelimiter;
    const size_t end = argumentEnd(line, li, delimiter);
    if (end > li) spans[argument] = line.substr(li, end - li);  // an empty argument is not stored
    li = end;
    if (li < line.size()) {  // at the delimiter
      ++li;
      ++ti;
    }
  }
  return true;
}

TemplateMatch matchTemplate(std::string_view line, std::string_view tmpl) {
  TemplateMatch result;
  ArgumentSpans spans;
  if (!matchTemplateSpans(line, tmpl, spans)) return result;
  result.matched = true;
  for (size_t i = 0; i < spans.size(); ++i) {
    if (!spans[i].empty()) result.args[i] = TemplateArgument::fromGiven(spans[i]);
  }
  return result;
}

}  // namespace tabulon::document
