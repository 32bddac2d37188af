// The template matcher: recognises an extension command line by one
// template of the extension table and delivers its arguments.
//
// A template is literal bytes and argument markers "%1" .. "%9". The byte
// after a marker is that argument's delimiter. In the line, "\," stands for
// a literal comma (unless the backslash is the second byte of a double-byte
// character), and delimiters are only recognised at character boundaries.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tabulon::document {

// Bytes an argument's text holds at most; longer text is cut at a
// character boundary.
inline constexpr size_t kArgumentTextLimit = 255;

struct TemplateArgument {
  std::string text;  // CP932, at most kArgumentTextLimit bytes
  size_t givenSize = 0;  // bytes the line gave for it; above the limit, text was cut
  int value = 0;     // leading, optionally signed decimal number; 0 if none
  char suffix = 0;   // last byte of the text; 0 when the text is empty

  bool hasSuffix() const { return !text.empty(); }
  // The record for a given text (cut to the limit first).
  static TemplateArgument fromText(std::string_view text);
  // The record for an argument's bytes as the line gives them ("\," not
  // yet undone; see ArgumentSpans).
  static TemplateArgument fromGiven(std::string_view given);
};

using TemplateArguments = std::array<TemplateArgument, 9>;  // [0] is argument 1

// Where each argument lies in the line: its bytes as the line gives them,
// before "\," is undone and the text is cut to the limit. The views point
// into the line; an argument the line does not give is empty.
using ArgumentSpans = std::array<std::string_view, 9>;  // [0] is argument 1

struct TemplateMatch {
  bool matched = false;
  TemplateArguments args;
};

// `line` is the text after the extension byte.
TemplateMatch matchTemplate(std::string_view line, std::string_view tmpl);
// The same match without copying any argument: true when the line matches,
// with `spans` set. matchTemplate is this plus fromGiven for each span.
bool matchTemplateSpans(std::string_view line, std::string_view tmpl, ArgumentSpans& spans);

// Appends the text that an argument's given bytes stand for ("\," undone,
// cut to kArgumentTextLimit at a character) to `out`; returns how many
// bytes that text has before the cut (TemplateArgument::givenSize).
size_t appendArgumentText(std::string_view given, std::string& out);

// The leading, optionally signed decimal number of a text (white space
// before it is skipped), 0 if none; clamped to the int range.
int leadingNumber(std::string_view text);

// Cuts text to at most `limit` bytes without splitting a double-byte
// character.
std::string_view cutAtCharacter(std::string_view text, size_t limit);

}  // namespace tabulon::document
