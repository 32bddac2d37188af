// Where a text line breaks when it is wider than the form's columns.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "document/control_matcher.h"

namespace tabulon::document {

struct BreakRule {
  int width = 80;                     // FormWords
  int tabs = 8;                       // Tabs; 0 counts a tab as one column
  unsigned char escByte = 0x1B;       // the form's ESC byte (0x1B always counts too)
  const ControlTable* control = nullptr;  // sequences that take no columns
};

// The byte position at which the line breaks for `rule.width` columns, or
// nullopt when it fits. Counting columns from the first byte:
// - before each byte, once the count has reached the width the line breaks
//   there, or two bytes earlier when a double-width character or a tab
//   crossed the last column;
// - an ESC byte (or 0x1B) and the control sequence that the first matching
//   table entry recognises after it take no columns;
// - a double-byte code 0x8540 to 0x869E takes 1 column, any other
//   double-byte character 2;
// - a tab takes the columns up to the next multiple of `tabs`;
// - any other byte 1.
// The break never falls inside a character or a control sequence, and a
// line always keeps at least one character, so paging always moves on.
std::optional<size_t> findBreakPosition(std::string_view line, const BreakRule& rule);

// The same rule, prepared once for many lines.
class LineBreaker {
 public:
  explicit LineBreaker(const BreakRule& rule);
  // What find() gives for a line that fits: no break falls at 0, since a
  // line always keeps its first character.
  static constexpr size_t kFits = 0;
  // The break position of findBreakPosition, else kFits. A plain number,
  // not an optional, as it is asked for every line.
  size_t find(std::string_view line) const;

 private:
  // kWide: a lead byte whose character always takes 2 columns; kLead: one
  // (0x85, 0x86) whose character may take 1.
  enum : uint8_t { kPlain, kEscape, kWide, kLead, kTab };
  BreakRule rule_;
  std::array<uint8_t, 256> classes_{};
};

}  // namespace tabulon::document
