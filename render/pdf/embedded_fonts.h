// The fonts of one PDF: every face drawn with, the glyphs used of it and
// the characters they stand for. At the end each face is written as a
// composite font whose embedded program is the face subset to those
// glyphs (glyph numbers kept, so pages can be written before the subset
// is known), with its widths and a Unicode map for text extraction.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "render/fonts/font_face.h"
#include "render/pdf/pdf_objects.h"

namespace tabulon::render::pdf {

class EmbeddedFonts {
 public:
  // The resource index of `face` (its /F<index> name) after recording that
  // `glyph` is drawn for `c`. Safe from several threads.
  int use(const fonts::FontFace* face, uint32_t glyph, char32_t c);
  // The font dictionary's object number (reserved on first call; call
  // from the writing thread only).
  int objectNumber(int index, ObjectWriter& writer);
  // Writes every font whose object number was handed out.
  void write(ObjectWriter& writer);

 private:
  struct Face {
    const fonts::FontFace* face;  // faces live as long as the process
    std::map<uint32_t, char32_t> glyphs;  // glyph -> the character it was first drawn for
    int object = 0;
  };
  void writeFace(const Face& face, ObjectWriter& writer);

  std::mutex mutex_;
  std::vector<Face> faces_;
};

}  // namespace tabulon::render::pdf
