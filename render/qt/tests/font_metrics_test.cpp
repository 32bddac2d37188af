// Font requests mean cell height and average width; faces map to the
// installed IPA faces; nonsense requests never crash.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <string>

#include "render/qt/font_faces.h"
#include "render/qt/painter_surface.h"
#include "render/qt/tests/gui_application.h"
#include "render/qt/tests/image_probe.h"

namespace tabulon::render {
namespace {

const std::string kMincho = "\x82\x6c\x82\x72 \x96\xbe\x92\xa9";             // ＭＳ 明朝
const std::string kGothic = "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ ゴシック
const std::string kPMincho = "\x82\x6c\x82\x72 \x82\x6f\x96\xbe\x92\xa9";      // ＭＳ Ｐ明朝
const std::string kPGothic = "\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ Ｐゴシック

TEST(FontFaces, WindowsFacesMapToInstalledFaces) {
  struct Case {
    std::string face;
    const char* family;
  } cases[] = {
      {kMincho, "IPAMincho"},   {kGothic, "IPAGothic"}, {kPMincho, "IPAPMincho"},
      {kPGothic, "IPAPGothic"}, {"IPAGothic", "IPAGothic"}, {"", "IPAMincho"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(installedFamily(c.face).toStdString(), c.family) << c.face;
  }
}

TEST(FontFaces, UnknownFaceGetsAnInstalledFaceWithJapanese) {
  const QString family = installedFamily("No Such Face 123");
  EXPECT_FALSE(family.isEmpty());
  QFont font(family);
  EXPECT_TRUE(QFontInfo(font).exactMatch()) << family.toStdString();
}

struct SizeCase {
  std::string face;
  int height;
  int width;
  double dpi;
};

class FontSize : public ::testing::TestWithParam<SizeCase> {};

// The cell height (ascent + descent) and the average width come out as
// requested, at every resolution.
TEST_P(FontSize, CellHeightAndAverageWidthAreAsRequested) {
  const SizeCase& c = GetParam();
  QtImageSurface surface(10, 10, c.dpi);
  FontSpec fontRequest;
  fontRequest.face = c.face;
  fontRequest.height = c.height;
  fontRequest.width = c.width;
  surface.selectFont(fontRequest);
  const TextMetrics m = surface.textMetrics();
  EXPECT_EQ(m.height, c.height);
  EXPECT_EQ(m.ascent + m.descent, m.height);
  EXPECT_NEAR(m.averageWidth, c.width, 1);
  // A fixed-pitch face: a half-width letter is the average width, a
  // full-width kanji twice that.
  if (c.face == kMincho || c.face == kGothic) {
    EXPECT_NEAR(surface.measureText("A").cx, c.width, 1);
    EXPECT_NEAR(surface.measureText("\x8a\xbf").cx, 2 * c.width, 1);  // 漢
  }
  EXPECT_EQ(surface.measureText("A").cy, c.height);
}

INSTANTIATE_TEST_SUITE_P(Faces, FontSize,
                         ::testing::Values(SizeCase{kMincho, 15, 8, 300}, SizeCase{kGothic, 30, 16, 300},
                                           SizeCase{kMincho, 14, 5, 1200}, SizeCase{kPGothic, 15, 8, 96},
                                           SizeCase{kGothic, 120, 40, 600}, SizeCase{"Nonexistent", 15, 8, 300}),
                         [](const ::testing::TestParamInfo<SizeCase>& info) {
                           const SizeCase& c = info.param;
                           return "case" + std::to_string(info.index) + "_h" + std::to_string(c.height) + "w" +
                                  std::to_string(c.width) + "at" + std::to_string(static_cast<int>(c.dpi));
                         });

TEST(FontSize, NaturalWidthKeepsTheFacesProportions) {
  QtImageSurface surface(10, 10, 300);
  FontSpec fontRequest;
  fontRequest.face = kMincho;
  fontRequest.height = 40;
  surface.selectFont(fontRequest);
  const TextMetrics m = surface.textMetrics();
  EXPECT_EQ(m.height, 40);
  // IPA Mincho: half-width advance is half an em, cell is 1.1 em.
  EXPECT_NEAR(m.averageWidth, 40 / 1.102 / 2, 1);
}

// Requests a real device would refuse still give a usable font, and
// drawing with them neither crashes nor draws outside reason.
TEST(FontSize, NonsenseRequestsAreSafe) {
  struct Case {
    int height, width, escapement, weight;
  } cases[] = {{0, 0, 0, 0},         {-20, 0, 0, 400},        {-20, -10, 0, 400},  {1, 1, 0, 400},
               {0, 8, 900, -5},      {100000, 100000, 0, 9999}, {15, 8, 123456, 700}, {15, 8, -900, 400},
               {-2147483647, 0, 0, 400}, {2147483647, -2147483647, 0, 400}};
  for (const auto& c : cases) {
    QtImageSurface surface(200, 200, 300);
    FontSpec fontRequest;
    fontRequest.face = "\xff\xfe broken";
    fontRequest.height = c.height;
    fontRequest.width = c.width;
    fontRequest.escapement = c.escapement;
    fontRequest.orientation = c.escapement;
    fontRequest.weight = c.weight;
    fontRequest.italic = fontRequest.underline = fontRequest.strikeOut = true;
    surface.selectFont(fontRequest);
    const TextMetrics m = surface.textMetrics();
    EXPECT_GE(m.height, 0);
    surface.textOut(10, -10, "A\x82\xa0\xff\x81");  // incomplete double-byte at the end
    Rect r{0, 0, 60, -60};
    surface.drawText("abc\x82", r, kFormatWordBreak);
    surface.drawText("abc", r, kFormatCalcRect);
    (void)surface.measureText("");
  }
}

TEST(FontSize, NegativeHeightIsAnEmHeight) {
  QtImageSurface surface(10, 10, 300);
  FontSpec fontRequest;
  fontRequest.face = kMincho;
  fontRequest.height = -100;
  surface.selectFont(fontRequest);
  // IPA Mincho's cell is 1.102 em.
  EXPECT_NEAR(surface.textMetrics().height, 110, 1);
}

}  // namespace
}  // namespace tabulon::render
