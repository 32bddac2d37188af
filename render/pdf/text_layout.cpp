/*
 * Splits text into lines by index, leaving the characters themselves in place, and strips mnemonic
 * marks. layoutLines cuts paragraphs at line feeds and fills lines greedily, asking breakBefore
 * where a break is allowed and widthOf for the width to report.
 */
#include "render/pdf/text_layout.h"

#include <algorithm>

namespace tabulon::render::pdf {
namespace {

bool isBlank(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }
bool isWide(char32_t c) { return c >= 0x2E80; }

// Characters a line must not start with, and ones it must not end with.
bool closing(char32_t c) { return std::u32string_view(U"、。，．）」』】〕〉》！？ー…・：；,.)!?:;").find(c) != std::u32string_view::npos; }
bool opening(char32_t c) { return std::u32string_view(U"（「『【〔〈《(").find(c) != std::u32string_view::npos; }

// Whether a line may break before text[i].
bool breakBefore(const std::u32string& text, size_t i) {
  // Needs i > 0; layoutLines asks only past the start of a line.
  const char32_t prev = text[i - 1];
  const char32_t c = text[i];
  // Blanks stay at the end of the line they follow, so a break comes after the last of them.
  if (isBlank(c)) return false;
  if (isBlank(prev)) return true;
  if (!isWide(prev) && !isWide(c)) return false;
  return !closing(c) && !opening(prev);
}

double widthOf(const std::u32string& text, const std::vector<double>& advances, size_t begin, size_t end) {
  while (end > begin && isBlank(text[end - 1])) --end;
  double w = 0;
  for (size_t i = begin; i < end; ++i) w += advances[i];
  return w;
}

}  // namespace

std::vector<TextLine> layoutLines(const std::u32string& text, const std::vector<double>& advances, double width,
                                  bool wrap, bool singleLine) {
  std::vector<TextLine> lines;
  if (singleLine) {
    lines.push_back({0, text.size(), widthOf(text, advances, 0, text.size())});
    return lines;
  }
  size_t start = 0;
  // start may equal the size: empty text gives one empty line, and so does a line feed at the end.
  while (start <= text.size()) {
    size_t end = start;
    while (end < text.size() && text[end] != U'\n') ++end;
    // One paragraph [start, end), wrapped greedily.
    size_t lineStart = start;
    size_t lastBreak = start;
    double run = 0;
    for (size_t i = start; i < end; ++i) {
      if (i > lineStart && breakBefore(text, i)) lastBreak = i;
      run += advances[i];
      // Blanks may overhang the width. With lastBreak still at lineStart there is nowhere to
      // break, so a long word runs on whole.
      if (wrap && run > width && !isBlank(text[i]) && lastBreak > lineStart) {
        lines.push_back({lineStart, lastBreak, widthOf(text, advances, lineStart, lastBreak)});
        lineStart = lastBreak;
        run = 0;
        // Characters from the break up to i already belong to the new line, so their advances are
        // summed again.
        for (size_t k = lineStart; k <= i; ++k) run += advances[k];
      }
    }
    lines.push_back({lineStart, end, widthOf(text, advances, lineStart, end)});
    if (end >= text.size()) break;
    start = end + 1;
  }
  return lines;
}

std::u32string withoutMnemonics(const std::u32string& text) {
  std::u32string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Skips the mark and keeps what follows unread, so "&&" leaves one "&".
    if (text[i] == U'&' && i + 1 < text.size()) ++i;
    else if (text[i] == U'&') continue;
    out += text[i];
  }
  return out;
}

}  // namespace tabulon::render::pdf
