// The document's cache of 50 fonts, keyed by face, cell size, style and
// escapement. A hit returns the cached font; a miss makes the font and
// puts it in front, dropping the last entry when all 50 are in use.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "document/tabulon_doc.h"
#include "render/surface.h"

namespace tabulon::render {

// Style flags of a font request.
enum FontStyle : unsigned {
  kFontBold = 1,       // weight 700, else 400
  kFontItalic = 2,
  kFontUnderline = 4,
  kFontStrikeOut = 8,
};

struct FontKey {
  std::string face;  // CP932
  int height = 0;    // cell height, device units
  int width = 0;     // average width, 0 = the face's own
  unsigned style = 0;
  int escapement = 0;  // tenths of a degree; orientation is the same
  friend bool operator==(const FontKey&, const FontKey&) = default;
};

// The font a key describes (what a miss creates).
FontSpec makeFont(const FontKey& key);

class FontCache : public document::DocumentCache {
 public:
  static constexpr std::size_t kCapacity = 50;

  FontSpec get(const FontKey& key);
  std::size_t size() const { return entries_.size(); }
  // Fonts made since the cache was created (misses).
  std::size_t created() const { return created_; }
  void clear() override { entries_.clear(); }

 private:
  struct Entry {
    FontKey key;
    FontSpec font;
  };
  std::deque<Entry> entries_;
  std::size_t created_ = 0;
};

}  // namespace tabulon::render
