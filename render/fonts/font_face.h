// One font face from its file, through FreeType: character mapping,
// advances and the vertical metrics, computed the way the system's text
// engine computes them, so that text measured here lines up with text
// drawn by the painter surface.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "render/fonts/face_names.h"
#include "render/fonts/lazy_blocks.h"

struct FT_FaceRec_;  // FreeType's face

namespace tabulon::render::fonts {

// Metrics of a face at a pixel size, in pixels (multiples of 1/64).
struct PixelMetrics {
  double ascent = 0;
  double descent = 0;  // positive below the baseline
  double averageWidth = 0;
  double maxWidth = 0;
};

class FontFace {
 public:
  // The face in `file`, shared and kept for the life of the process (so
  // plain pointers to it stay valid); null when the file cannot be read
  // as a font.
  static std::shared_ptr<const FontFace> open(const FaceFile& file);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const FaceFile& file() const { return file_; }
  // The font file's bytes as FreeType holds them in memory (mapped), for
  // as long as the face lives; empty when FreeType reads it otherwise.
  std::string_view fileBytes() const;
  int unitsPerEm() const { return unitsPerEm_; }
  const std::string& postscriptName() const { return postscriptName_; }
  // The face's own style: bold and italic faces need no synthesis.
  bool bold() const { return bold_; }
  bool italic() const { return italic_; }
  // True when the outlines are CFF (an OpenType font), false for TrueType.
  bool cffOutlines() const { return cff_; }
  // Font box and heights in font units, for the PDF font descriptor.
  struct Box {
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  };
  Box boundingBox() const { return box_; }
  int ascender() const { return ascender_; }
  int descender() const { return descender_; }
  int capHeight() const { return capHeight_; }

  // The glyph of a character, 0 when the face lacks it.
  uint32_t glyph(char32_t c) const;
  // Advance of a glyph in font units.
  int advanceUnits(uint32_t glyph) const;
  // Advance at a pixel size as the text engine reports it, in pixels.
  double advance(uint32_t glyph, int pixelSize) const;
  PixelMetrics metrics(int pixelSize) const;
  // Calls `use` with FreeType's face under this face's lock, to render its
  // glyphs: `use` may set the face's size and transform (nothing here
  // depends on them) and must not call this face's other functions.
  void withFreeTypeFace(const std::function<void(FT_FaceRec_*)>& use) const;
  // Underline position (below the baseline, positive down) and thickness
  // per pixel of em size.
  double underlinePosition() const { return underlinePosition_; }
  double underlineThickness() const { return underlineThickness_; }

 private:
  explicit FontFace(FaceFile file);
  bool load();

  FaceFile file_;
  struct Handle;
  std::unique_ptr<Handle> handle_;  // FreeType's face; not thread-safe, so guarded
  mutable std::mutex mutex_;  // for FreeType's face
  // Characters of the basic plane looked up so far (kUnknown: not yet);
  // read without the lock, from any thread.
  static constexpr uint32_t kUnknown = 0xFFFFFFFFu;
  mutable LazyBlocks planeGlyphs_;
  // Glyph advances in font units, read a block at a time from the
  // horizontal metrics (or asked of FreeType when the face has none).
  mutable LazyBlocks advances_;
  uint32_t glyphCount_ = 0;
  uint32_t horizontalMetrics_ = 0;  // full hmtx entries; 0: ask FreeType
  int lastAdvance_ = 0;             // of the last full entry, for the glyphs after it
  void readAdvances(uint32_t first, std::atomic<uint32_t>* entries) const;
  int unitsPerEm_ = 1000;
  std::string postscriptName_;
  bool cff_ = false;
  bool bold_ = false;
  bool italic_ = false;
  Box box_;
  int ascender_ = 0, descender_ = 0, capHeight_ = 0;
  // Line metrics the text engine uses: the OS/2 typographic or Windows
  // values, else the horizontal header's.
  int lineAscent_ = 0, lineDescent_ = 0;
  bool lineDescentNegated_ = false;
  int averageWidthUnits_ = 0;  // OS/2 xAvgCharWidth; 0 when absent
  int maxAdvanceUnits_ = 0;
  double underlinePosition_ = 0.1, underlineThickness_ = 0.05;
};

}  // namespace tabulon::render::fonts
