#include "document/template_matcher.h"

#include <climits>

#include "text/cp932.h"

namespace tabulon::document {

namespace {

using text::cp932IsLeadByte;

// Collects argument text up to the limit, never splitting a character.
class ArgumentText {
 public:
  void add(std::string_view character) {
    given_ += character.size();
    if (full_ || text_.size() + character.size() > kArgumentTextLimit) {
      full_ = true;  // once cut, nothing later is appended
      return;
    }
    text_.append(character);
  }
  void add(char byte) {
    ++given_;
    if (full_ || text_.size() + 1 > kArgumentTextLimit) {
      full_ = true;
      return;
    }
    text_.push_back(byte);
  }
  // Single-byte characters, as many as add(char) one by one would take.
  void addBytes(std::string_view bytes) {
    given_ += bytes.size();
    if (full_) return;
    const size_t room = kArgumentTextLimit - text_.size();
    if (bytes.size() > room) {
      text_.append(bytes.substr(0, room));
      full_ = true;
      return;
    }
    text_.append(bytes);
  }
  std::string take() { return std::move(text_); }
  size_t given() const { return given_; }

 private:
  std::string text_;
  size_t given_ = 0;
  bool full_ = false;
};

constexpr int kNoDelimiter = -1;  // the marker ends the template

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

TemplateMatch matchTemplate(std::string_view line, std::string_view tmpl) {
  TemplateMatch result;
  if (tmpl.empty()) return result;
  if (tmpl.find('%') == std::string_view::npos) {
    result.matched = line.substr(0, tmpl.size()) == tmpl;
    return result;
  }

  auto store = [&](int argument, ArgumentText& collected) {
    TemplateArgument& a = result.args[static_cast<size_t>(argument - 1)];
    a.givenSize = collected.given();
    a.text = collected.take();
    a.value = leadingNumber(a.text);
    a.suffix = a.text.empty() ? 0 : a.text.back();
  };

  size_t li = 0;  // line position
  size_t ti = 0;  // template position
  int open = 0;   // argument being collected, 0 outside
  int delimiter = kNoDelimiter;
  ArgumentText collected;

  while (li < line.size()) {
    const auto b = static_cast<unsigned char>(line[li]);
    if (open == 0) {
      if (ti >= tmpl.size()) break;  // template done: the rest of the line is ignored
      const auto t = static_cast<unsigned char>(tmpl[ti]);
      if (t == '%' && ti + 1 < tmpl.size() && tmpl[ti + 1] >= '1' && tmpl[ti + 1] <= '9') {
        const int argument = tmpl[ti + 1] - '0';
        ti += 2;
        delimiter = ti < tmpl.size() ? static_cast<unsigned char>(tmpl[ti]) : kNoDelimiter;
        if (delimiter != kNoDelimiter && b == delimiter) {
          ++li;  // empty argument: not stored, delimiter consumed in both
          ++ti;
          continue;
        }
        open = argument;
        collected = ArgumentText{};
        continue;
      }
      if (t != b) return TemplateMatch{};
      ++li;
      ++ti;
      continue;
    }
    // Inside argument `open`.
    if (delimiter != kNoDelimiter && b == delimiter) {
      store(open, collected);
      open = 0;
      ++li;
      ++ti;
      continue;
    }
    if (b == '\\' && li + 1 < line.size() && line[li + 1] == ',') {
      collected.add(',');
      li += 2;
      continue;
    }
    if (cp932IsLeadByte(b) && li + 1 < line.size()) {
      collected.add(line.substr(li, 2));
      li += 2;
      continue;
    }
    // A run of single-byte characters up to the next byte that needs a
    // look of its own (delimiter, backslash, lead byte).
    size_t runEnd = li + 1;
    while (runEnd < line.size()) {
      const auto c = static_cast<unsigned char>(line[runEnd]);
      if ((delimiter != kNoDelimiter && c == delimiter) || c == '\\' || cp932IsLeadByte(c)) break;
      ++runEnd;
    }
    collected.addBytes(line.substr(li, runEnd - li));
    li = runEnd;
  }
  if (open != 0) store(open, collected);
  result.matched = true;
  return result;
}

}  // namespace tabulon::document
