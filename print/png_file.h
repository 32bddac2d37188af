// Writing a page image as a PNG file: 8-bit grey or RGB, every row with
// the up filter, and zlib's fastest level with run-length matching (pages
// are mostly white). The rows are compressed in bands of a fixed height
// that are deflated independently and joined into the one stream, so
// that other threads may take bands of a page; the file's bytes are the
// same whoever compresses which band.
#pragma once

#include <QImage>

#include <functional>
#include <string>

namespace tabulon::print {

// Runs a piece of the work on some other thread, some time (or never:
// the writer does what no other thread took).
using PngHelper = std::function<void(std::function<void()> work)>;

// Writes `page` (RGB32) to `path`, as grey when `grey` (the page has no
// colour) else as RGB, marked with `dpi`. False when the file cannot be
// written; a partly written file is left for the caller to remove.
bool writePng(const std::string& path, const QImage& page, bool grey, int dpi, const PngHelper& helper = {});
// The same into the open file `fd`, which stays open.
bool writePng(int fd, const QImage& page, bool grey, int dpi, const PngHelper& helper = {});

}  // namespace tabulon::print
