// Lines of text in a rectangle, as drawText lays them out: forced breaks
// at line feeds, and with word wrapping breaks at blanks and between
// Japanese characters (not before closing or after opening punctuation).
#pragma once

#include <string>
#include <vector>

namespace tabulon::render::pdf {

struct TextLine {
  size_t begin = 0;  // characters [begin, end) of the text
  size_t end = 0;
  double width = 0;  // without trailing blanks
};

// `advances` holds each character's advance. Without `wrap` only line
// feeds break lines; with `singleLine` nothing does (line feeds count as
// blanks, and the caller draws them as such).
std::vector<TextLine> layoutLines(const std::u32string& text, const std::vector<double>& advances, double width,
                                  bool wrap, bool singleLine);

// The text without its mnemonic marks: "&x" shows x, "&&" shows "&".
std::u32string withoutMnemonics(const std::u32string& text);

}  // namespace tabulon::render::pdf
