// PNG and JPEG files decoded without Qt (libpng, libjpeg), as the
// decoder of render/image_decoder.h: the image replaces what is under it,
// as a BMP does, so transparent parts become white paper.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "render/surface.h"

namespace tabulon::render::raster {

// The file (UTF-8 path) as 0xFFRRGGBB pixels, top row first; nothing when
// it is no PNG or JPEG, is broken, or its pixels would need more than
// `maxBytes`. A JPEG is turned as its Exif orientation says.
std::optional<Bitmap> decodeImageFile(const std::string& path, std::uint64_t maxBytes);

// Makes decodeImageFile the process's decoder.
void installImageDecoder();

}  // namespace tabulon::render::raster
