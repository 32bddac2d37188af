// Copies of glyphs with advances of their own, appended to a TrueType
// program: each copy is a composite glyph made of the original alone, so
// it draws exactly the same, but text readers that take advances from the
// program see it take the width it was given on the page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tabulon::render::pdf {

struct GlyphCopy {
  uint32_t glyph = 0;  // the original, a glyph of the program
  int advance = 0;     // font units
};

// The program with the copies appended in order: copy i becomes glyph
// number numGlyphs + i. Nothing when the program cannot take them (not
// TrueType outlines, tables missing or malformed, too many glyphs).
std::optional<std::string> withGlyphCopies(std::string_view program, const std::vector<GlyphCopy>& copies);

// The number of glyphs of a TrueType or OpenType program (0 if unreadable).
uint32_t glyphCount(std::string_view program);

}  // namespace tabulon::render::pdf
