/*
 * Opens font files through FreeType and answers questions about their glyphs, advances and line
 * metrics. open() keeps one shared face per path and index; load() fills its plain fields before
 * another thread can see it, so those are later read without a lock. Glyph numbers and advances
 * are instead looked up on demand and kept in the LazyBlocks tables. Two locks guard FreeType:
 * libraryMutex() for making and freeing faces, and each face's mutex_ for later calls on it. Pixel
 * values are worked out in integers from font units, so they don't depend on a size set on the
 * FreeType face.
 */
#include "render/fonts/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <map>
#include <vector>

namespace tabulon::render::fonts {
namespace {

constexpr unsigned kUseTypoMetrics = 0x80;  // OS/2 fsSelection bit 7

// FreeType's fixed-point helpers, written out so that values computed
// without a sized face match a sized one exactly.
int64_t divFix(int64_t a, int64_t b) { return (a * 65536 + b / 2) / b; }
// Rounds halves away from zero, the same way for both signs: 3 x 1 / 2 gives 2 and -3 x 1 / 2
// gives -2.
int64_t mulDiv(int64_t a, int64_t b, int64_t c) {
  const int64_t p = a * b;
  return p >= 0 ? (p + c / 2) / c : -((-p + c / 2) / c);
}
int64_t mulFix(int64_t a, int64_t b) { return mulDiv(a, b, 65536); }
// To the nearest whole pixel in 1/64 units: 1008 (15.75 pixels) becomes 1024 (16).
int64_t pixRound(int64_t v) { return (v + 32) & ~int64_t{63}; }

// A design value at a pixel size as the text engine's fixed point gives
// it: round(value x size) in 1/64, divided by the em size with rounding.
double engineScaled(int64_t value, int pixelSize, int unitsPerEm) {
  const int64_t raw = value * pixelSize * 64;
  const int64_t em = int64_t{unitsPerEm} * 64;
  // For 880 units at 15 pixels and 1000 units per em, raw is 844800 and em 64000, so scaled is 845
  // and the result 13.203125 pixels. Negative values are rounded on their magnitude, so a
  // descender rounds like an ascender.
  const int64_t scaled = raw * 64 >= 0 ? (raw * 64 + em / 2) / em : -((-raw * 64 + em / 2) / em);
  return static_cast<double>(scaled) / 64.0;
}

// FreeType's faces are made and freed under their library's lock.
std::mutex& libraryMutex() {
  // Never destroyed, so that a Handle freed while the program ends can still lock it.
  static auto& m = *new std::mutex;
  return m;
}

FT_Library library() {
  // Set up once, by the first caller; a failure is kept as null, and load() then refuses every
  // face.
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    return FT_Init_FreeType(&l) == 0 ? l : nullptr;
  }();
  return lib;
}

}  // namespace

struct FontFace::Handle {
  FT_Face face = nullptr;
  ~Handle() {
    if (!face) return;
    std::lock_guard lock(libraryMutex());
    FT_Done_Face(face);
  }
};

std::shared_ptr<const FontFace> FontFace::open(const FaceFile& file) {
  // Never destroyed: the set-up thread may still be opening faces while
  // the program ends.
  static auto& mutex = *new std::mutex;
  // Failed opens are stored too, as null, so a file that could not be read is not tried again.
  static auto& cache = *new std::map<std::pair<std::string, int>, std::shared_ptr<const FontFace>>;
  const auto key = std::make_pair(file.path, file.index);
  {
    std::lock_guard lock(mutex);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
  }
  // Loaded without the lock, so that threads opening different faces do
  // not wait for each other; should two load the same face, the first one
  // stored is the one every caller gets.
  std::shared_ptr<FontFace> face(new FontFace(file));
  if (!face->load()) face.reset();
  std::lock_guard lock(mutex);
  // emplace leaves an entry that is already there alone, so a thread that loaded the same face
  // second returns the stored one and drops its own.
  return cache.emplace(key, std::move(face)).first->second;
}

FontFace::FontFace(FaceFile file) : file_(std::move(file)) {}
FontFace::~FontFace() = default;

bool FontFace::load() {
  if (!library() || file_.path.empty()) return false;
  handle_ = std::make_unique<Handle>();
  {
    std::lock_guard lock(libraryMutex());
    if (FT_New_Face(library(), file_.path.c_str(), file_.index, &handle_->face) != 0) return false;
  }
  FT_Face f = handle_->face;
  // The em size is a divisor in all the scaling below, so zero is refused here.
  if (!FT_IS_SCALABLE(f) || f->units_per_EM == 0) return false;
  unitsPerEm_ = f->units_per_EM;
  if (const char* name = FT_Get_Postscript_Name(f)) postscriptName_ = name;
  if (postscriptName_.empty()) postscriptName_ = "Font";
  FT_ULong length = 0;
  bold_ = (f->style_flags & FT_STYLE_FLAG_BOLD) != 0;
  italic_ = (f->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  // With no buffer and a length of 0, FreeType only reports the table's size.
  cff_ = FT_Load_Sfnt_Table(f, TTAG_CFF, 0, nullptr, &length) == 0 && length > 0;
  box_ = {static_cast<int>(f->bbox.xMin), static_cast<int>(f->bbox.yMin), static_cast<int>(f->bbox.xMax),
          static_cast<int>(f->bbox.yMax)};
  // Capped at the size of advances_, so that a glyph below glyphCount_ is always a valid index
  // into it.
  glyphCount_ = static_cast<uint32_t>(std::clamp<FT_Long>(f->num_glyphs, 0, LazyBlocks::kEntries));
  // Advances straight from the horizontal metrics table are what FreeType
  // reports for an unscaled glyph of an SFNT face without variations, and
  // far quicker to read for a large Japanese face than asking glyph by glyph.
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(f, FT_SFNT_HHEA));
  if (hhea && hhea->number_Of_HMetrics != 0 && !FT_HAS_MULTIPLE_MASTERS(f)) {
    const uint32_t metrics = hhea->number_Of_HMetrics;
    unsigned char last[2];
    FT_ULong size = 0;
    FT_ULong two = sizeof last;
    // A full entry is four bytes, the advance in the first two. With 3 entries the table needs at
    // least 12 bytes and the last advance is read at offset 8. If either call fails,
    // horizontalMetrics_ stays 0 and readAdvances() asks FreeType instead.
    if (FT_Load_Sfnt_Table(f, TTAG_hmtx, 0, nullptr, &size) == 0 && size >= FT_ULong{metrics} * 4 &&
        FT_Load_Sfnt_Table(f, TTAG_hmtx, FT_Long{metrics - 1} * 4, last, &two) == 0) {
      horizontalMetrics_ = metrics;
      lastAdvance_ = (last[0] << 8) | last[1];
    }
  }
  ascender_ = f->ascender;
  descender_ = f->descender;
  maxAdvanceUnits_ = f->max_advance_width;
  // Without a positive thickness both underline fields keep their defaults. The position changes
  // sign because FreeType counts up from the baseline: -100 in an em of 1000 becomes 0.1.
  if (f->underline_thickness > 0) {
    underlinePosition_ = -static_cast<double>(f->underline_position) / unitsPerEm_;
    underlineThickness_ = static_cast<double>(f->underline_thickness) / unitsPerEm_;
  }

  // Later sources override earlier ones: FreeType's own values, then the horizontal header, then
  // OS/2. lineDescentNegated_ must be set along with lineDescent_, since it tells metrics()
  // whether the stored descent is negative below the baseline.
  lineAscent_ = f->ascender;
  lineDescent_ = f->descender;
  lineDescentNegated_ = true;
  if (const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(f, FT_SFNT_HHEA))) {
    lineAscent_ = hhea->Ascender;
    lineDescent_ = hhea->Descender;
  }
  capHeight_ = ascender_;
  // FreeType marks a missing OS/2 table with version 0xFFFF.
  if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2)); os2 && os2->version != 0xFFFF) {
    averageWidthUnits_ = os2->xAvgCharWidth;
    if (os2->version >= 2 && os2->sCapHeight > 0) capHeight_ = os2->sCapHeight;
    // With this bit set the Windows values are not consulted, even when both typographic ones are
    // zero; the earlier values then stay.
    if (os2->fsSelection & kUseTypoMetrics) {
      if (os2->sTypoAscender != 0 || os2->sTypoDescender != 0) {
        lineAscent_ = os2->sTypoAscender;
        lineDescent_ = os2->sTypoDescender;
        lineDescentNegated_ = true;
      }
    } else if (os2->usWinAscent != 0 || os2->usWinDescent != 0) {
      lineAscent_ = os2->usWinAscent;
      lineDescent_ = os2->usWinDescent;
      // usWinDescent is already positive below the baseline.
      lineDescentNegated_ = false;
    }
  }
  return true;
}

void FontFace::withFreeTypeFace(const std::function<void(FT_FaceRec_*)>& use) const {
  if (!handle_ || !handle_->face) return;
  // std::mutex is not recursive: a glyph() call from `use` could lock it again on the same thread.
  std::lock_guard lock(mutex_);
  use(handle_->face);
}

std::string_view FontFace::fileBytes() const {
  const FT_Stream stream = handle_ && handle_->face ? handle_->face->stream : nullptr;
  if (!stream || !stream->base || stream->size == 0) return {};
  return {reinterpret_cast<const char*>(stream->base), stream->size};
}

uint32_t FontFace::glyph(char32_t c) const {
  std::atomic<uint32_t>* known = nullptr;
  // Characters beyond the basic plane have no table entry and are looked up under the lock each
  // time.
  if (c < LazyBlocks::kEntries) {
    known = &planeGlyphs_.at(static_cast<uint32_t>(c), [](uint32_t, std::atomic<uint32_t>* entries) {
      // Zero cannot mark an empty entry, as it is the answer for a character the face lacks.
      for (uint32_t i = 0; i < LazyBlocks::kBlock; ++i) entries[i].store(kUnknown, std::memory_order_relaxed);
    });
    const uint32_t g = known->load(std::memory_order_relaxed);
    if (g != kUnknown) return g;
  }
  uint32_t g = 0;
  {
    std::lock_guard lock(mutex_);
    g = FT_Get_Char_Index(handle_->face, c);
  }
  // Two threads may look up the same character at once; both store the same number.
  if (known) known->store(g, std::memory_order_relaxed);
  return g;
}

// Runs inside LazyBlocks::at(), which holds the table's lock, and then takes mutex_. Code that
// holds mutex_ must therefore not ask for advances, or the two locks are taken in opposite orders.
void FontFace::readAdvances(uint32_t first, std::atomic<uint32_t>* entries) const {
  uint32_t advances[LazyBlocks::kBlock] = {};
  // The last block may be partly used: with 300 glyphs, the block at 256 ends at 300 and its other
  // entries stay 0.
  const uint32_t end = std::min(first + LazyBlocks::kBlock, glyphCount_);
  std::lock_guard lock(mutex_);
  FT_Face f = handle_->face;
  if (horizontalMetrics_ > 0) {
    // Glyphs past the last full entry take its advance.
    const uint32_t full = std::min(end, horizontalMetrics_);
    for (uint32_t g = first; g < end; ++g) advances[g - first] = static_cast<uint32_t>(lastAdvance_);
    // Also keeps full - first from wrapping below zero when the whole block lies past the full
    // entries.
    if (first < full) {
      unsigned char table[LazyBlocks::kBlock * 4];
      FT_ULong length = FT_ULong{full - first} * 4;
      if (FT_Load_Sfnt_Table(f, TTAG_hmtx, FT_Long{first} * 4, table, &length) == 0) {
        for (uint32_t g = first; g < full; ++g) {
          const size_t at = size_t{g - first} * 4;
          advances[g - first] = (static_cast<uint32_t>(table[at]) << 8) | table[at + 1];
        }
      }
    }
  } else {
    for (uint32_t g = first; g < end; ++g) {
      FT_Fixed advance = 0;
      if (FT_Get_Advance(f, g, FT_LOAD_NO_SCALE, &advance) == 0)
        advances[g - first] = static_cast<uint32_t>(static_cast<int>(advance));
    }
  }
  // Relaxed stores are enough, since LazyBlocks publishes the finished block with a release store.
  for (uint32_t i = 0; i < LazyBlocks::kBlock; ++i) entries[i].store(advances[i], std::memory_order_relaxed);
}

int FontFace::advanceUnits(uint32_t glyph) const {
  if (glyph >= glyphCount_) return 0;
  const std::atomic<uint32_t>& entry =
      advances_.at(glyph, [this](uint32_t first, std::atomic<uint32_t>* entries) { readAdvances(first, entries); });
  return static_cast<int>(entry.load(std::memory_order_relaxed));
}

double FontFace::advance(uint32_t glyph, int pixelSize) const {
  // The unhinted ("linear") advance: 16.16 pixels, cut to 1/64.
  const int64_t xScale = divFix(int64_t{pixelSize} * 64, unitsPerEm_);
  // 500 units at 15 pixels in an em of 1000: xScale is 62915, linear 491523, and the shift leaves
  // 480/64 = 7.5 pixels.
  const int64_t linear = mulDiv(advanceUnits(glyph), xScale, 64);
  return static_cast<double>(linear >> 10) / 64.0;
}

PixelMetrics FontFace::metrics(int pixelSize) const {
  PixelMetrics m;
  m.ascent = engineScaled(lineAscent_, pixelSize, unitsPerEm_);
  m.descent = engineScaled(lineDescent_, pixelSize, unitsPerEm_);
  if (lineDescentNegated_) m.descent = -m.descent;
  const int64_t xScale = divFix(int64_t{pixelSize} * 64, unitsPerEm_);
  if (averageWidthUnits_ > 0) {
    m.averageWidth = engineScaled(averageWidthUnits_, pixelSize, unitsPerEm_);
  } else {
    m.averageWidth = advance(glyph(U'x'), pixelSize);
  }
  // Unlike the other metrics, this one is rounded to whole pixels.
  m.maxWidth = static_cast<double>(pixRound(mulFix(maxAdvanceUnits_, xScale))) / 64.0;
  return m;
}

}  // namespace tabulon::render::fonts
