// A TrueType program read back with FreeType, for tests of what is
// written into PDF font programs.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tabulon::render::pdf {

// A file that cannot be opened gives an empty string rather than an error.
inline std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A glyph's outline points and advance, unhinted, in font units.
struct DrawnGlyph {
  std::vector<std::pair<long, long>> points;
  long advance = 0;
};

class FontProgram {
 public:
  // ok() has to be checked before the other readers, which use the face without testing it.
  explicit FontProgram(const std::string& bytes) : bytes_(bytes) {
    FT_Init_FreeType(&library_);
    ok_ = FT_New_Memory_Face(library_, reinterpret_cast<const FT_Byte*>(bytes_.data()),
                             static_cast<FT_Long>(bytes_.size()), 0, &face_) == 0;
  }
  ~FontProgram() {
    if (ok_) FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  FontProgram(const FontProgram&) = delete;
  FontProgram& operator=(const FontProgram&) = delete;
  bool ok() const { return ok_; }
  long glyphs() const { return face_->num_glyphs; }
  DrawnGlyph glyph(uint32_t g) const {
    DrawnGlyph d;
    // Loaded unscaled, so points and metrics stay in font units. A glyph that fails to load looks
    // like a blank one: no points, advance 0.
    if (FT_Load_Glyph(face_, g, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) return d;
    const FT_Outline& o = face_->glyph->outline;
    for (int i = 0; i < o.n_points; ++i) d.points.emplace_back(o.points[i].x, o.points[i].y);
    d.advance = face_->glyph->metrics.horiAdvance;
    return d;
  }
  uint32_t glyphOf(char32_t c) const { return FT_Get_Char_Index(face_, c); }

 private:
  // FT_New_Memory_Face reads from this buffer without copying it, so it must stay unchanged until
  // FT_Done_Face. That is also why copying is deleted: two owners would release the same face
  // twice.
  std::string bytes_;
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  bool ok_ = false;
};

}  // namespace tabulon::render::pdf
