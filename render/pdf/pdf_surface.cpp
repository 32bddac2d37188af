#include "render/pdf/pdf_surface.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "text/cp932.h"
#include "render/fonts/utf32.h"
#include "render/pdf/pdf_objects.h"
#include "render/pdf/text_layout.h"
#include "render/text_placement.h"

namespace tabulon::render::pdf {
namespace {

// Fonts are sized for the resolution the PDF pages were drawn at by the
// painter surface, so both give the same glyph sizes and positions.
constexpr double kFontPixelsPerUnit = 12.0;

// Synthetic italic: the slant of the glyphs' vertical strokes.
constexpr double kSlant = 0.2;
// Synthetic bold: the outline stroked with this share of the em size.
constexpr double kEmboldenStroke = 1.0 / 24.0;
constexpr int kMaxImageEdge = 20000;

bool isNearWhite(uint32_t p) {
  return ((p >> 16) & 0xFF) >= 250 && ((p >> 8) & 0xFF) >= 250 && (p & 0xFF) >= 250;
}

// UTF-32 from CP932 bytes, through UTF-8.
std::u32string decode(std::string_view cp932) { return fonts::utf8ToUtf32(text::cp932ToUtf8Lossy(cp932)); }

std::string colour(Color c, const char* op) {
  std::string s;
  appendNumber(s, c.r / 255.0);
  appendNumber(s, c.g / 255.0);
  appendNumber(s, c.b / 255.0);
  return s + op + "\n";
}

uint64_t hashBytes(const void* data, size_t size, uint64_t h = 1469598103934665603ull) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

struct Vec {
  double x = 0, y = 0;
};

// One glyph of a run of text, placed in logical units (y upward).
struct PlacedGlyph {
  const fonts::FontFace* face = nullptr;  // faces live as long as the process
  uint32_t glyph = 0;
  char32_t c = 0;
  Vec origin;
};

}  // namespace

struct PdfSurface::Impl {
  EmbeddedFonts& fonts;
  PageFrame frame;
  ImageSurfaceFactory imageFactory;
  std::shared_ptr<const fonts::ScaledFace> face;

  std::string page;  // operators outside any marked run
  struct Span {
    bool open = false;
    std::string ops;
    std::u32string text;
    int escapement = 0;
    int lastX = 0;
    int lastY = 0;
    double cell = 0;
  } span;

  // The text object being written.
  bool inText = false;
  bool inArray = false;
  double matrix[4] = {0, 0, 0, 0};
  Vec next;           // where the next glyph would stand without adjustment
  Vec direction;      // unit vector along the baseline
  int fontIndex = -1; // the font set by Tf
  int renderMode = 0;

  // Graphics state known to be set.
  std::optional<Color> fill, stroke;
  std::optional<double> lineWidth;
  bool roundCaps = false;

  // Solid fills in a row of one colour, written as one path.
  std::optional<Color> fillsColour;
  std::string fills;

  std::vector<int> fontsUsed;
  std::vector<std::shared_ptr<const ImageObject>> images;
  std::unordered_map<uint64_t, size_t> imageIndex;
  std::vector<PatternUse> patterns;

  Impl(EmbeddedFonts& f, const PageFrame& fr, ImageSurfaceFactory factory)
      : fonts(f), frame(fr), imageFactory(std::move(factory)) {}

  std::string& out() { return span.open ? span.ops : page; }

  void endTextObject() {
    if (inArray) out() += "] TJ\n";
    if (inText) out() += "ET\n";
    inArray = inText = false;
  }
  void flushFills() {
    if (!fillsColour) return;
    const Color c = *fillsColour;
    fillsColour.reset();
    setFill(c);
    out() += fills;
    out() += "f\n";
    fills.clear();
  }
  // Before any operator that is neither a glyph nor a fill of the pending colour.
  void settle() {
    endTextObject();
    flushFills();
  }
  void setFill(Color c) {
    if (fill == c) return;
    fill = c;
    out() += colour(c, "rg");
  }
  void setStroke(Color c) {
    if (stroke == c) return;
    stroke = c;
    out() += colour(c, "RG");
  }
  void setLineWidth(double w) {
    if (lineWidth == w) return;
    lineWidth = w;
    out() += number(w) + " w\n";
  }
  // Saves and restores the graphics state around `body`.
  template <class Body>
  void isolated(Body body) {
    settle();
    const auto saved = std::make_tuple(fill, stroke, lineWidth, roundCaps, fontIndex, renderMode);
    out() += "q\n";
    body();
    endTextObject();
    out() += "Q\n";
    std::tie(fill, stroke, lineWidth, roundCaps, fontIndex, renderMode) = saved;
  }

  void rect(std::string& s, double x0, double y0, double x1, double y1) {
    appendNumber(s, std::min(x0, x1));
    appendNumber(s, std::min(y0, y1));
    appendNumber(s, std::abs(x1 - x0));
    appendNumber(s, std::abs(y1 - y0));
    s += "re\n";
  }

  int patternIndex(int density, Color c) {
    const PatternUse use{density, c};
    auto it = std::find(patterns.begin(), patterns.end(), use);
    if (it == patterns.end()) {
      patterns.push_back(use);
      it = patterns.end() - 1;
    }
    return static_cast<int>(it - patterns.begin());
  }

  // Fills the current path description `path` with a brush.
  void fillPath(const std::string& path, const Brush& brush, RasterOp op) {
    if (brush.style == Brush::Style::Null) return;
    settle();
    if (brush.style == Brush::Style::Solid) {
      // AND with white leaves the page as it is; other colours cover it.
      if (op == RasterOp::And && brush.color == Color::white()) return;
      setFill(brush.color);
      out() += path + "f\n";
      return;
    }
    if (brush.pattern < 1 || brush.pattern > 8) return;
    if (op == RasterOp::Copy || !(brush.background == Color::white())) {
      setFill(brush.background);
      out() += path + "f\n";
    }
    out() += "/Pattern cs /P" + std::to_string(patternIndex(brush.pattern, brush.color)) + " scn\n" + path + "f\n";
    fill.reset();
  }
  void strokePath(const std::string& path, const Pen& pen) {
    if (pen.style == Pen::Style::Null) return;
    strokeWith(path, pen.color, pen.width > 0 ? pen.width : 0);
  }
  void strokeWith(const std::string& path, Color c, double width) {
    settle();
    setStroke(c);
    setLineWidth(width);
    if (!roundCaps) {
      out() += "1 J 1 j\n";
      roundCaps = true;
    }
    out() += path + "S\n";
  }

  // What this page draws, numbered in the order first drawn. The content
  // holds the page's own codes and font numbers until numberGlyphs() has
  // the document's fonts give theirs, in that same order: pages numbered in
  // page order make the same file whichever thread drew them first.
  struct UseHash {
    size_t operator()(const EmbeddedFonts::Use& u) const {
      return hashBytes(&u.width, sizeof u.width,
                       hashBytes(&u.c, sizeof u.c, hashBytes(&u.glyph, sizeof u.glyph, std::hash<const void*>{}(u.face))));
    }
  };
  std::vector<EmbeddedFonts::Use> uses;  // by the page's own code
  std::unordered_map<EmbeddedFonts::Use, uint32_t, UseHash> useIndex;
  std::vector<const fonts::FontFace*> faces;  // by the page's own font number
  // Where a code's four hex digits or a font's number stand in the content.
  struct Mark {
    size_t at = 0;
    uint32_t local = 0;
    bool font = false;
  };
  std::vector<Mark> pageMarks;  // in `page`
  std::vector<Mark> spanMarks;  // in `span.ops`
  std::vector<Mark>& marks() { return span.open ? spanMarks : pageMarks; }
  bool numbered = false;

  uint32_t codeOf(const PlacedGlyph& g, int width) {
    const EmbeddedFonts::Use use{g.face, g.glyph, g.c, width};
    const auto [it, added] = useIndex.try_emplace(use, static_cast<uint32_t>(uses.size()));
    if (added) uses.push_back(use);
    return it->second;
  }
  int fontOf(const fonts::FontFace* face) const {
    return static_cast<int>(std::find(faces.begin(), faces.end(), face) - faces.begin());
  }
  void addFont(const fonts::FontFace* face) {
    if (fontOf(face) == static_cast<int>(faces.size())) faces.push_back(face);
  }

  // The glyph written last, while its run goes on: when the next glyph
  // of the run stands further along the same baseline, the last one's
  // code is changed to one whose advance reaches it, so readers see the
  // characters next to each other however far apart the cells put them.
  struct LastGlyph {
    bool set = false;
    std::vector<Mark>* marks = nullptr;  // where its code goes
    size_t mark = 0;
    PlacedGlyph g;
    double em = 0;  // em size along the baseline, logical
    double natural = 0;
    Vec direction;
  } last;
  static void writeCode(char* at, uint32_t code) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (int i = 0; i < 4; ++i) at[i] = kHex[(code >> (12 - 4 * i)) & 0xF];
  }
  void reachFromLast(const Vec& origin, const Vec& dir) {
    if (!last.set) return;
    const LastGlyph l = last;
    last.set = false;
    if (std::abs(dir.x - l.direction.x) > 1e-9 || std::abs(dir.y - l.direction.y) > 1e-9) return;
    const double dx = origin.x - l.g.origin.x, dy = origin.y - l.g.origin.y;
    const double along = dx * dir.x + dy * dir.y, across = -dx * dir.y + dy * dir.x;
    if (along <= 0 || std::abs(across) > l.em) return;
    constexpr double kPerEm = EmbeddedFonts::kWidthsPerEm;
    const double units = along / l.em * kPerEm;
    // A difference no reader notices is left to the text array's adjustment.
    if (std::abs(units - l.natural / l.em * kPerEm) < kPerEm / 1000 || units > 100 * kPerEm) return;
    const int width = static_cast<int>(std::lround(units));
    (*l.marks)[l.mark].local = codeOf(l.g, width);
    const double reach = width / kPerEm * l.em;
    next = {l.g.origin.x + dir.x * reach, l.g.origin.y + dir.y * reach};
  }

  // Writes one glyph into the text object, continuing the current array
  // when it stands on the same line in the same font.
  // An invisible glyph is only there to be read (text shown by an image).
  void glyph(const PlacedGlyph& g, const fonts::ScaledFace& sf, int escapement, Color c, bool invisible = false) {
    flushFills();
    const double angle = escapement % 3600 == 0 ? 0 : escapement / 10.0 * std::numbers::pi / 180.0;
    const double cs = std::cos(angle), sn = std::sin(angle);
    reachFromLast(g.origin, {cs, sn});
    const uint32_t code = codeOf(g, EmbeddedFonts::kNaturalWidth);
    addFont(g.face);
    const int index = fontOf(g.face);
    const double ex = sf.pixelSize * sf.sx / kFontPixelsPerUnit;  // em sizes, logical
    const double ey = sf.pixelSize * sf.sy / kFontPixelsPerUnit;
    const double k = sf.slant ? kSlant : 0.0;
    const double m[4] = {ex * cs, ex * sn, ex * k * cs - ey * sn, ex * k * sn + ey * cs};
    const int mode = invisible ? 3 : sf.embolden ? 2 : 0;

    std::string& o = out();
    if (!inText) {
      o += "BT\n";
      inText = true;
      inArray = false;
      matrix[0] = matrix[1] = matrix[2] = matrix[3] = 0;
    }
    if (!(fill == c)) {
      if (inArray) o += "] TJ\n";
      inArray = false;
      setFill(c);
    }
    if (mode == 2) {
      if (!(stroke == c)) {
        if (inArray) o += "] TJ\n";
        inArray = false;
        setStroke(c);
      }
      const double w = ey * kEmboldenStroke;
      if (lineWidth != w) {
        if (inArray) o += "] TJ\n";
        inArray = false;
        setLineWidth(w);
      }
    }
    if (renderMode != mode) {
      if (inArray) o += "] TJ\n";
      inArray = false;
      o += std::to_string(mode) + " Tr\n";
      renderMode = mode;
    }
    if (fontIndex != index) {
      if (inArray) o += "] TJ\n";
      inArray = false;
      o += "/F";
      marks().push_back({o.size(), static_cast<uint32_t>(index), true});
      o += std::to_string(index) + " 1 Tf\n";
      fontIndex = index;
    }
    const bool sameMatrix = std::equal(m, m + 4, matrix);
    // Along the baseline from where the glyph would stand by itself.
    const double along = (g.origin.x - next.x) * direction.x + (g.origin.y - next.y) * direction.y;
    const double across = -(g.origin.x - next.x) * direction.y + (g.origin.y - next.y) * direction.x;
    if (inArray && sameMatrix && std::abs(across) < 1e-3 && std::abs(along) < 1e4) {
      const double adjust = -along / ex * 1000.0;
      if (std::abs(adjust) >= 0.005) o += number(adjust, 2) + " ";
    } else {
      if (inArray) o += "] TJ\n";
      std::copy(m, m + 4, matrix);
      for (const double v : m) appendNumber(o, v, 5);
      appendNumber(o, g.origin.x);
      appendNumber(o, g.origin.y);
      o += "Tm [";
      inArray = true;
      direction = {cs, sn};
    }
    std::vector<Mark>& codeMarks = marks();
    codeMarks.push_back({o.size() + 1, code, false});
    o += "<0000>";
    // The font's own advance, as the PDF viewer will apply it.
    const double natural = g.face->advanceUnits(g.glyph) / static_cast<double>(g.face->unitsPerEm()) * ex;
    next = {g.origin.x + direction.x * natural, g.origin.y + direction.y * natural};
    last = LastGlyph{true, &codeMarks, codeMarks.size() - 1, g, ex, natural, direction};
  }

  // Adds an image object for the bitmap (once per distinct bitmap) and
  // returns its resource position.
  size_t image(const Bitmap& bitmap, bool darkOnly) {
    const size_t count = static_cast<size_t>(bitmap.width) * bitmap.height;
    uint64_t key = hashBytes(bitmap.pixels.data(), count * sizeof(uint32_t));
    key = hashBytes(&bitmap.width, sizeof bitmap.width, key);
    key = hashBytes(&bitmap.height, sizeof bitmap.height, key);
    key = hashBytes(&darkOnly, sizeof darkOnly, key);
    if (auto it = imageIndex.find(key); it != imageIndex.end()) return it->second;
    auto object = std::make_shared<ImageObject>();
    object->key = key;
    object->width = bitmap.width;
    object->height = bitmap.height;
    bool gray = true;
    for (size_t i = 0; i < count && gray; ++i) {
      const uint32_t p = bitmap.pixels[i];
      gray = ((p >> 16) & 0xFF) == ((p >> 8) & 0xFF) && ((p >> 8) & 0xFF) == (p & 0xFF);
    }
    object->gray = gray;
    std::string samples;
    samples.reserve(count * (gray ? 1 : 3));
    std::string mask;
    if (darkOnly) mask.reserve(count);
    for (size_t i = 0; i < count; ++i) {
      const uint32_t p = bitmap.pixels[i];
      if (gray) {
        samples += static_cast<char>(p & 0xFF);
      } else {
        samples += static_cast<char>((p >> 16) & 0xFF);
        samples += static_cast<char>((p >> 8) & 0xFF);
        samples += static_cast<char>(p & 0xFF);
      }
      if (darkOnly) mask += static_cast<char>(isNearWhite(p) ? 0 : 255);
    }
    object->pixels = deflate(samples, 6);
    if (darkOnly) object->mask = deflate(mask, 6);
    images.push_back(std::move(object));
    imageIndex.emplace(key, images.size() - 1);
    return images.size() - 1;
  }
};

PdfSurface::PdfSurface(EmbeddedFonts& fonts, const PageFrame& frame, ImageSurfaceFactory images)
    : impl_(std::make_unique<Impl>(fonts, frame, std::move(images))) {
  fontSpec_.face = "\x82\x6c\x82\x72 \x96\xbe\x92\xa9";  // "ＭＳ 明朝" in CP932
  fontSpec_.height = 15;
  // Logical units on the paper: 1/100 inch, origin at the printable
  // area's top-left corner, y upward.
  std::string& o = impl_->page;
  o += "q\n0.72 0 0 0.72 ";
  appendNumber(o, originXPoints(frame));
  appendNumber(o, originYPoints(frame));
  o += "cm\n";
}

PdfSurface::~PdfSurface() = default;

double PdfSurface::pixelsPerUnit() const { return kFontPixelsPerUnit; }

void PdfSurface::closeSpan() {
  Impl& d = *impl_;
  d.last.set = false;
  if (!d.span.open) return;
  d.settle();
  d.span.open = false;
  if (!d.span.text.empty()) d.page += "/Span << /ActualText " + textString(d.span.text) + " >> BDC\n";
  for (Impl::Mark m : d.spanMarks) {
    m.at += d.page.size();
    d.pageMarks.push_back(m);
  }
  d.spanMarks.clear();
  d.page += d.span.ops;
  if (!d.span.text.empty()) d.page += "EMC\n";
  d.span.ops.clear();
  d.span.text.clear();
}

void PdfSurface::numberGlyphs() {
  Impl& d = *impl_;
  if (d.numbered) return;
  closeSpan();
  d.settle();
  d.page += "Q\n";
  d.numbered = true;
  const std::vector<EmbeddedFonts::Code> codes = d.fonts.use(d.uses);
  std::vector<int> fontNumbers(d.faces.size(), 0);
  std::vector<bool> known(d.faces.size(), false);
  for (size_t i = 0; i < d.uses.size(); ++i) {
    const auto font = static_cast<size_t>(d.fontOf(d.uses[i].face));
    if (font >= known.size() || known[font]) continue;
    known[font] = true;
    fontNumbers[font] = codes[i].font;
    d.fontsUsed.push_back(codes[i].font);
  }
  // The document's codes and font numbers in place of the page's: over
  // them where the font numbers are as long (most pages), else in a copy.
  std::vector<std::string> fontNames(d.faces.size());
  bool sameLengths = true;
  for (size_t font = 0; font < d.faces.size(); ++font) {
    fontNames[font] = std::to_string(fontNumbers[font]);
    sameLengths = sameLengths && fontNames[font].size() == std::to_string(font).size();
  }
  const auto placeholder = [](const Impl::Mark& m) {
    return m.font ? std::to_string(m.local).size() : size_t{4};
  };
  std::string copy;
  if (!sameLengths) copy.reserve(d.page.size() + d.pageMarks.size());
  size_t from = 0;
  for (const Impl::Mark& m : d.pageMarks) {
    char digits[4];
    std::string_view replacement;
    if (m.font) {
      replacement = fontNames[m.local];
    } else {
      Impl::writeCode(digits, codes[m.local].code);
      replacement = {digits, sizeof digits};
    }
    if (sameLengths) {
      std::copy(replacement.begin(), replacement.end(), d.page.begin() + static_cast<std::ptrdiff_t>(m.at));
      continue;
    }
    copy.append(d.page, from, m.at - from);
    copy += replacement;
    from = m.at + placeholder(m);
  }
  if (!sameLengths) {
    copy.append(d.page, from);
    d.page = std::move(copy);
  }
  d.pageMarks.clear();
}

PageContent PdfSurface::finish() {
  numberGlyphs();
  Impl& d = *impl_;
  PageContent page;
  page.frame = d.frame;
  page.content = deflate(d.page, 6);
  page.fonts = std::move(d.fontsUsed);
  page.images = std::move(d.images);
  page.patterns = std::move(d.patterns);
  d.page.clear();
  return page;
}

void PdfSurface::selectFont(const FontSpec& font) {
  if (font == fontSpec_ && impl_->face) return;
  fontSpec_ = font;
  impl_->face.reset();
}

namespace {
const fonts::ScaledFace& faceOf(std::shared_ptr<const fonts::ScaledFace>& face, const FontSpec& font) {
  if (!face) face = fonts::scaledFace(font, kFontPixelsPerUnit);
  return *face;
}

// Each character's glyph (from a fallback face when the face lacks it)
// and advance in unscaled pixels.
struct ShapedText {
  std::vector<const fonts::FontFace*> faces;
  std::vector<uint32_t> glyphs;
  std::vector<double> advances;
  double width = 0;
};
ShapedText shape(const fonts::ScaledFace& sf, const std::u32string& text) {
  ShapedText s;
  for (const char32_t c : text) {
    const fonts::FontFace* face = sf.face.get();
    uint32_t g = face ? face->glyph(c) : 0;
    if (g == 0 && face && c >= 0x20) {
      if (auto other = fonts::FontFace::open(fonts::fallbackFaceFile(sf.family, c))) {
        if (const uint32_t og = other->glyph(c)) {
          face = other.get();
          g = og;
        }
      }
    }
    const double a = face ? face->advance(g, sf.pixelSize) : 0;
    s.faces.push_back(face);
    s.glyphs.push_back(g);
    s.advances.push_back(a);
    s.width += a;
  }
  return s;
}
}  // namespace

TextMetrics PdfSurface::textMetrics() {
  const fonts::ScaledFace& f = faceOf(impl_->face, fontSpec_);
  TextMetrics m;
  m.height = static_cast<int>(std::lround(f.cellHeight() / kFontPixelsPerUnit));
  m.ascent = static_cast<int>(std::lround(f.ascent / kFontPixelsPerUnit));
  m.descent = m.height - m.ascent;
  m.averageWidth = static_cast<int>(std::lround(f.averageWidth / kFontPixelsPerUnit));
  m.maxWidth = static_cast<int>(std::lround(f.maxWidth / kFontPixelsPerUnit));
  return m;
}

Size PdfSurface::measureText(std::string_view text) {
  const fonts::ScaledFace& f = faceOf(impl_->face, fontSpec_);
  const ShapedText s = shape(f, decode(text));
  return {static_cast<int>(std::lround(s.width * f.sx / kFontPixelsPerUnit)),
          static_cast<int>(std::lround(f.cellHeight() / kFontPixelsPerUnit))};
}

void PdfSurface::textOut(int x, int y, std::string_view text) {
  if (text.empty()) return;
  Impl& d = *impl_;
  const fonts::ScaledFace& f = faceOf(d.face, fontSpec_);
  if (!f.valid) return;
  const std::u32string chars = decode(text);
  const ShapedText s = shape(f, chars);
  const double ppu = kFontPixelsPerUnit;

  // The first glyph's origin relative to the point, in the font's
  // unscaled frame (y downward), as the painter surface places it.
  const TextPlacement placed = textPlacement(textAlign_, s.width, f.natural.ascent, f.natural.descent);
  const double dx = placed.dx, baseline = placed.baseline;

  // A character drawn by itself continues the run of the characters
  // before it when it stands further right on the same line (a new line
  // starts left of where the last one ended, or lower by more than a
  // cell); a longer text is a run of its own.
  const double cell = f.cellHeight() / ppu;
  const bool single = chars.size() == 1;
  const bool continues = single && d.span.open && d.span.escapement == fontSpec_.escapement && x > d.span.lastX &&
                         std::abs(y - d.span.lastY) < std::max(cell, d.span.cell);
  if (!continues) closeSpan();
  if (!d.span.open) {
    d.settle();
    d.span.open = true;
    d.span.escapement = fontSpec_.escapement;
  }
  d.span.text += chars;
  d.span.lastX = x;
  d.span.lastY = y;
  d.span.cell = cell;

  const int escapement = fontSpec_.escapement;
  const double angle = escapement % 3600 == 0 ? 0 : escapement / 10.0 * std::numbers::pi / 180.0;
  const Vec u{std::cos(angle), std::sin(angle)};  // along the baseline
  const Vec n{-u.y, u.x};                         // up from the baseline
  const auto at = [&](double fx, double fy) {     // font frame (unscaled, y down) to logical
    const double ax = fx * f.sx / ppu, ay = fy * f.sy / ppu;
    return Vec{x + u.x * ax - n.x * ay, y + u.y * ax - n.y * ay};
  };

  if (backgroundMode_ == BackgroundMode::Opaque) {
    const Vec p0 = at(dx, baseline - f.natural.ascent), p1 = at(dx + s.width, baseline - f.natural.ascent);
    const Vec p2 = at(dx + s.width, baseline + f.natural.descent), p3 = at(dx, baseline + f.natural.descent);
    std::string path;
    for (const Vec& p : {p0, p1, p2, p3}) {
      appendNumber(path, p.x);
      appendNumber(path, p.y);
      path += &p == &p0 ? "m\n" : "l\n";
    }
    path += "h\n";
    d.fillPath(path, Brush{Brush::Style::Solid, backgroundColor_}, RasterOp::Copy);
  }

  double pen = dx;
  for (size_t i = 0; i < chars.size(); ++i) {
    if (s.faces[i]) {
      PlacedGlyph g{s.faces[i], s.glyphs[i], chars[i], at(pen, baseline)};
      d.glyph(g, f, escapement, textColor_);
    }
    pen += s.advances[i];
  }

  // Decorations as lines of the font's thickness.
  const auto decoration = [&](double offset) {
    const double thickness = std::max(f.face->underlineThickness() * f.pixelSize, 1.0) * f.sy / ppu;
    const Vec a = at(dx, baseline + offset), b = at(dx + s.width, baseline + offset);
    std::string path;
    appendNumber(path, a.x);
    appendNumber(path, a.y);
    path += "m ";
    appendNumber(path, b.x);
    appendNumber(path, b.y);
    path += "l\n";
    d.strokeWith(path, textColor_, thickness);
  };
  if (fontSpec_.underline) decoration(f.face->underlinePosition() * f.pixelSize);
  if (fontSpec_.strikeOut) decoration(-f.natural.ascent / 3);
  if (!single) closeSpan();
}

int PdfSurface::drawText(std::string_view text, Rect& rect, unsigned format) {
  Impl& d = *impl_;
  const fonts::ScaledFace& f = faceOf(d.face, fontSpec_);
  const double ppu = kFontPixelsPerUnit;
  std::u32string chars = decode(text);
  if (!(format & kFormatNoPrefix)) chars = withoutMnemonics(chars);
  const bool single = format & kFormatSingleLine;
  if (single)
    for (char32_t& c : chars)
      if (c == U'\n') c = U' ';
  for (char32_t& c : chars)
    if (c == U'\t' && !(format & kFormatExpandTabs)) c = U' ';
  const ShapedText s = shape(f, chars);
  std::vector<double> widths(s.advances.size());
  for (size_t i = 0; i < widths.size(); ++i) widths[i] = s.advances[i] * f.sx / ppu;

  const double left = std::min(rect.left, rect.right), right = std::max(rect.left, rect.right);
  const double top = std::max(rect.top, rect.bottom), bottom = std::min(rect.top, rect.bottom);
  const std::vector<TextLine> lines = layoutLines(chars, widths, right - left, format & kFormatWordBreak, single);
  const double lineHeight = f.cellHeight() / ppu;
  const double height = lineHeight * static_cast<double>(lines.size());
  double widest = 0;
  for (const auto& l : lines) widest = std::max(widest, l.width);

  if (format & kFormatCalcRect) {
    const int w = static_cast<int>(std::lround(widest));
    const int h = static_cast<int>(std::lround(height));
    const bool upward = rect.top >= rect.bottom;
    rect.right = rect.left + w;
    rect.bottom = upward ? rect.top - h : rect.top + h;
    return h;
  }

  double yoff = 0;
  if (single && (format & kFormatVCenter)) {
    yoff = ((top - bottom) - height) / 2;
  } else if (single && (format & kFormatBottom)) {
    yoff = (top - bottom) - height;
  }
  closeSpan();
  const bool clip = !(format & kFormatNoClip);
  const auto body = [&] {
    if (clip) {
      std::string& o = d.out();
      d.rect(o, left, bottom, right, top);
      o += "W n\n";
    }
    const FontSpec saved = fontSpec_;
    const unsigned align = textAlign_;
    const BackgroundMode mode = backgroundMode_;
    if (backgroundMode_ == BackgroundMode::Opaque && !lines.empty()) {
      // Behind the text's extent, inside the rectangle.
      double x0 = right, x1 = left;
      for (const auto& l : lines) {
        const double xoff = (format & kFormatCenter)  ? ((right - left) - l.width) / 2
                            : (format & kFormatRight) ? (right - left) - l.width
                                                      : 0;
        x0 = std::min(x0, left + xoff);
        x1 = std::max(x1, left + xoff + l.width);
      }
      std::string path;
      d.rect(path, std::max(x0, left), std::max(top - yoff - height, bottom), std::min(x1, right),
             std::min(top - yoff, top));
      d.fillPath(path, Brush{Brush::Style::Solid, backgroundColor_}, RasterOp::Copy);
    }
    backgroundMode_ = BackgroundMode::Transparent;
    textAlign_ = kAlignLeft | kAlignTop;
    fontSpec_.escapement = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      const TextLine& l = lines[i];
      double xoff = 0;
      if (format & kFormatCenter) {
        xoff = ((right - left) - l.width) / 2;
      } else if (format & kFormatRight) {
        xoff = (right - left) - l.width;
      }
      const double lineTop = top - yoff - lineHeight * static_cast<double>(i);
      // Each line is one run, placed at its fractional position.
      d.span.open = true;
      d.span.escapement = 0;
      d.span.text = chars.substr(l.begin, l.end - l.begin);
      double pen = 0;
      for (size_t k = l.begin; k < l.end; ++k) {
        if (s.faces[k]) {
          const Vec origin{left + xoff + pen, lineTop - f.ascent / ppu};
          d.glyph(PlacedGlyph{s.faces[k], s.glyphs[k], chars[k], origin}, f, 0, textColor_);
        }
        pen += widths[k];
      }
      closeSpan();
    }
    fontSpec_ = saved;
    textAlign_ = align;
    backgroundMode_ = mode;
  };
  if (clip) {
    // The span must close inside the saved state, so text goes to the page.
    d.isolated(body);
  } else {
    body();
  }
  return static_cast<int>(std::lround(height));
}

void PdfSurface::imageText(const RectF& box, std::string_view text) {
  Impl& d = *impl_;
  const double ppu = kFontPixelsPerUnit;
  const double left = std::min(box.left, box.right), width = std::abs(box.right - box.left);
  const double top = std::max(box.top, box.bottom), height = std::abs(box.top - box.bottom);
  if (text.empty() || width <= 0 || height <= 0) return;
  FontSpec font;
  font.face = fontSpec_.face;
  font.height = std::max(1, static_cast<int>(std::lround(height)));
  const std::shared_ptr<const fonts::ScaledFace> sized = fonts::scaledFace(font, ppu);
  if (!sized || !sized->valid) return;
  const std::u32string chars = decode(text);
  const ShapedText s = shape(*sized, chars);
  if (s.width <= 0 || sized->cellHeight() <= 0) return;
  // The face stretched so that the text fills the box exactly.
  fonts::ScaledFace fitted = *sized;
  fitted.sx = width * ppu / s.width;
  fitted.sy = sized->sy * height * ppu / sized->cellHeight();
  fitted.embolden = fitted.slant = false;
  closeSpan();
  d.settle();
  d.span.open = true;
  d.span.escapement = 0;
  d.span.text = chars;
  double pen = 0;
  for (size_t i = 0; i < chars.size(); ++i) {
    if (s.faces[i]) {
      const Vec origin{left + pen * fitted.sx / ppu, top - fitted.natural.ascent * fitted.sy / ppu};
      d.glyph(PlacedGlyph{s.faces[i], s.glyphs[i], chars[i], origin}, fitted, 0, textColor_, true);
    }
    pen += s.advances[i];
  }
  closeSpan();
}

void PdfSurface::lineTo(int x, int y) {
  const Point from = position_;
  position_ = {x, y};
  if (pen_.style == Pen::Style::Null) return;
  std::string path;
  appendNumber(path, from.x);
  appendNumber(path, from.y);
  path += "m ";
  appendNumber(path, x);
  appendNumber(path, y);
  path += "l\n";
  impl_->strokePath(path, pen_);
}

namespace {

struct Box {
  double left, bottom, right, top;
  double cx() const { return (left + right) / 2; }
  double cy() const { return (bottom + top) / 2; }
  double rx() const { return (right - left) / 2; }
  double ry() const { return (top - bottom) / 2; }
};
Box box(const Rect& r) {
  return {static_cast<double>(std::min(r.left, r.right)), static_cast<double>(std::min(r.top, r.bottom)),
          static_cast<double>(std::max(r.left, r.right)), static_cast<double>(std::max(r.top, r.bottom))};
}

void point(std::string& s, double x, double y, const char* op) {
  appendNumber(s, x);
  appendNumber(s, y);
  s += op;
  s += '\n';
}

// Cubic Bezier segments of the ellipse arc from angle a0 sweeping `sweep`
// (radians, counter-clockwise), starting where the path already is.
void arcSegments(std::string& s, const Box& b, double a0, double sweep) {
  const int parts = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (std::numbers::pi / 2) - 1e-9)));
  const double step = sweep / parts;
  const double k = 4.0 / 3.0 * std::tan(step / 4);
  for (int i = 0; i < parts; ++i) {
    const double t0 = a0 + step * i, t1 = t0 + step;
    const double x0 = std::cos(t0), y0 = std::sin(t0), x1 = std::cos(t1), y1 = std::sin(t1);
    appendNumber(s, b.cx() + b.rx() * (x0 - k * y0));
    appendNumber(s, b.cy() + b.ry() * (y0 + k * x0));
    appendNumber(s, b.cx() + b.rx() * (x1 + k * y1));
    appendNumber(s, b.cy() + b.ry() * (y1 - k * x1));
    appendNumber(s, b.cx() + b.rx() * x1);
    appendNumber(s, b.cy() + b.ry() * y1);
    s += "c\n";
  }
}

// The angle of a radial point on the ellipse of `b`, counter-clockwise.
double radialAngle(const Box& b, Point p) {
  const double dx = p.x - b.cx(), dy = p.y - b.cy();
  return (b.rx() > 0 && b.ry() > 0) ? std::atan2(dy / b.ry(), dx / b.rx()) : std::atan2(dy, dx);
}

// Start and counter-clockwise sweep (0 < sweep <= 2 pi) from one radial point to another.
std::pair<double, double> arcSpan(const Box& b, Point from, Point to) {
  const double start = radialAngle(b, from);
  double sweep = radialAngle(b, to) - start;
  while (sweep <= 1e-12) sweep += 2 * std::numbers::pi;
  return {start, sweep};
}

}  // namespace

void PdfSurface::rectangle(const Rect& r) {
  std::string path;
  const Box b = box(r);
  impl_->rect(path, b.left, b.bottom, b.right, b.top);
  impl_->fillPath(path, brush_, RasterOp::Copy);
  impl_->strokePath(path, pen_);
}

void PdfSurface::ellipse(const Rect& r) {
  const Box b = box(r);
  std::string path;
  point(path, b.right, b.cy(), "m");
  arcSegments(path, b, 0, 2 * std::numbers::pi);
  path += "h\n";
  impl_->fillPath(path, brush_, RasterOp::Copy);
  impl_->strokePath(path, pen_);
}

void PdfSurface::roundRect(const Rect& r, int cornerWidth, int cornerHeight) {
  const Box b = box(r);
  const double rx = std::min(std::abs(cornerWidth) / 2.0, b.rx());
  const double ry = std::min(std::abs(cornerHeight) / 2.0, b.ry());
  std::string path;
  if (rx <= 0 || ry <= 0) {
    impl_->rect(path, b.left, b.bottom, b.right, b.top);
  } else {
    const double pi = std::numbers::pi;
    const auto corner = [&](double cx, double cy, double a0) {
      arcSegments(path, Box{cx - rx, cy - ry, cx + rx, cy + ry}, a0, pi / 2);
    };
    point(path, b.right, b.top - ry, "m");
    corner(b.right - rx, b.top - ry, 0);
    point(path, b.left + rx, b.top, "l");
    corner(b.left + rx, b.top - ry, pi / 2);
    point(path, b.left, b.bottom + ry, "l");
    corner(b.left + rx, b.bottom + ry, pi);
    point(path, b.right - rx, b.bottom, "l");
    corner(b.right - rx, b.bottom + ry, 3 * pi / 2);
    path += "h\n";
  }
  impl_->fillPath(path, brush_, RasterOp::Copy);
  impl_->strokePath(path, pen_);
}

void PdfSurface::arc(const Rect& r, Point start, Point end) {
  const Box b = box(r);
  const auto [a0, sweep] = arcSpan(b, start, end);
  std::string path;
  point(path, b.cx() + b.rx() * std::cos(a0), b.cy() + b.ry() * std::sin(a0), "m");
  arcSegments(path, b, a0, sweep);
  impl_->strokePath(path, pen_);
}

void PdfSurface::pie(const Rect& r, Point start, Point end) {
  const Box b = box(r);
  const auto [a0, sweep] = arcSpan(b, start, end);
  std::string path;
  point(path, b.cx(), b.cy(), "m");
  point(path, b.cx() + b.rx() * std::cos(a0), b.cy() + b.ry() * std::sin(a0), "l");
  arcSegments(path, b, a0, sweep);
  path += "h\n";
  impl_->fillPath(path, brush_, RasterOp::Copy);
  impl_->strokePath(path, pen_);
}

void PdfSurface::fillRect(const Rect& r, const Brush& brush, RasterOp op) {
  fillRectF(RectF{static_cast<double>(r.left), static_cast<double>(r.top), static_cast<double>(r.right),
                  static_cast<double>(r.bottom)},
            brush, op);
}

bool PdfSurface::fillRectF(const RectF& r, const Brush& brush, RasterOp op) {
  Impl& d = *impl_;
  if (r.left == r.right || r.top == r.bottom) return true;
  if (brush.style == Brush::Style::Solid) {
    if (op == RasterOp::And && brush.color == Color::white()) return true;
    // Solid fills in a row of one colour become one path of rectangles.
    d.endTextObject();
    if (d.fillsColour && !(*d.fillsColour == brush.color)) d.flushFills();
    d.fillsColour = brush.color;
    d.rect(d.fills, r.left, r.bottom, r.right, r.top);
    return true;
  }
  std::string path;
  d.rect(path, r.left, r.bottom, r.right, r.top);
  d.fillPath(path, brush, op);
  return true;
}

void PdfSurface::stretchBitmap(const Rect& dest, const Bitmap& bitmap, RasterOp op) {
  if (bitmap.width <= 0 || bitmap.height <= 0 || bitmap.width > kMaxImageEdge || bitmap.height > kMaxImageEdge ||
      bitmap.pixels.size() < static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height))
    return;
  const Box b = box(dest);
  if (b.right - b.left <= 0 || b.top - b.bottom <= 0) return;
  Impl& d = *impl_;
  const size_t index = d.image(bitmap, op == RasterOp::And);
  d.isolated([&] {
    std::string& o = d.out();
    appendNumber(o, b.right - b.left);
    o += "0 0 ";
    appendNumber(o, b.top - b.bottom);
    appendNumber(o, b.left);
    appendNumber(o, b.bottom);
    o += "cm /I" + std::to_string(index) + " Do\n";
  });
}

bool PdfSurface::rectVisible(const Rect& r) const {
  const PageFrame& f = impl_->frame;
  const Box b = box(r);
  return b.left <= f.printableWidth && b.right >= 0 && b.bottom <= 0 && b.top >= -f.printableHeight;
}

std::unique_ptr<ImageSurface> PdfSurface::createImageSurface(int width, int height) {
  return impl_->imageFactory ? impl_->imageFactory(width, height) : nullptr;
}

}  // namespace tabulon::render::pdf
