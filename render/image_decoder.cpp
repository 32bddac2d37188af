/*
 * Tells image formats apart by signature and keeps one decoder slot, whose reference from
 * imageDecoder() also sees later installs.
 */
#include "render/image_decoder.h"

namespace tabulon::render {

namespace {
ImageDecoder& installed() {
  // Constructed empty on first call, so even static initialisers may install one.
  static ImageDecoder decoder;
  return decoder;
}
}  // namespace

ImageKind imageKindOf(std::string_view b) {
  if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M') return ImageKind::Bmp;
  // substr clamps to the data, so shorter input simply compares unequal.
  if (b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return ImageKind::Png;
  if (b.size() >= 3 && b.substr(0, 3) == "\xFF\xD8\xFF") return ImageKind::Jpeg;
  return ImageKind::Unknown;
}

void setImageDecoder(ImageDecoder decoder) { installed() = std::move(decoder); }
const ImageDecoder& imageDecoder() { return installed(); }

}  // namespace tabulon::render
