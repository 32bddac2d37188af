// Image files other than BMP for BMPFILE and WALLPAPER: PNG and JPEG,
// recognised by their first bytes. The core has no decoder for them; a
// layer that has one (render/qt/) installs it at start. BMP files always
// go through the core's own exact reader.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "render/surface.h"

namespace tabulon::render {

enum class ImageKind { Bmp, Png, Jpeg, Unknown };

// The kind of a file from its first bytes.
ImageKind imageKindOf(std::string_view firstBytes);

// Decodes a PNG or JPEG file (UTF-8 path) into 0xAARRGGBB pixels, top row
// first; nothing when it cannot, or when the decoded image would need more
// than `maxBytes`.
using ImageDecoder = std::function<std::optional<Bitmap>(const std::string& path, std::uint64_t maxBytes)>;

// Installs the decoder for the process; an empty one removes it.
void setImageDecoder(ImageDecoder decoder);
const ImageDecoder& imageDecoder();

}  // namespace tabulon::render
