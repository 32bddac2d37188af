// Writing a page image as a PNG file with libpng: 8-bit grey or RGB,
// fast filtering and zlib's fastest level (pages are mostly white).
#pragma once

#include <QImage>

#include <string>

namespace tabulon::print {

// Writes `page` (RGB32) to `path`, as grey when `grey` (the page has no
// colour) else as RGB, marked with `dpi`. False when the file cannot be
// written; a partly written file is left for the caller to remove.
bool writePng(const std::string& path, const QImage& page, bool grey, int dpi);
// The same into the open file `fd`, which stays open.
bool writePng(int fd, const QImage& page, bool grey, int dpi);

}  // namespace tabulon::print
