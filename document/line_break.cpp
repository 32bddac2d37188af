#include "document/line_break.h"

#include "document/cp932.h"

namespace tabulon::document {

std::optional<size_t> findBreakPosition(std::string_view line, const BreakRule& rule) {
  const size_t n = line.size();
  const int width = rule.width;
  long columns = 0;
  size_t i = 0;
  // Start of the last two elements (character or control sequence).
  size_t lastStart = 0;
  size_t previousStart = 0;
  while (i < n) {
    if (columns >= width) {
      size_t position = i;
      if (columns > width && i >= 2) {
        // Two bytes earlier, moved back to the start of the character or
        // sequence that holds that byte.
        position = lastStart <= i - 2 ? i - 2 : previousStart;
      }
      if (position == 0) position = i;  // keep at least the first character
      if (position == 0) return std::nullopt;
      return position;
    }
    const auto b = static_cast<unsigned char>(line[i]);
    previousStart = lastStart;
    lastStart = i;
    if (b == rule.escByte || b == 0x1B) {
      ControlMatch m;
      if (rule.control && rule.control->firstMatch(line.substr(i + 1), &m) >= 0) {
        i += 1 + m.used;
      } else {
        i += 1;
      }
      continue;
    }
    if (cp932IsLeadByte(b) && i + 1 < n) {
      const unsigned code = b * 256u + static_cast<unsigned char>(line[i + 1]);
      columns += (code >= 0x8540 && code <= 0x869E) ? 1 : 2;
      i += 2;
      continue;
    }
    if (cp932IsLeadByte(b)) {  // a lead byte cut off by the end of the line
      columns += 2;
      i += 1;
      continue;
    }
    if (b == '\t') {
      columns += rule.tabs > 0 ? rule.tabs - columns % rule.tabs : 1;
    } else {
      columns += 1;
    }
    i += 1;
  }
  return std::nullopt;
}

}  // namespace tabulon::document
