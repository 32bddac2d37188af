#include "document/line_break.h"

#include <algorithm>
#include <cstring>

#include "text/cp932.h"

namespace tabulon::document {

LineBreaker::LineBreaker(const BreakRule& rule) : rule_(rule) {
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    uint8_t c = kPlain;
    if (byte == rule.escByte || byte == 0x1B) {
      c = kEscape;
    } else if (byte == 0x85 || byte == 0x86) {
      c = kLead;  // 0x8540 to 0x869E take 1 column
    } else if (text::cp932IsLeadByte(byte)) {
      c = kWide;
    } else if (byte == '\t') {
      c = kTab;
    }
    classes_[static_cast<size_t>(b)] = c;
  }
}

size_t LineBreaker::find(std::string_view line) const {
  const size_t n = line.size();
  const long width = rule_.width;
  // Every byte takes at most one column (a double-byte character two for
  // its two bytes, a control sequence none) except a tab, which takes up
  // to `tabs`. A line that cannot reach the width before its last byte
  // has no break, and most lines are found so without walking them.
  if (width > 0 && n <= static_cast<size_t>(width)) {
    size_t bound = n;
    if (rule_.tabs > 1) {
      const size_t extra = static_cast<size_t>(rule_.tabs - 1);
      const char* p = line.data();
      const char* const last = p + n;
      while (bound <= static_cast<size_t>(width)) {
        const void* tab = std::memchr(p, '\t', static_cast<size_t>(last - p));
        if (!tab) break;
        bound += extra;
        p = static_cast<const char*>(tab) + 1;
      }
    }
    if (bound <= static_cast<size_t>(width)) return kFits;
  }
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
      return position;  // kFits when even that is 0
    }
    const auto b = static_cast<unsigned char>(line[i]);
    previousStart = lastStart;
    lastStart = i;
    switch (classes_[b]) {
      case kPlain: {
        // A run of plain bytes, as far as the columns left allow.
        const size_t limit = std::min<size_t>(n, i + static_cast<size_t>(width - columns));
        size_t j = i + 1;
        while (j < limit && classes_[static_cast<unsigned char>(line[j])] == kPlain) ++j;
        columns += static_cast<long>(j - i);
        if (j - i >= 2) {
          previousStart = j - 2;
          lastStart = j - 1;
        }
        i = j;
        break;
      }
      case kEscape: {
        const long used = rule_.control ? rule_.control->firstMatchLength(line.substr(i + 1)) : -1;
        i += used >= 0 ? 1 + static_cast<size_t>(used) : 1;
        break;
      }
      case kWide: {
        if (i + 1 >= n) {  // a lead byte cut off by the end of the line
          columns += 2;
          i += 1;
          break;
        }
        // A run of two-column characters, two bytes per step, as far as
        // the columns allow (the last one may cross the width).
        size_t j = i;
        while (j + 1 < n && columns < width && classes_[static_cast<unsigned char>(line[j])] == kWide) {
          columns += 2;
          j += 2;
        }
        if (j - i >= 4) {
          previousStart = j - 4;
          lastStart = j - 2;
        }
        i = j;
        break;
      }
      case kLead: {
        // A run of double-byte characters that may take 1 column each.
        size_t j = i;
        for (;;) {
          if (j + 1 >= n) {  // a lead byte cut off by the end of the line
            columns += 2;
            j += 1;
            break;
          }
          const unsigned code = static_cast<unsigned char>(line[j]) * 256u + static_cast<unsigned char>(line[j + 1]);
          columns += (code >= 0x8540 && code <= 0x869E) ? 1 : 2;
          j += 2;
          if (columns >= width || j >= n || classes_[static_cast<unsigned char>(line[j])] != kLead) break;
          previousStart = lastStart;
          lastStart = j;
        }
        i = j;
        break;
      }
      case kTab:
        columns += rule_.tabs > 0 ? rule_.tabs - columns % rule_.tabs : 1;
        i += 1;
        break;
    }
  }
  return kFits;
}

std::optional<size_t> findBreakPosition(std::string_view line, const BreakRule& rule) {
  const size_t position = LineBreaker(rule).find(line);
  if (position == LineBreaker::kFits) return std::nullopt;
  return position;
}

}  // namespace tabulon::document
