// Copies of glyphs appended to a TrueType program draw exactly what the
// originals draw and advance by their own widths; a program that is not
// TrueType, or too broken to take them, is refused.
#include <gtest/gtest.h>

#include "render/fonts/face_names.h"
#include "render/pdf/glyph_copies.h"
#include "render/pdf/tests/font_program.h"

namespace tabulon::render::pdf {
namespace {

TEST(GlyphCopies, DrawTheOriginalsWithAdvancesOfTheirOwn) {
  const fonts::FaceFile file = fonts::faceFile("IPAMincho", false, false);
  const std::string original = readAll(file.path);
  const FontProgram before(original);
  if (!before.ok() || before.glyphOf(U'漢') == 0) GTEST_SKIP() << "no TrueType Japanese face installed";
  const uint32_t kan = before.glyphOf(U'漢'), space = before.glyphOf(U' '), a = before.glyphOf(U'A');
  ASSERT_FALSE(before.glyph(kan).points.empty());
  const std::vector<GlyphCopy> copies = {{kan, 2560}, {space, 1300}, {a, 700}, {kan, 0}};

  const std::optional<std::string> copied = withGlyphCopies(original, copies);
  ASSERT_TRUE(copied);
  const FontProgram after(*copied);
  ASSERT_TRUE(after.ok());
  ASSERT_EQ(after.glyphs(), before.glyphs() + static_cast<long>(copies.size()));
  EXPECT_EQ(glyphCount(*copied), static_cast<uint32_t>(after.glyphs()));
  for (size_t i = 0; i < copies.size(); ++i) {
    const auto number = static_cast<uint32_t>(before.glyphs() + static_cast<long>(i));
    const DrawnGlyph copy = after.glyph(number);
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
