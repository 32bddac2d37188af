// What the QPainter surface puts on a raster device: coordinates, text
// placement, shading patterns, figures and bitmaps.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QPdfWriter>
#include <QRegularExpression>

#include "render/qt/painter_surface.h"
#include "render/qt/shading_patterns.h"
#include "render/qt/tests/gui_application.h"
#include "render/qt/tests/image_probe.h"

namespace tabulon::render {
namespace {

using ::tabulon::testing::darkBounds;
using ::tabulon::testing::darkPixels;

const std::string kMincho = "\x82\x6c\x82\x72 \x96\xbe\x92\xa9";  // ＭＳ 明朝
const std::string kFullBlock = "\x81\xa1";                          // ■

Brush solid(Color c) { return Brush{Brush::Style::Solid, c, 0, Color::white()}; }

// Logical units are 1/100 inch with y upward from the top-left corner.
TEST(PainterSurface, LogicalUnitsMapToDevicePixels) {
  for (double dpi : {100.0, 300.0}) {
    const double k = dpi / 100;
    QtImageSurface surface(static_cast<int>(100 * k), static_cast<int>(100 * k), dpi);
    surface.fillRect({10, -20, 50, -60}, solid(Color::black()));
    const QRect box = darkBounds(surface.qimage());
    EXPECT_NEAR(box.left(), 10 * k, 1) << dpi;
    EXPECT_NEAR(box.top(), 20 * k, 1) << dpi;
    EXPECT_NEAR(box.right() + 1, 50 * k, 1) << dpi;
    EXPECT_NEAR(box.bottom() + 1, 60 * k, 1) << dpi;
    EXPECT_DOUBLE_EQ(surface.pixelsPerUnit(), k);
    EXPECT_FALSE(surface.isVector());
  }
}

TEST(PainterSurface, OriginOffsetPlacesThePrintableArea) {
  QImage image(300, 300, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  PainterSurface surface(painter, {100, QPointF(50, 70), QRectF(), false});
  surface.fillRect({0, 0, 10, -10}, solid(Color::black()));
  painter.end();
  EXPECT_EQ(darkBounds(image), QRect(50, 70, 10, 10));
}

// Pages of a PDF or a printer share one painter: a surface must leave it
// as it found it, or the next page's drawing lands elsewhere.
TEST(PainterSurface, NextSurfaceOnTheSamePainterStartsClean) {
  QImage image(100, 100, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  {
    PainterSurface first(painter, {100, QPointF(0, 0), QRectF(), false});
    FontSpec font;
    font.face = kMincho;
    font.height = 20;
    font.escapement = 900;
    first.selectFont(font);
    first.textOut(50, -50, "A");
  }
  image.fill(Qt::white);
  PainterSurface second(painter, {100, QPointF(0, 0), QRectF(), false});
  second.fillRect({10, -10, 20, -20}, solid(Color::black()));
  painter.end();
  EXPECT_EQ(darkBounds(image), QRect(10, 10, 10, 10));
}

// Text is placed by the alignment: top-left puts the cell's top-left at
// the point; rotation by 90 degrees turns it counter-clockwise.
TEST(PainterSurface, TextOutFollowsAlignmentAndEscapement) {
  struct Case {
    unsigned align;
    int escapement;
    QRect expected;  // where the dark pixels of a full block may lie
  } cases[] = {
      {kAlignLeft | kAlignTop, 0, QRect(100, 100, 30, 30)},
      {kAlignRight | kAlignTop, 0, QRect(70, 100, 30, 30)},
      {kAlignLeft | kAlignBottom, 0, QRect(100, 70, 30, 30)},
      {kAlignLeft | kAlignTop, 900, QRect(100, 70, 30, 30)},
      {kAlignLeft | kAlignTop, 1800, QRect(70, 70, 30, 30)},
  };
  for (const auto& c : cases) {
    QtImageSurface surface(200, 200, 100);
    FontSpec font;
    font.face = kMincho;
    font.height = 30;
    font.width = 15;
    font.escapement = c.escapement;
    surface.selectFont(font);
    surface.setTextAlign(c.align);
    surface.textOut(100, -100, kFullBlock);
    const QRect box = darkBounds(surface.qimage());
    ASSERT_FALSE(box.isNull());
    EXPECT_TRUE(c.expected.adjusted(-1, -1, 1, 1).contains(box))
        << "align " << c.align << " esc " << c.escapement << ": " << box.x() << "," << box.y() << " "
        << box.width() << "x" << box.height();
    EXPECT_GT(box.width() * box.height(), 15 * 15);
  }
}

// Characters are collected and drawn in runs; whatever is drawn after a
// character must still cover it, and what was drawn before must lie under it.
TEST(PainterSurface, CollectedCharactersKeepTheDrawingOrder) {
  QtImageSurface surface(100, 100, 100);
  FontSpec font;
  font.face = kMincho;
  font.height = 40;
  font.width = 20;
  surface.selectFont(font);
  surface.textOut(10, -10, kFullBlock);
  surface.fillRect({0, 0, 100, -100}, solid(Color::white()));  // covers the first block
  surface.textOut(50, -50, kFullBlock);
  const QRect box = darkBounds(surface.qimage());
  EXPECT_GE(box.left(), 49);
  EXPECT_GE(box.top(), 49);

  // Mixed fonts and colours in a row each keep their own.
  QtImageSurface mixed(200, 60, 100);
  mixed.selectFont(font);
  mixed.setTextColor({255, 0, 0});
  mixed.textOut(0, 0, kFullBlock);
  mixed.setTextColor(Color::black());
  font.height = 20;
  font.width = 10;
  mixed.selectFont(font);
  mixed.textOut(100, 0, kFullBlock);
  EXPECT_EQ(qRed(mixed.qimage().pixel(20, 20)), 255);
  EXPECT_LT(qGray(mixed.qimage().pixel(110, 10)), 60);
  EXPECT_TRUE(darkBounds(mixed.qimage()).right() < 125);
}

TEST(PainterSurface, OpaqueBackgroundFillsTheCell) {
  QtImageSurface surface(100, 100, 100);
  FontSpec font;
  font.face = kMincho;
  font.height = 20;
  font.width = 10;
  surface.selectFont(font);
  surface.setBackgroundMode(BackgroundMode::Opaque);
  surface.setBackgroundColor(Color::black());
  surface.textOut(10, -10, " ");
  EXPECT_EQ(darkBounds(surface.qimage()), QRect(10, 10, 10, 20));
}

TEST(PainterSurface, TextColourIsUsed) {
  QtImageSurface surface(100, 100, 100);
  FontSpec font;
  font.face = kMincho;
  font.height = 40;
  font.width = 20;
  surface.selectFont(font);
  surface.setTextColor({255, 0, 0});
  surface.textOut(10, -10, kFullBlock);
  const QRgb centre = surface.qimage().pixel(30, 30);
  EXPECT_EQ(qRed(centre), 255);
  EXPECT_LT(qGreen(centre), 50);
}

// Each density paints its number of dots per 8 x 8 cell, and the pattern
// is opaque: the background is painted too.
TEST(PainterSurface, ShadingPatternsHaveTheirDensity) {
  const int dots[] = {0, 1, 2, 4, 8, 16, 32, 48, 64};
  for (int d = 1; d <= 8; ++d) {
    QtImageSurface surface(64, 64, 100);
    surface.fillRect({0, 0, 64, -64}, solid(Color::black()));
    surface.fillRect({0, 0, 64, -64}, Brush{Brush::Style::Pattern, Color::black(), d, Color::white()});
    EXPECT_EQ(darkPixels(surface.qimage(), QRect(0, 0, 64, 64)), dots[d] * 64) << "density " << d;
  }
  EXPECT_EQ(shadingCellPixels(1.0), 1.0);
  EXPECT_EQ(shadingCellPixels(3.0), 1.0);
  EXPECT_EQ(shadingCellPixels(12.0), 4.0);
}

TEST(PainterSurface, AndKeepsWhatIsUnderneath) {
  QtImageSurface surface(40, 40, 100);
  surface.fillRect({0, 0, 20, -40}, solid(Color::black()));
  // AND with white changes nothing; AND with a pattern adds its dots.
  surface.fillRect({0, 0, 40, -40}, solid(Color::white()), RasterOp::And);
  EXPECT_EQ(darkPixels(surface.qimage(), QRect(0, 0, 40, 40)), 20 * 40);
  surface.fillRect({0, 0, 40, -40}, Brush{Brush::Style::Pattern, Color::black(), 5, Color::white()}, RasterOp::And);
  EXPECT_EQ(darkPixels(surface.qimage(), QRect(0, 0, 20, 40)), 20 * 40);
  EXPECT_EQ(darkPixels(surface.qimage(), QRect(20, 0, 16, 40)), 16 * 40 / 4);
}

Bitmap checker(int w, int h) {
  Bitmap b{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, 0xFFFFFFFFu)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((x + y) % 2 == 0) b.pixels[static_cast<size_t>(y) * w + x] = 0xFF000000u;
  return b;
}

// Barcode modules have fractional edges: on the device they must cover
// the pixels whose centres lie inside, not edges rounded to whole units,
// and neighbours sharing an edge neither overlap nor leave a gap.
TEST(PainterSurface, FractionalFillKeepsItsEdges) {
  struct Case {
    RectF rect;
    QRect pixels;  // at 300 dpi, 3 pixels a unit
  } cases[] = {
      {{10.4, -2.0, 20.1, -12.0}, QRect(31, 6, 29, 30)},    // 31.2..60.3 px across
      {{20.1, -12.0, 10.4, -2.0}, QRect(31, 6, 29, 30)},    // either order
      {{5.0, -5.0, 5.3, -30.0}, QRect(15, 15, 1, 75)},      // a module under one unit wide
      {{0.0, 0.0, 33.2, -0.34}, QRect(0, 0, 100, 1)},       // a row thinner than a unit
  };
  for (const auto& c : cases) {
    QtImageSurface surface(120, 120, 300);
    EXPECT_TRUE(surface.fillRectF(c.rect, solid(Color::black()), RasterOp::And));
    EXPECT_EQ(darkBounds(surface.qimage()), c.pixels) << c.rect.left << " " << c.rect.right;
    EXPECT_EQ(darkPixels(surface.qimage(), c.pixels), c.pixels.width() * c.pixels.height());
  }

  QtImageSurface bars(120, 30, 300);
  const double edges[] = {1.0, 2.4, 3.7, 5.1, 6.6, 8.0};
  for (int i = 0; i + 1 < 6; ++i) {
    const Color c = i % 2 == 0 ? Color::black() : Color{128, 128, 128};
    bars.fillRectF({edges[i], 0, edges[i + 1], -5}, solid(c));
  }
  for (int x = 0; x < 120; ++x) {
    const bool inside = x >= 3 && x < 24;  // 3.0 .. 24.0 px
    EXPECT_EQ(qGray(bars.qimage().pixel(x, 5)) < 250, inside) << x;
  }

  // AND keeps what is underneath, with a solid white or an opaque pattern.
  QtImageSurface under(60, 60, 100);
  under.fillRect({0, 0, 30, -60}, solid(Color::black()));
  under.fillRectF({0, 0, 60, -60}, solid(Color::white()), RasterOp::And);
  EXPECT_EQ(darkPixels(under.qimage(), QRect(0, 0, 60, 60)), 30 * 60);
  under.fillRectF({0, 0, 60, -60}, Brush{Brush::Style::Pattern, Color::black(), 8, Color::white()}, RasterOp::And);
  EXPECT_EQ(darkPixels(under.qimage(), QRect(30, 0, 30, 60)), 30 * 60);

  // The probe a barcode makes (an empty rectangle, no brush) draws nothing.
  QtImageSurface probe(20, 20, 100);
  EXPECT_TRUE(probe.fillRectF({}, Brush{}, RasterOp::And));
  EXPECT_TRUE(darkBounds(probe.qimage()).isNull());
}

// On a PDF, fractional fills stay vector rectangles: the file holds no
// image, while a stretched bitmap on the same page would make one.
TEST(PainterSurface, FractionalFillOnPdfIsNoImage) {
  // The page content of a PDF (its deflated streams).
  auto content = [](const QByteArray& pdf) {
    QByteArray text;
    for (qsizetype at = 0; (at = pdf.indexOf("stream\n", at)) >= 0;) {
      at += 7;
      const qsizetype end = pdf.indexOf("endstream", at);
      if (end < 0) break;
      const QByteArray hint("\x00\x10\x00\x00", 4);  // qUncompress wants a size hint first
      text += qUncompress(hint + pdf.mid(at, end - at));  // empty for an image's stream
      at = end + 9;
    }
    return text;
  };
  auto pdfBytes = [](bool withBitmap) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
      QPdfWriter writer(&buffer);
      writer.setResolution(1200);
      QPainter painter(&writer);
      PainterSurface surface(painter, {1200, QPointF(0, 0), QRectF(), true});
      for (int i = 0; i < 40; ++i)
        surface.fillRectF({10 + i * 0.37, -10, 10 + i * 0.37 + 0.19, -60}, solid(Color::black()), RasterOp::And);
      if (withBitmap) surface.stretchBitmap({100, -10, 140, -50}, checker(8, 8));
    }
    return bytes;
  };
  const QByteArray rectangles = pdfBytes(false);
  ASSERT_FALSE(rectangles.isEmpty());
  EXPECT_FALSE(rectangles.contains("/Subtype /Image"));
  // One rectangle a module, 0.19 units (2.28 pixels at 1200 dpi) wide.
  const QByteArray page = content(rectangles);
  EXPECT_EQ(page.count(" re\n"), 40) << page.left(1000).toStdString();
  EXPECT_TRUE(QString::fromLatin1(page).contains(QRegularExpression(R"( 2\.2(7999|8000)\d* 600 re\n)")))
      << page.left(1000).toStdString();

  // What is drawn after the rectangles comes after them.
  const QByteArray both = pdfBytes(true);
  EXPECT_TRUE(both.contains("/Subtype /Image"));
  const QByteArray bothPage = content(both);
  EXPECT_LT(bothPage.lastIndexOf(" re\n"), bothPage.indexOf(" Do"));
}

TEST(PainterSurface, StretchBitmapCopyAndAnd) {
  // A bitmap whose left half is black, right half white.
  Bitmap half{4, 2, {0xFF000000, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF}};
  for (RasterOp op : {RasterOp::Copy, RasterOp::And}) {
    QtImageSurface surface(40, 20, 100);
    surface.fillRect({20, 0, 40, -20}, solid(Color::black()));  // black under the white half
    surface.stretchBitmap({0, 0, 40, -20}, half, op);
    EXPECT_EQ(darkPixels(surface.qimage(), QRect(0, 0, 20, 20)), 400);
    const int rightDark = darkPixels(surface.qimage(), QRect(20, 0, 20, 20));
    EXPECT_EQ(rightDark, op == RasterOp::And ? 400 : 0);
  }
}

TEST(PainterSurface, ShrunkBitmapKeepsThinDarkLines) {
  // One black column in 100 shrunk to 10 pixels must still show.
  Bitmap b{100, 10, std::vector<uint32_t>(1000, 0xFFFFFFFFu)};
  for (int y = 0; y < 10; ++y) b.pixels[static_cast<size_t>(y) * 100 + 57] = 0xFF000000u;
  QtImageSurface surface(10, 10, 100);
  surface.stretchBitmap({0, 0, 10, -10}, b);
  EXPECT_EQ(darkPixels(surface.qimage(), QRect(5, 0, 1, 10)), 10);
  EXPECT_EQ(darkPixels(surface.qimage(), QRect(0, 0, 10, 10)), 10);
}

TEST(PainterSurface, MalformedBitmapsDrawNothing) {
  QtImageSurface surface(20, 20, 100);
  surface.stretchBitmap({0, 0, 20, -20}, Bitmap{});
  surface.stretchBitmap({0, 0, 20, -20}, Bitmap{5, 5, std::vector<uint32_t>(3, 0)});
  surface.stretchBitmap({0, 0, 20, -20}, Bitmap{-5, 5, {}});
  surface.stretchBitmap({0, 0, 0, 0}, checker(4, 4));
  EXPECT_TRUE(darkBounds(surface.qimage()).isNull());
}

// Arcs run counter-clockwise from the start direction to the end
// direction: from the top to the left is the upper-left quarter only.
TEST(PainterSurface, ArcAndPieRunCounterClockwise) {
  QtImageSurface surface(100, 100, 100);
  surface.setPen({Pen::Style::Solid, 1, Color::black()});
  surface.arc({10, -10, 90, -90}, {50, 0}, {0, -50});
  const QImage& image = surface.qimage();
  EXPECT_GT(darkPixels(image, QRect(0, 0, 50, 50)), 40);
  EXPECT_LE(darkPixels(image, QRect(52, 0, 48, 100)), 0);
  EXPECT_LE(darkPixels(image, QRect(0, 52, 100, 48)), 0);

  QtImageSurface pie(100, 100, 100);
  pie.setPen({Pen::Style::Null, 1, Color::black()});
  pie.setBrush(solid(Color::black()));
  pie.pie({10, -10, 90, -90}, {100, -50}, {50, 0});  // right to top: upper-right quarter
  EXPECT_GT(darkPixels(pie.qimage(), QRect(52, 12, 36, 36)), 36 * 36 / 2);
  EXPECT_EQ(darkPixels(pie.qimage(), QRect(0, 0, 48, 100)), 0);
}

TEST(PainterSurface, FiguresUsePenAndBrush) {
  QtImageSurface surface(100, 100, 100);
  surface.setPen({Pen::Style::Solid, 4, Color::black()});
  surface.setBrush(Brush{});
  surface.rectangle({20, -20, 80, -80});
  // Outline only: the middle stays white, the edge is about 4 pixels wide.
  EXPECT_EQ(darkPixels(surface.qimage(), QRect(30, 30, 40, 40)), 0);
  EXPECT_NEAR(darkPixels(surface.qimage(), QRect(10, 50, 20, 1)), 4, 1);

  surface.setPen({Pen::Style::Null, 1, Color::black()});
  surface.setBrush(solid(Color::black()));
  surface.ellipse({40, -40, 60, -60});
  EXPECT_GT(darkPixels(surface.qimage(), QRect(40, 40, 20, 20)), 250);
  surface.roundRect({0, 0, 10, -10}, 4, 4);
  surface.roundRect({0, 0, 10, -10}, -400, 1 << 30);  // nonsense corners are clamped
}

TEST(PainterSurface, LinesFromTheCurrentPosition) {
  QtImageSurface surface(100, 100, 100);
  surface.setPen({Pen::Style::Solid, 0, Color::black()});
  surface.moveTo(10, -50);
  surface.lineTo(90, -50);
  EXPECT_NEAR(darkPixels(surface.qimage(), QRect(0, 45, 100, 10)), 80, 2);
  surface.setPen({Pen::Style::Null, 1, Color::black()});
  surface.lineTo(10, -10);  // moves without drawing
  EXPECT_NEAR(darkPixels(surface.qimage(), QRect(0, 0, 100, 100)), 80, 2);
}

TEST(PainterSurface, RectVisibleTestsTheDrawnArea) {
  QtImageSurface surface(100, 100, 100);
  EXPECT_TRUE(surface.rectVisible({10, -10, 20, -20}));
  EXPECT_TRUE(surface.rectVisible({-10, 10, 0, 0}));  // touches the corner
  EXPECT_FALSE(surface.rectVisible({110, -10, 120, -20}));
  EXPECT_FALSE(surface.rectVisible({10, 50, 20, 40}));  // above the page
  EXPECT_TRUE(surface.rectVisible({20, -20, 10, -10}));  // either order
}

TEST(PainterSurface, DrawTextPlacesAndMeasures) {
  QtImageSurface surface(200, 100, 100);
  FontSpec font;
  font.face = kMincho;
  font.height = 20;
  font.width = 10;
  surface.selectFont(font);
  Rect calc{10, -10, 10, -10};
  const int h = surface.drawText("ABCD", calc, kFormatSingleLine | kFormatCalcRect);
  EXPECT_EQ(h, 20);
  EXPECT_EQ(calc.right, 50);
  EXPECT_EQ(calc.bottom, -30);
  EXPECT_TRUE(darkBounds(surface.qimage()).isNull());  // nothing drawn

  Rect box{0, 0, 200, -100};
  surface.drawText(kFullBlock, box, kFormatSingleLine | kFormatCenter | kFormatVCenter | kFormatNoPrefix);
  const QRect drawn = darkBounds(surface.qimage());
  EXPECT_NEAR(drawn.center().x(), 100, 2);
  EXPECT_NEAR(drawn.center().y(), 50, 3);
}

TEST(PainterSurface, ImageSurfaceIsWhiteAndSized) {
  QtImageSurface page(10, 10, 100);
  auto image = page.createImageSurface(30, 7);
  EXPECT_DOUBLE_EQ(image->pixelsPerUnit(), 1.0);
  image->fillRect({0, 0, 1, -1}, solid(Color::black()));
  const Bitmap b = image->image();
  ASSERT_EQ(b.width, 30);
  ASSERT_EQ(b.height, 7);
  EXPECT_EQ(b.at(0, 0), 0xFF000000u);
  EXPECT_EQ(b.at(29, 6), 0xFFFFFFFFu);
  for (auto size : {std::pair{0, 0}, std::pair{-5, 3}, std::pair{1 << 30, 1}}) {
    auto odd = page.createImageSurface(size.first, size.second);
    EXPECT_GE(odd->image().width, 1);
  }
}

}  // namespace
}  // namespace tabulon::render
