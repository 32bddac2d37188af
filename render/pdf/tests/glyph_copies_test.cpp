// Copies of glyphs appended to a TrueType program draw exactly what the
// originals draw and advance by their own widths; a program that is not
// TrueType, or too broken to take them, is refused.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <fstream>
#include <sstream>

#include "render/fonts/face_names.h"
#include "render/pdf/glyph_copies.h"

namespace tabulon::render::pdf {
namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A glyph's outline points and advance, unhinted, in font units.
struct Drawn {
  std::vector<std::pair<long, long>> points;
  long advance = 0;
};

class Program {
 public:
  explicit Program(const std::string& bytes) : bytes_(bytes) {
    FT_Init_FreeType(&library_);
    ok_ = FT_New_Memory_Face(library_, reinterpret_cast<const FT_Byte*>(bytes_.data()),
                             static_cast<FT_Long>(bytes_.size()), 0, &face_) == 0;
  }
  ~Program() {
    if (ok_) FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  bool ok() const { return ok_; }
  long glyphs() const { return face_->num_glyphs; }
  Drawn glyph(uint32_t g) const {
    Drawn d;
    if (FT_Load_Glyph(face_, g, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) return d;
    const FT_Outline& o = face_->glyph->outline;
    for (int i = 0; i < o.n_points; ++i) d.points.emplace_back(o.points[i].x, o.points[i].y);
    d.advance = face_->glyph->metrics.horiAdvance;
    return d;
  }
  uint32_t glyphOf(char32_t c) const { return FT_Get_Char_Index(face_, c); }

 private:
  std::string bytes_;
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  bool ok_ = false;
};

TEST(GlyphCopies, DrawTheOriginalsWithAdvancesOfTheirOwn) {
  const fonts::FaceFile file = fonts::faceFile("IPAMincho", false, false);
  const std::string original = readAll(file.path);
  const Program before(original);
  if (!before.ok() || before.glyphOf(U'漢') == 0) GTEST_SKIP() << "no TrueType Japanese face installed";
  const uint32_t kan = before.glyphOf(U'漢'), space = before.glyphOf(U' '), a = before.glyphOf(U'A');
  ASSERT_FALSE(before.glyph(kan).points.empty());
  const std::vector<GlyphCopy> copies = {{kan, 2560}, {space, 1300}, {a, 700}, {kan, 0}};

  const std::optional<std::string> copied = withGlyphCopies(original, copies);
  ASSERT_TRUE(copied);
  const Program after(*copied);
  ASSERT_TRUE(after.ok());
  ASSERT_EQ(after.glyphs(), before.glyphs() + static_cast<long>(copies.size()));
  EXPECT_EQ(glyphCount(*copied), static_cast<uint32_t>(after.glyphs()));
  for (size_t i = 0; i < copies.size(); ++i) {
    const auto number = static_cast<uint32_t>(before.glyphs() + static_cast<long>(i));
    const Drawn copy = after.glyph(number);
    EXPECT_EQ(copy.points, before.glyph(copies[i].glyph).points) << i;
    EXPECT_EQ(copy.advance, copies[i].advance) << i;
  }
  // The glyphs that were there are as they were.
  for (const uint32_t g : {kan, space, a}) {
    EXPECT_EQ(after.glyph(g).points, before.glyph(g).points);
    EXPECT_EQ(after.glyph(g).advance, before.glyph(g).advance);
  }
  EXPECT_EQ(after.glyphOf(U'漢'), kan);
}

TEST(GlyphCopies, ProgramsThatCannotTakeThemAreRefused) {
  EXPECT_FALSE(withGlyphCopies("", {{1, 100}}));
  EXPECT_FALSE(withGlyphCopies(std::string(64, '\0'), {{1, 100}}));
  const fonts::FaceFile file = fonts::faceFile("IPAMincho", false, false);
  const std::string original = readAll(file.path);
  if (glyphCount(original) == 0) GTEST_SKIP() << "no TrueType Japanese face installed";
  EXPECT_FALSE(withGlyphCopies(original, {{glyphCount(original), 100}})) << "a glyph the program lacks";
  EXPECT_FALSE(withGlyphCopies(original.substr(0, original.size() / 2), {{1, 100}})) << "cut short";
  EXPECT_EQ(glyphCount("not a font"), 0u);
}

}  // namespace
}  // namespace tabulon::render::pdf
