#include "render/font_cache.h"

#include <algorithm>

namespace tabulon::render {

FontSpec makeFont(const FontKey& key) {
  FontSpec font;
  font.face = key.face;
  font.height = key.height;
  font.width = key.width;
  font.escapement = key.escapement;
  font.orientation = key.escapement;
  font.weight = (key.style & kFontBold) ? 700 : 400;
  font.italic = (key.style & kFontItalic) != 0;
  font.underline = (key.style & kFontUnderline) != 0;
  font.strikeOut = (key.style & kFontStrikeOut) != 0;
  return font;
}

FontSpec FontCache::get(const FontKey& key) {
  // The cell size is compared whole (not packed into 16-bit halves), so
  // two sizes can never share an entry.
  const auto hit = std::find_if(entries_.begin(), entries_.end(),
                                [&](const Entry& e) { return e.key == key; });
  if (hit != entries_.end()) return hit->font;
  if (entries_.size() >= kCapacity) entries_.pop_back();
  entries_.push_front({key, makeFont(key)});
  ++created_;
  return entries_.front().font;
}

}  // namespace tabulon::render
