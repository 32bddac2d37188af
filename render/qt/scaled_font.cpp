/*
 * Turns a font request into a Qt font plus two scale factors, so that cell height and average
 * width match the request at any resolution. A lookup builds a key from the request and the
 * resolution and searches the calling thread's cache; on a miss it builds the font, using a
 * cell-to-em ratio measured once per family. Callers share ownership of the result, so a font
 * dropped from the cache lives on while someone holds it.
 */
#include "render/qt/scaled_font.h"

#include <QFontInfo>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>

#include "render/fonts/fontconfig_setup.h"
#include "render/qt/font_faces.h"

namespace tabulon::render {
namespace {

constexpr int kDefaultCellHeight = 15;  // logical units
constexpr int kMinPixelSize = 8;        // below this, metrics get coarse
constexpr int kMaxPixelSize = 1024;     // above this, scale instead of rasterising huge glyphs
constexpr double kMaxCellPixels = 1.0e6;
constexpr size_t kCacheSize = 256;

// Cell height (ascent + descent) per pixel of em size, per family.
double cellRatio(const QString& family) {
  // Unlike the font cache, this table is shared by all threads, hence the lock.
  static std::mutex mutex;
  static std::unordered_map<std::string, double> ratios;
  std::lock_guard lock(mutex);
  const std::string key = family.toStdString();
  if (auto it = ratios.find(key); it != ratios.end()) return it->second;
  QFont probe(family);
  probe.setPixelSize(1000);
  QFontMetricsF m(probe);
  double ratio = (m.ascent() + m.descent()) / 1000.0;
  // Written as a negation so that NaN also falls back to 1.0; build() divides by this value.
  if (!(ratio > 0.1 && ratio < 10.0)) ratio = 1.0;
  ratios.emplace(key, ratio);
  return ratio;
}

// Each request field that build() reads must be part of the key, or different requests would share
// one font.
std::string cacheKey(const FontSpec& s, double ppu) {
  std::string key = s.face;
  key.push_back('\0');
  int values[] = {s.height, s.width, s.escapement, s.weight, s.italic, s.underline, s.strikeOut};
  key.append(reinterpret_cast<const char*>(values), sizeof values);
  key.append(reinterpret_cast<const char*>(&ppu), sizeof ppu);
  return key;
}

std::shared_ptr<const ScaledFont> build(const FontSpec& fontRequest, double ppu) {
  // Qt's font database reads fontconfig's configuration on first use.
  fonts::awaitFontconfig();
  auto result = std::make_shared<ScaledFont>();
  const QString family = installedFamily(fontRequest.face);
  const double ratio = cellRatio(family);

  // Converting to double before negating keeps the lowest int from overflowing. With a ratio of
  // 1.1, a height of -20 becomes a cell of 22 units.
  double cell = fontRequest.height == 0 ? kDefaultCellHeight
                : fontRequest.height > 0 ? fontRequest.height
                                  : -static_cast<double>(fontRequest.height) * ratio;
  double cellPx = std::clamp(cell * ppu, 0.01, kMaxCellPixels);
  const double emPx = cellPx / ratio;
  // Rounding and clamping lose the exact size, and sy restores it below. A 45 pixel cell at ratio
  // 1.1 gives em 40.9, so size 41, a natural cell of 45.1 and sy of about 0.998.
  const int pixelSize = std::clamp(static_cast<int>(std::lround(emPx)), kMinPixelSize, kMaxPixelSize);

  QFont font(family);
  font.setPixelSize(pixelSize);
  font.setWeight(static_cast<QFont::Weight>(std::clamp(fontRequest.weight <= 0 ? 400 : fontRequest.weight, 1, 1000)));
  font.setItalic(fontRequest.italic);
  font.setUnderline(fontRequest.underline);
  font.setStrikeOut(fontRequest.strikeOut);
  font.setKerning(false);
  // Glyph positions must follow the logical grid, not the pixel grid.
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::PreferOutline);
  result->font = font;
  result->metrics = QFontMetricsF(font);
  result->raw = QRawFont::fromFont(font);

  const QFontMetricsF& m = result->metrics;
  const double naturalCell = m.ascent() + m.descent();
  result->sy = naturalCell > 0 ? cellPx / naturalCell : 1.0;
  const double naturalAverage = m.averageCharWidth() > 0 ? m.averageCharWidth() : pixelSize / 2.0;
  if (fontRequest.width == 0) {
    result->sx = result->sy;
  } else {
    const double widthPx = std::min(std::abs(static_cast<double>(fontRequest.width)) * ppu, kMaxCellPixels);
    // The lower bound keeps the scale above zero, so a transform using it can still be inverted.
    result->sx = std::max(widthPx / naturalAverage, 1.0e-4);
  }
  result->ascent = m.ascent() * result->sy;
  result->descent = m.descent() * result->sy;
  result->averageWidth = naturalAverage * result->sx;
  result->maxWidth = m.maxWidth() * result->sx;
  return result;
}

}  // namespace

quint32 ScaledFont::glyph(char32_t c) const {
  if (auto it = glyphs_.find(c); it != glyphs_.end()) return it->second;
  quint32 index = 0;
  if (raw.isValid()) {
    const char32_t text[1] = {c};
    const QString s = QString::fromUcs4(text, 1);
    quint32 indexes[2] = {0, 0};
    int count = 2;
    // A character outside the BMP takes two UTF-16 units but must still yield exactly one glyph.
    // Failures are cached as 0 too.
    if (raw.glyphIndexesForChars(s.constData(), s.size(), indexes, &count) && count == 1) index = indexes[0];
  }
  glyphs_.emplace(c, index);
  return index;
}

double ScaledFont::advance(const QString& text) const {
  if (text.size() == 1) return metrics.horizontalAdvance(text.front()) * sx;
  return metrics.horizontalAdvance(text) * sx;
}

std::shared_ptr<const ScaledFont> scaledFont(const FontSpec& fontRequest, double pixelsPerUnit) {
  // Most recently used first; the map points into the list. Each thread
  // has fonts of its own: Qt's font engines and the glyph tables here are
  // not shared between threads drawing pages at once.
  using Entry = std::pair<std::string, std::shared_ptr<const ScaledFont>>;
  thread_local std::list<Entry> order;
  thread_local std::unordered_map<std::string, std::list<Entry>::iterator> index;

  std::string key = cacheKey(fontRequest, pixelsPerUnit);
  if (auto it = index.find(key); it != index.end()) {
    // Splicing relinks the node without invalidating the iterators held in the index.
    order.splice(order.begin(), order, it->second);
    return it->second->second;
  }
  auto font = build(fontRequest, pixelsPerUnit);
  order.emplace_front(key, font);
  index.emplace(std::move(key), order.begin());
  if (order.size() > kCacheSize) {
    // The index entry goes first, because its key is read from the list node about to be
    // destroyed.
    index.erase(order.back().first);
    order.pop_back();
  }
  return font;
}

}  // namespace tabulon::render
