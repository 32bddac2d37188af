// Per-character cost of the QPainter surface: the renderer draws every
// character with its own textOut call, on PDF pages and on raster pages.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

#include <cstdlib>

#include "document/default_font.h"
#include "render/qt/painter_surface.h"

namespace {

using tabulon::render::FontSpec;

FontSpec pica() {
  FontSpec f;
  f.face = std::string(tabulon::document::kDefaultFontName);
  f.height = 15;
  f.width = 8;
  return f;
}

// One line printer page: 58 lines of 40 kanji, one call per character.
void drawPage(tabulon::render::Surface& surface) {
  surface.selectFont(pica());
  for (int line = 0; line < 58; ++line)
    for (int column = 0; column < 80; column += 2) surface.textOut(column * 10, -line * 17, "\x8a\xbf");
}

void BM_PdfPage(benchmark::State& state) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setResolution(1200);
  QPainter painter(&writer);
  for (auto _ : state) {
    {
      tabulon::render::PainterSurface surface(painter, {1200, QPointF(200, 200), QRectF(), true});
      drawPage(surface);
    }
    writer.newPage();
  }
  state.SetItemsProcessed(state.iterations() * 58 * 40);
}
BENCHMARK(BM_PdfPage)->Unit(benchmark::kMillisecond);

void BM_RasterPage300(benchmark::State& state) {
  for (auto _ : state) {
    tabulon::render::QtImageSurface surface(2481, 3508, 300);
    drawPage(surface);
    benchmark::DoNotOptimize(surface.qimage().constBits());
  }
  state.SetItemsProcessed(state.iterations() * 58 * 40);
}
BENCHMARK(BM_RasterPage300)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
