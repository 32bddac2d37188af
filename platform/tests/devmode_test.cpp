/*
 * Checks DEVMODE parsing and building byte by byte, then the geometry of the built-in PDF printer.
 * Most cases start from windowsBlock, a hand-made block with known values at fixed offsets, and
 * change or shorten it before parsing. The expected numbers therefore depend on that helper: a new
 * value there also needs its bit in the field mask, or the parser reports it as absent.
 */
#include "platform/devmode.h"

#include <gtest/gtest.h>

#include "platform/printer_catalogue.h"

namespace tabulon::platform {
namespace {

// A block as the Windows printer setup dialog returns it: fixed part of
// 156 bytes plus a driver part, little-endian fields.
std::vector<std::uint8_t> windowsBlock() {
  std::vector<std::uint8_t> b(156 + 12, 0);
  const char name[] = "EPSON LP-S3000 on Server";
  std::copy(name, name + sizeof name - 1, b.begin());
  // Low byte first: 600 is 0x0258 and is stored as 58 02.
  auto put16 = [&](std::size_t at, int v) {
    b[at] = static_cast<std::uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
  };
  put16(32, 0x0401);
  put16(36, 156);
  put16(38, 12);
  // orientation, paper size, copies, duplex, print quality, y resolution
  const std::uint32_t fields = 0x1 | 0x2 | 0x100 | 0x1000 | 0x400 | 0x2000;
  // The mask is 0x3503, so bytes 40 to 43 become 03 35 00 00.
  for (int i = 0; i < 4; ++i) b[40 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(fields >> (8 * i));
  put16(44, 2);    // landscape
  put16(46, 12);   // B4 (JIS)
  put16(48, 999);  // paper length, not marked in dmFields
  put16(54, 3);
  put16(58, 600);
  put16(62, 2);
  put16(64, 600);
  return b;
}

TEST(DevMode, ReadsTheDocumentedFields) {
  const auto f = parseDevMode(windowsBlock());
  ASSERT_TRUE(f);
  EXPECT_EQ(f->deviceName, "EPSON LP-S3000 on Server");
  EXPECT_EQ(f->size, 156);
  EXPECT_EQ(f->driverExtra, 12);
  // 156 bytes of fixed part plus 12 of driver part.
  EXPECT_EQ(declaredDevModeSize(windowsBlock()), 168u);
  EXPECT_EQ(f->orientation, devmode::kLandscape);
  EXPECT_EQ(f->paperSize, 12);
  EXPECT_EQ(f->paperLength, std::nullopt);  // not marked set
  EXPECT_EQ(f->copies, 3);
  EXPECT_EQ(f->duplex, devmode::kDuplexLongEdge);
  EXPECT_EQ(f->printQuality, 600);
  EXPECT_EQ(f->yResolution, 600);
  EXPECT_EQ(f->color, std::nullopt);
  const auto paper = paperOfDevMode(*f);
  ASSERT_TRUE(paper);
  // B4 is 2570 x 3640 tenths of a millimetre upright; landscape exchanges the sides.
  EXPECT_EQ(paper->width, 3640);  // landscape B4
  EXPECT_EQ(paper->height, 2570);
}

TEST(DevMode, ShortOrOldBlocksOnlyGiveWhatTheyHold) {
  std::vector<std::uint8_t> b = windowsBlock();
  b[36] = 56;  // an older, shorter record: up to dmCopies
  b[37] = 0;
  b.resize(56);
  const auto f = parseDevMode(b);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->copies, 3);  // dmCopies at 54 ends at 56: held
  // The record still declares 56 bytes but only 54 are there, so a field must fit both the
  // declared and the real length to be read.
  b.resize(54);
  EXPECT_EQ(parseDevMode(b)->copies, std::nullopt);
  EXPECT_EQ(parseDevMode(std::vector<std::uint8_t>(43, 0)), std::nullopt);
  // Long enough for the whole fixed part, yet refused because the declared size is 0.
  std::vector<std::uint8_t> zeroSize(156, 0);
  EXPECT_EQ(parseDevMode(zeroSize), std::nullopt);
}

TEST(DevMode, DeviceNameIsClearedAndCutAtACharacterBoundary) {
  std::vector<std::uint8_t> b = windowsBlock();
  setDevModeDeviceName(b, "PDF");
  EXPECT_EQ(parseDevMode(b)->deviceName, "PDF");
  // The old name had 24 characters; its tail must not remain behind the new, shorter one.
  for (std::size_t i = 3; i < 32; ++i) EXPECT_EQ(b[i], 0);
  // 16 double-byte characters: only 15 fit before the NUL.
  std::string jp;
  for (int i = 0; i < 16; ++i) jp += "\x82\xA0";
  // One byte plus 15 characters of two bytes make 31, which leaves the last of the 32 name bytes
  // for the NUL.
  setDevModeDeviceName(b, "x" + jp);
  EXPECT_EQ(parseDevMode(b)->deviceName, "x" + jp.substr(0, 30));
  EXPECT_EQ(b[31], 0);
}

TEST(DevMode, DroppingTheDriverPartKeepsTheFixedPart) {
  std::vector<std::uint8_t> b = windowsBlock();
  dropDevModeDriverExtra(b);
  EXPECT_EQ(b.size(), 156u);
  // The length field has to follow the cut, or the block would declare 12 bytes it no longer has.
  EXPECT_EQ(parseDevMode(b)->driverExtra, 0);
  EXPECT_EQ(parseDevMode(b)->copies, 3);
}

TEST(DevMode, MadeBlocksReadBack) {
  DevModeFields in;
  in.deviceName = "Front";
  in.orientation = devmode::kPortrait;
  in.paperSize = 9;
  in.copies = 4;
  in.duplex = devmode::kSimplex;
  in.formName = "A4";
  const std::vector<std::uint8_t> b = makeDevMode(in);
  ASSERT_EQ(b.size(), devmode::kFixedSize);
  const auto out = parseDevMode(b);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->deviceName, "Front");
  EXPECT_EQ(out->copies, 4);
  EXPECT_EQ(out->formName, "A4");
  // The mask was not filled in by hand: it follows from the optional fields that hold a value. The
  // device name has no bit of its own.
  EXPECT_EQ(out->fields, devmode::kOrientation | devmode::kPaperSize | devmode::kCopies | devmode::kDuplex |
                             devmode::kFormName);
}

TEST(PrinterCatalogue, BuiltInPdfPrinterIsA4WithSixthInchMargins) {
  const StaticPrinterCatalogue catalogue({}, "");
  EXPECT_EQ(catalogue.defaultPrinter(), "PDF");
  const auto g = catalogue.pageGeometry("pdf", {});
  ASSERT_TRUE(g);
  // Sizes are in hundredths of an inch: 210 mm is 826.8, so 827. The printable height comes from
  // unrounded values, 1169.3 less twice 16.67 giving 1136; subtracting the rounded 17 twice from
  // 1169 would give 1135.
  EXPECT_EQ(g->paperWidth, 827);
  EXPECT_EQ(g->paperHeight, 1169);
  EXPECT_EQ(g->printableLeft, 17);
  EXPECT_EQ(g->printableWidth, 793);
  EXPECT_EQ(g->printableHeight, 1136);
  EXPECT_EQ(g->printableWidthMm, 201);
  EXPECT_EQ(g->printableHeightMm, 288);
  // Only the orientation is set, so the paper stays A4 and its printable height becomes the width.
  DevModeFields landscape;
  landscape.orientation = devmode::kLandscape;
  const auto l = catalogue.pageGeometry("PDF", makeDevMode(landscape));
  EXPECT_EQ(l->printableWidth, 1136);
  EXPECT_EQ(catalogue.pageGeometry("missing", {}), std::nullopt);
}

}  // namespace
}  // namespace tabulon::platform
