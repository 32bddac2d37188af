// PNG and JPEG for BMPFILE and WALLPAPER through Qt's image readers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "render/surface.h"

namespace tabulon::render {

// Decodes a file with Qt's readers; nothing when it cannot, or when the
// image would need more than `maxBytes` decoded (checked before decoding).
std::optional<Bitmap> decodeImageWithQt(const std::string& path, std::uint64_t maxBytes);

// Makes it the process's image decoder.
void installQtImageDecoder();

}  // namespace tabulon::render
