// A face's font program reduced to the glyphs a document drew (HarfBuzz's
// subsetter), for embedding.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "render/fonts/font_face.h"

namespace tabulon::render::pdf {

// `face` reduced to `glyphs` (glyph number to the character it
// was drawn for) and .notdef; empty when HarfBuzz cannot. With `numbered`
// the glyphs keep their numbers; without, they are numbered anew in their
// order and `renumbered` maps the old numbers to the new (a compact
// program: no empty entries for the thousands of glyphs left out; a glyph
// the subset could not keep has no entry).
std::string subsetProgram(const fonts::FontFace& face, const std::map<uint32_t, char32_t>& glyphs, bool numbered,
                          std::map<uint32_t, uint32_t>& renumbered);
// Readies `face` for subsetting (its tables found, the subsetter's code
// and the file's pages in memory) by subsetting it once to one glyph,
// for a thread with time to spare before a job's end.
void warmSubsetting(const fonts::FontFace& face);

}  // namespace tabulon::render::pdf
