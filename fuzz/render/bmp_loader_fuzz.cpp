// Loads arbitrary bytes as a bitmap file, decodes and draws what loads.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "render/bitmap_file.h"
#include "render/tests/recording_surface.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  const auto file = tabulon::render::loadBitmapFile(in);
  // Input the loader refuses ends here; whatever it accepts has to decode and draw.
  if (!file) return 0;
  const tabulon::render::Bitmap image = tabulon::render::decodeBitmapFile(*file);
  // Each side is cast before the multiplication, so the product is formed in size_t and large
  // dimensions cannot overflow a narrower type.
  if (image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
    __builtin_trap();
  tabulon::render::testing::RecordingSurface surface;
  tabulon::render::drawBitmap(surface, image, {0, 0, 100, -100});
  return 0;
}
