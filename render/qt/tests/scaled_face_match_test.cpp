// The Qt-free fonts (render/fonts/) size and measure text exactly as the
// painter surface's Qt fonts do, so PDF pages and painted pages agree.
#include <gtest/gtest.h>

#include "render/fonts/scaled_face.h"
#include "render/qt/scaled_font.h"
#include "render/qt/tests/gui_application.h"

namespace tabulon::render {
namespace {

// Each case builds the same FontSpec twice, through Qt and through fonts::scaledFace, and compares
// results field by field. EXPECT_DOUBLE_EQ allows only a few units of rounding in the last place.
TEST(ScaledFaceMatchesQt, SizesMetricsAndAdvances) {
  // Face names are Shift-JIS bytes, two for each full-width character around a one-byte space.
  const std::string mincho = "\x82\x6c\x82\x72 \x96\xbe\x92\xa9";            // ＭＳ 明朝
  const std::string pgothic = "\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ Ｐゴシック
  struct Case {
    std::string face;
    int height, width;
    double ppu;
  } cases[] = {
      {mincho, 15, 8, 12.0}, {mincho, 15, 8, 3.0},   {mincho, 14, 5, 12.0}, {mincho, 30, 16, 0.6},
      {pgothic, 15, 0, 12.0}, {pgothic, -12, 0, 3.0}, {"Arial", 20, 9, 12.0}, {"", 0, 0, 1.0},
  };
  // Half-width kana and kanji are included because a face may lack them; both sides must then
  // agree on that too.
  const char32_t chars[] = {U'A', U'g', U' ', U'0', U'ｱ', U'漢', U'株'};
  for (const auto& c : cases) {
    FontSpec font;
    font.face = c.face;
    font.height = c.height;
    font.width = c.width;
    const auto qt = scaledFont(font, c.ppu);
    const auto ours = fonts::scaledFace(font, c.ppu);
    // Stops the whole test, not just this case, because the lines below use ours->face.
    ASSERT_TRUE(ours->valid) << c.face;
    SCOPED_TRACE(ours->family + " " + std::to_string(c.height) + "x" + std::to_string(c.width) + " @" +
                 std::to_string(c.ppu));
    EXPECT_EQ(ours->pixelSize, qt->font.pixelSize());
    EXPECT_DOUBLE_EQ(ours->natural.ascent, qt->metrics.ascent());
    EXPECT_DOUBLE_EQ(ours->natural.descent, qt->metrics.descent());
    EXPECT_DOUBLE_EQ(ours->natural.averageWidth, qt->metrics.averageCharWidth());
    EXPECT_DOUBLE_EQ(ours->natural.maxWidth, qt->metrics.maxWidth());
    EXPECT_DOUBLE_EQ(ours->sx, qt->sx);
    EXPECT_DOUBLE_EQ(ours->sy, qt->sy);
    for (const char32_t ch : chars) {
      const uint32_t glyph = ours->face->glyph(ch);
      EXPECT_EQ(glyph, qt->glyph(ch)) << static_cast<unsigned>(ch);
      // Glyph 0 means the face lacks the character, so no advance is compared.
      if (glyph == 0) continue;
      // Qt's advance already includes the horizontal stretch, so dividing by sx gives the
      // unstretched advance.
      EXPECT_DOUBLE_EQ(ours->face->advance(glyph, ours->pixelSize), qt->advance(QString::fromUcs4(&ch, 1)) / qt->sx)
          << static_cast<unsigned>(ch);
    }
  }
}

}  // namespace
}  // namespace tabulon::render
