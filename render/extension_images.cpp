// BMPFILE, WALLPAPER and the barcodes.
#include <algorithm>
#include <cctype>

#include "render/barcode_drawing.h"
#include "render/bitmap_cache.h"
#include "render/bitmap_file.h"
#include "render/command_drawing.h"
#include "render/coordinates.h"
#include "render/extension_commands.h"

namespace tabulon::render {
namespace {

using barcode::BarcodeType;
using document::Axis;

std::shared_ptr<const Bitmap> loadThroughCache(RenderContext& ctx, std::string_view name) {
  PageSource& source = ctx.source;
  // The cache is asked with the name as the record writes it; the name is resolved to a path only
  // inside the loader, and an empty name fails before that. The shared pointer keeps the image
  // alive while the caller draws it, even if the cache lets go of it.
  return source.bitmapCache().get(name, [&source](std::string_view n) -> std::optional<Bitmap> {
    if (n.empty()) return std::nullopt;
    return loadBitmapImage(source.resolveFile(n));
  });
}

int scaledPixels(int pixels, int zoom) { return saturate(static_cast<long long>(pixels) * zoom / 100); }

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// "draw" 1, "drawex" 4, "draw" + number n, anything else 0.
int textMode(std::string_view option) {
  const std::string o = lower(option);
  if (o == "draw") return 1;
  if (o == "drawex") return 4;
  if (o.size() > 4 && o.compare(0, 4, "draw") == 0) {
    long long n = 0;
    // Reads digits up to the first other character, so "draw2" gives 2, "draw12x" gives 12 and
    // "drawx" gives 0. The cap at 2^31 on each turn keeps a long row of digits from overflowing;
    // saturate then brings the value into range.
    for (std::size_t i = 4; i < o.size() && o[i] >= '0' && o[i] <= '9'; ++i) n = std::min(n * 10 + (o[i] - '0'), 1LL << 31);
    return saturate(n);
  }
  return 0;
}

// kCommandBarcode is absent because its type is named in the record, not fixed by the command
// number.
std::optional<BarcodeType> fixedType(int command) {
  switch (command) {
    case document::kCommandBarcodeJan: return BarcodeType::JAN;
    case document::kCommandBarcodeNw7: return BarcodeType::NW7;
    case document::kCommandBarcodeItf: return BarcodeType::ITF;
    case document::kCommandBarcodeCode39: return BarcodeType::CODE39;
    case document::kCommandBarcodeJan8: return BarcodeType::JAN8;
    case document::kCommandBarcodeUpce: return BarcodeType::UPCE;
    case document::kCommandBarcodePost: return BarcodeType::POST;
    case document::kCommandBarcodeCode128: return BarcodeType::CODE128;
    case document::kCommandBarcodeEan128: return BarcodeType::EAN128;
    case document::kCommandBarcodeQr: return BarcodeType::QR;
    default: return std::nullopt;
  }
}

}  // namespace

void drawBitmapCommand(RenderContext& ctx, const CommandRecord& r) {
  const bool wallpaper = r.command == document::kCommandWallpaper;
  if (wallpaper && ctx.kind == SurfaceKind::Printer) return;  // screen and preview only
  const std::shared_ptr<const Bitmap> image = loadThroughCache(ctx, r.arg(1).text);
  if (!image) return;
  const ScaleContext c = scaleContext(ctx);
  // WALLPAPER takes only a size, in arguments 2 and 3, and is pinned to the origin; BMPFILE has
  // its position there and its size in 4 and 5.
  const CommandArgument& w = r.arg(wallpaper ? 2 : 4);
  const CommandArgument& h = r.arg(wallpaper ? 3 : 5);
  const int x = wallpaper ? 0 : positionX(c, r.arg(2));
  const int y = wallpaper ? 0 : positionY(c, r.arg(3));
  // A size of 0 (or none) is one pixel per hundredth of an inch at 100 %.
  const int width = w.value == 0 ? scaledPixels(image->width, ctx.zoom) : extent(c, w, Axis::X);
  // Width and height fall back separately, so giving just one does not keep the image's
  // proportions.
  const int height = h.value == 0 ? scaledPixels(image->height, ctx.zoom) : extent(c, h, Axis::Y);
  drawBitmap(ctx.surface, *image, Rect{x, y, saturate(static_cast<long long>(x) + width),
                                       saturate(static_cast<long long>(y) - height)});
}

void drawBarcodeCommand(RenderContext& ctx, const CommandRecord& r) {
  const bool named = r.command == document::kCommandBarcode;
  std::optional<BarcodeType> type = named ? barcode::barcodeTypeFromName(r.arg(2).text) : fixedType(r.command);
  if (!type) return;  // an unknown type name draws nothing
  const int first = named ? 3 : 2;  // argument of x
  const std::string& data = r.arg(1).text;
  CommandArgument xArg = r.arg(first), yArg = r.arg(first + 1);
  CommandArgument wArg, hArg, option;
  // The postal command carries only data and position, so its size and option stay empty. The test
  // is on the command, not the type, so a POST code named through BARCODE still reads them.
  if (r.command != document::kCommandBarcodePost) {
    wArg = r.arg(first + 2);
    hArg = r.arg(first + 3);
    option = r.arg(first + 4);
  }

  int mode = 0, level = 0;
  if (*type == BarcodeType::QR) {
    level = std::clamp(option.value, 0, 3);
    // One size given serves both sides; if both are 0, both stay 0.
    if (wArg.value == 0) wArg = hArg;
    if (hArg.value == 0) hArg = wArg;
  } else {
    mode = textMode(option.text);
  }

  const ScaleContext c = scaleContext(ctx);
  const int x = positionX(c, xArg);
  const int y = positionY(c, yArg);
  int width = extent(c, wArg, Axis::X);
  // Negative, since y falls going down the page; x + width and y + height then give the far
  // corner.
  int height = -extent(c, hArg, Axis::Y);
  if (width == 0 || height == 0) {
    // Fills in only the missing side: a natural width of 200 at a zoom of 50 becomes 100, while a
    // size given in the record is kept.
    const barcode::NaturalSize natural = barcode::barcodeNaturalSize(*type, data, mode, level, 0, true, -1);
    if (width == 0) width = scaledPixels(natural.width, ctx.zoom);
    if (height == 0) height = -scaledPixels(natural.height, ctx.zoom);
  }
  Surface& surface = ctx.surface;
  const Rect rect{x, y, saturate(static_cast<long long>(x) + width), saturate(static_cast<long long>(y) + height)};
  if (!surface.rectVisible(rect)) return;
  TextStateKeeper keep(surface);
  // This bit is set by "draw2" or "draw3" but not by "draw" (1) or "drawex" (4); for QR, mode
  // stays 0.
  if (mode & 2) surface.selectFont(ctx.pageFont);  // the human-readable text in the page's font
  drawBarcode(surface, x, y, width, height, *type, data, mode, level, 0, true, -1);
}

}  // namespace tabulon::render
