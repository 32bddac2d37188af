/*
 * Checks the bitmap loader, the decoder, drawBitmap and the image cache against bytes and pictures
 * made in memory. The format tests fill a BmpSpec, let buildBmp turn it into file bytes, and pass
 * those through load or image. Loading may refuse a file and give nothing; decoding takes a loaded
 * file and returns a picture whose row 0 is the top one. The cache tests pass in their own loader
 * functions, so they need no files and control the size and the number of loads.
 */
#include "render/bitmap_file.h"

#include <gtest/gtest.h>

#include <sstream>

#include "render/bitmap_cache.h"
#include "render/tests/bmp_builder.h"
#include "render/tests/recording_surface.h"

namespace tabulon::render {
namespace {

using testing::BmpSpec;
using testing::buildBmp;

std::optional<BitmapFile> load(const std::string& bytes) {
  std::istringstream in(bytes);
  return loadBitmapFile(in);
}

std::optional<Bitmap> image(const BmpSpec& layout) {
  auto file = load(buildBmp(layout));
  if (!file) return std::nullopt;
  return decodeBitmapFile(*file);
}

// Decoded pixels are 0xAARRGGBB with alpha at 255, even where the fourth stored byte is 0 or 0x80.
constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF,
                        kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;

TEST(BitmapFile, TwentyFourBitRowsAreStoredBottomFirst) {
  BmpSpec s;
  s.width = 2;
  s.height = 2;
  // bottom row: red, green; top row: blue, white; rows padded to 8 bytes
  s.pixels = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};
  auto file = load(buildBmp(s));
  ASSERT_TRUE(file);
  EXPECT_TRUE(file->colours.empty());
  EXPECT_EQ(file->header.sizeImage, 16u);  // computed when the file gave 0
  const Bitmap img = decodeBitmapFile(*file);
  ASSERT_EQ(img.width, 2);
  ASSERT_EQ(img.height, 2);
  EXPECT_EQ(img.at(0, 0), kBlue);
  EXPECT_EQ(img.at(1, 0), kWhite);
  EXPECT_EQ(img.at(0, 1), kRed);
  EXPECT_EQ(img.at(1, 1), kGreen);
}

TEST(BitmapFile, TopDownRows) {
  BmpSpec s;
  s.width = 1;
  // A negative height marks rows stored from the top down, so the first stored row must come out
  // at y = 0. Each row is 3 bytes of pixel and 1 of padding.
  s.height = -2;
  s.pixels = {0, 0, 255, 0, 255, 0, 0, 0};
  auto img = image(s);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->at(0, 0), kRed);
  EXPECT_EQ(img->at(0, 1), kBlue);
}

TEST(BitmapFile, IndexedDepthsUseTheirColourTable) {
  struct Case {
    std::uint16_t bits;
    std::vector<std::uint8_t> row;  // one row of 4 pixels: 0, 1, 1, 0 (index 1 = red)
    std::size_t colours;
  };
  // Pixels are packed from the high bits down: 0x60 is 0110 0000 at 1 bit, and 0x01 0x10 holds the
  // digits 0, 1, 1, 0 at 4 bits. The zeros after them pad the row to 4 bytes.
  for (const Case& c : {Case{1, {0x60, 0, 0, 0}, 2}, Case{4, {0x01, 0x10, 0, 0}, 16},
                        Case{8, {0, 1, 1, 0}, 256}}) {
    BmpSpec s;
    s.width = 4;
    s.bitCount = c.bits;
    // The spec leaves clrUsed at 0, which means a full table, so every entry has to be written.
    // The loader then puts the real count in the header.
    s.palette.assign(c.colours, 0x000000);
    s.palette[1] = 0xFF0000;
    s.pixels = c.row;
    auto file = load(buildBmp(s));
    ASSERT_TRUE(file) << c.bits;
    EXPECT_EQ(file->header.clrUsed, c.colours);
    const Bitmap img = decodeBitmapFile(*file);
    EXPECT_EQ(img.at(0, 0), kBlack) << c.bits;
    EXPECT_EQ(img.at(1, 0), kRed) << c.bits;
    EXPECT_EQ(img.at(2, 0), kRed) << c.bits;
    EXPECT_EQ(img.at(3, 0), kBlack) << c.bits;
  }
}

TEST(BitmapFile, SixteenAndThirtyTwoBit) {
  BmpSpec s555;  // default 5-5-5
  s555.bitCount = 16;
  // As a little-endian value this is 0x7C00, all five red bits set. The 31 they hold must widen to
  // 255, not to 31 x 8 = 248.
  s555.pixels = {0x00, 0x7C, 0, 0};  // red
  EXPECT_EQ(image(s555)->at(0, 0), kRed);

  BmpSpec s565;  // bit fields after the 40-byte header
  s565.bitCount = 16;
  s565.compression = kBitmapBitFields;
  s565.masks = {0xF800, 0x07E0, 0x001F};
  s565.pixels = {0xE0, 0x07, 0, 0};  // green
  EXPECT_EQ(image(s565)->at(0, 0), kGreen);

  BmpSpec s32;  // BGRX
  s32.bitCount = 32;
  s32.pixels = {0xFF, 0x00, 0x00, 0x00};
  EXPECT_EQ(image(s32)->at(0, 0), kBlue);

  BmpSpec v5;  // masks inside a 124-byte header, alpha ignored
  v5.bitCount = 32;
  v5.headerSize = 124;
  v5.compression = kBitmapBitFields;
  // The stored bytes read as 0x800000FF. The red mask picks the low byte, 255, and the 0x80 lies
  // outside all three masks.
  v5.masks = {0x000000FF, 0x0000FF00, 0x00FF0000};  // RGBA byte order
  v5.pixels = {0xFF, 0x00, 0x00, 0x80};
  EXPECT_EQ(image(v5)->at(0, 0), kRed);
}

TEST(BitmapFile, RunLengthCompression) {
  BmpSpec rle8;
  rle8.width = 4;
  rle8.height = 2;
  rle8.bitCount = 8;
  rle8.compression = kBitmapRle8;
  rle8.clrUsed = 3;
  rle8.palette = {0xFFFFFF, 0xFF0000, 0x0000FF};
  // bottom row: 2 x red, then literal blue, red; end of line; top row:
  // move 1 right, then 1 x blue; end of bitmap
  rle8.pixels = {2, 1, 0, 3, 2, 1, 2, 0, 0, 0, 0, 2, 1, 0, 1, 2, 0, 1};
  // In the codes above, 0 followed by 0, 1 or 2 is an end of line, end of bitmap or move, so a
  // literal run needs at least three pixels. The run is therefore 2, 1, 2 and a padding byte; its
  // third pixel would land in column 4 of a 4-pixel row and is dropped.
  rle8.sizeImage = static_cast<std::uint32_t>(rle8.pixels.size());
  auto img = image(rle8);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->at(0, 1), kRed);
  EXPECT_EQ(img->at(1, 1), kRed);
  EXPECT_EQ(img->at(2, 1), kBlue);
  EXPECT_EQ(img->at(3, 1), kRed);
  EXPECT_EQ(img->at(0, 0), kWhite);  // skipped pixels take entry 0
  EXPECT_EQ(img->at(1, 0), kBlue);

  // Size, palette and clrUsed carry over from the first case. The code 4, 0x12 draws four pixels
  // that take the digits 1 and 2 in turn.
  BmpSpec rle4 = rle8;
  rle4.bitCount = 4;
  rle4.compression = kBitmapRle4;
  // 4 pixels alternating red, blue; end of bitmap
  rle4.pixels = {4, 0x12, 0, 1};
  rle4.sizeImage = 4;
  img = image(rle4);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->at(0, 1), kRed);
  EXPECT_EQ(img->at(1, 1), kBlue);
  EXPECT_EQ(img->at(2, 1), kRed);
  EXPECT_EQ(img->at(3, 1), kBlue);
}

TEST(BitmapFile, RefusesWhatItCannotDraw) {
  // This file is 54 bytes long, 14 of file header and 40 of info header, so the cuts at 10 and 30
  // below end inside one or the other.
  const std::string good = buildBmp(BmpSpec{});
  struct Case {
    const char* name;
    std::string bytes;
  };
  auto with = [](auto change) {
    BmpSpec s;
    change(s);
    return buildBmp(s);
  };
  std::string notBm = good;
  notBm[0] = 'X';
  // Sizes are limited as stored and as decoded. The last case needs only 5000 bytes x 40000 rows =
  // 200 MB in the file, but 6.4 GB at 4 bytes a decoded pixel.
  const Case cases[] = {
      {"empty", ""},
      {"not BM", notBm},
      {"truncated file header", good.substr(0, 10)},
      {"truncated info header", good.substr(0, 30)},
      {"core header", with([](BmpSpec& s) { s.headerSize = 12; })},
      {"zero width", with([](BmpSpec& s) { s.width = 0; })},
      {"negative width", with([](BmpSpec& s) { s.width = -5; })},
      {"zero height", with([](BmpSpec& s) { s.height = 0; })},
      {"bit count 2", with([](BmpSpec& s) { s.bitCount = 2; })},
      {"bit count 0", with([](BmpSpec& s) { s.bitCount = 0; })},
      {"unknown compression", with([](BmpSpec& s) { s.compression = 4; })},
      {"RLE8 on 24 bits", with([](BmpSpec& s) { s.compression = kBitmapRle8; })},
      {"top-down RLE", with([](BmpSpec& s) { s.bitCount = 8; s.compression = kBitmapRle8; s.height = -1; })},
      {"over 256 MB of rows", with([](BmpSpec& s) { s.width = 100000; s.height = 100000; })},
      {"over 256 MB of image size", with([](BmpSpec& s) { s.sizeImage = 0xFFFFFFFF; })},
      {"over 256 MB of colours", with([](BmpSpec& s) { s.bitCount = 8; s.clrUsed = 0x20000000; })},
      {"over 256 MB decoded", with([](BmpSpec& s) { s.bitCount = 1; s.width = 40000; s.height = 40000; })},
  };
  for (const Case& c : cases) EXPECT_FALSE(load(c.bytes)) << c.name;
}

TEST(BitmapFile, ShortDataLoadsWithTheRestBlank) {
  BmpSpec s;
  s.width = 2;
  s.height = 2;
  s.pixels = {0, 0, 255};  // only the first pixel of the bottom row
  auto img = image(s);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->at(0, 1), kRed);
  EXPECT_EQ(img->at(1, 1), kBlack);
  EXPECT_EQ(img->at(0, 0), kBlack);

  BmpSpec lying = s;  // a pixel offset far past the end of the file
  std::string bytes = buildBmp(lying);
  // Bytes 10 to 13 hold the pixel offset, low byte first. It changes from 54 to 0x00FFFFFF in a
  // file of 57 bytes.
  bytes[10] = '\xFF';
  bytes[11] = '\xFF';
  bytes[12] = '\xFF';
  auto file = load(bytes);
  ASSERT_TRUE(file);
  EXPECT_TRUE(file->pixels.empty());
  EXPECT_EQ(decodeBitmapFile(*file).pixels.size(), 4u);
}

TEST(BitmapFile, PixelDataFollowsTheTableWithoutAnOffset) {
  BmpSpec s;
  s.bitCount = 8;
  s.clrUsed = 2;
  s.palette = {0x000000, 0x00FF00};
  s.pixels = {1, 0, 0, 0};
  // With an offset of 0 the data is expected right after the table, at byte 14 + 40 + 2 x 4 = 62.
  s.pixelOffset = false;
  EXPECT_EQ(image(s)->at(0, 0), kGreen);
}

TEST(BitmapFile, DrawStretchesIntoTheRectangle) {
  testing::RecordingSurface surface;
  Bitmap img;
  img.width = 3;
  img.height = 2;
  img.pixels.assign(6, kWhite);
  drawBitmap(surface, img, Rect{10, -20, 40, -60});
  ASSERT_EQ(surface.calls.size(), 1u);
  EXPECT_EQ(surface.calls[0], "stretchBitmap 10 -20 40 -60 3x2 copy");
}

TEST(BitmapCache, LargeImagesAreHeldToTheByteBudget) {
  BitmapCache cache(1000);  // bytes: room for two images of 100 pixels
  auto loader = [](std::string_view name) -> std::optional<Bitmap> {
    Bitmap b;
    // At 4 bytes a pixel these take 1200 and 400 bytes: two small images use 800 of the 1000, and
    // a third would not fit.
    b.width = name == "huge" ? 300 : 100;
    b.height = 1;
    b.pixels.assign(static_cast<std::size_t>(b.width), kWhite);
    return b;
  };
  auto a = cache.get("a", loader);
  cache.get("b", loader);
  EXPECT_EQ(cache.size(), 2u);
  cache.get("c", loader);  // "a" goes: the oldest
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(cache.bytes(), 800u);
  EXPECT_EQ(a->width, 100);  // a dropped image stays valid for its holder
  auto huge = cache.get("huge", loader);  // larger than the budget: kept alone
  ASSERT_TRUE(huge);
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(cache.bytes(), 1200u);
  cache.clear();
  EXPECT_EQ(cache.bytes(), 0u);
}

TEST(BitmapCache, LoadsOnceAndKeepsFifty) {
  BitmapCache cache;
  int loads = 0;
  auto loader = [&](std::string_view name) -> std::optional<Bitmap> {
    ++loads;
    if (name == "missing") return std::nullopt;
    Bitmap b;
    // The name's length gives the width, so "a.bmp" is 5 wide, which the last check uses.
    b.width = static_cast<int>(name.size());
    b.height = 1;
    b.pixels.assign(static_cast<std::size_t>(b.width), kWhite);
    return b;
  };
  auto first = cache.get("a.bmp", loader);
  ASSERT_TRUE(first);
  EXPECT_EQ(cache.get("a.bmp", loader), first);
  EXPECT_EQ(loads, 1);
  // This picture has the same content as the first, so the comparison tells handles apart, not
  // pixels.
  EXPECT_FALSE(cache.get("A.BMP", loader) == first);  // names compare exactly
  EXPECT_EQ(loads, 2);

  EXPECT_FALSE(cache.get("missing", loader));
  EXPECT_FALSE(cache.get("missing", loader));
  EXPECT_EQ(loads, 4);  // a failure is tried again
  EXPECT_EQ(cache.size(), 2u);

  for (int i = 0; i < 60; ++i) cache.get("f" + std::to_string(i), loader);
  EXPECT_EQ(cache.size(), BitmapCache::kCapacity);
  loads = 0;
  // f10 is the oldest of the fifty names left. The survivors are checked first because loading
  // a.bmp again pushes out another entry.
  cache.get("f59", loader);
  cache.get("f10", loader);
  EXPECT_EQ(loads, 0);
  cache.get("a.bmp", loader);  // pushed out by the sixty newer ones
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(first->width, 5);  // a dropped entry stays valid for its holder
}

}  // namespace
}  // namespace tabulon::render
