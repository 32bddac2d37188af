/*
 * Translates print settings between a QPrinter and a DEVMODE block, with DevModeFields as the
 * halfway form: parseDevMode and makeDevMode deal with the bytes, the functions here with what the
 * fields mean. Paper travels in tenths of a millimetre as it is before rotation, and orientation
 * is carried apart from it. An earlier block can supply the fields that are not overwritten from
 * the printer.
 */
#include "platform/qt/qt_devmode.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <cmath>

#include "platform/devmode.h"

namespace tabulon::platform {

std::vector<std::uint8_t> devModeFromPrinter(const QPrinter& printer, const std::string& cp932DeviceName,
                                             std::span<const std::uint8_t> previous) {
  DevModeFields f;
  // A previous block that cannot be parsed leaves f at its defaults.
  if (auto old = parseDevMode(previous)) f = *old;
  f.deviceName = cp932DeviceName;
  f.size = 0;
  f.driverExtra = 0;

  const QPageLayout layout = printer.pageLayout();
  const QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
  const auto width = static_cast<std::int32_t>(std::lround(mm.width() * 10));
  const auto height = static_cast<std::int32_t>(std::lround(mm.height() * 10));
  // Cleared first so that an old paper cannot survive beside the new one. A size with a code is
  // stored as the code alone, another one as 256 plus both lengths; one without a code and outside
  // 1 to 32767 leaves the block with no paper.
  f.paperWidth.reset();
  f.paperLength.reset();
  f.paperSize.reset();
  if (auto code = paperCodeOf(width, height)) {
    f.paperSize = *code;
  } else if (width > 0 && height > 0 && width <= INT16_MAX && height <= INT16_MAX) {
    f.paperSize = 256;  // DMPAPER_USER: the size is in paper width and length
    f.paperWidth = static_cast<std::int16_t>(width);
    f.paperLength = static_cast<std::int16_t>(height);
  }
  f.orientation = layout.orientation() == QPageLayout::Landscape ? devmode::kLandscape : devmode::kPortrait;
  f.copies = static_cast<std::int16_t>(std::clamp(printer.copyCount(), 1, 9999));
  f.collate = printer.collateCopies() ? 1 : 0;
  switch (printer.duplex()) {
    case QPrinter::DuplexLongSide: f.duplex = devmode::kDuplexLongEdge; break;
    case QPrinter::DuplexShortSide: f.duplex = devmode::kDuplexShortEdge; break;
    default: f.duplex = devmode::kSimplex; break;
  }
  f.color = printer.colorMode() == QPrinter::Color ? devmode::kColour : devmode::kMonochrome;
  const int dpi = printer.resolution();
  // A resolution that does not fit 16 bits leaves the values of the previous block.
  if (dpi > 0 && dpi <= INT16_MAX) {
    f.printQuality = static_cast<std::int16_t>(dpi);
    f.yResolution = static_cast<std::int16_t>(dpi);
  }
  return makeDevMode(f);
}

void applyDevModeToPrinter(QPrinter& printer, std::span<const std::uint8_t> block) {
  const auto f = parseDevMode(block);
  if (!f) return;
  // paperOfDevMode swaps the sides for landscape, so orientation is taken out before asking.
  // Otherwise landscape B4 would come back as 364 x 257 mm and setPageOrientation would turn it
  // again.
  DevModeFields portrait = *f;
  portrait.orientation.reset();
  if (auto paper = paperOfDevMode(portrait))
    printer.setPageSize(QPageSize(QSizeF(paper->width / 10.0, paper->height / 10.0), QPageSize::Millimeter));
  if (f->orientation)
    printer.setPageOrientation(*f->orientation == devmode::kLandscape ? QPageLayout::Landscape
                                                                      : QPageLayout::Portrait);
  if (f->copies && *f->copies > 0) printer.setCopyCount(*f->copies);
  if (f->collate) printer.setCollateCopies(*f->collate != 0);
  if (f->duplex) {
    switch (*f->duplex) {
      case devmode::kDuplexLongEdge: printer.setDuplex(QPrinter::DuplexLongSide); break;
      case devmode::kDuplexShortEdge: printer.setDuplex(QPrinter::DuplexShortSide); break;
      default: printer.setDuplex(QPrinter::DuplexNone); break;
    }
  }
  if (f->color) printer.setColorMode(*f->color == devmode::kColour ? QPrinter::Color : QPrinter::GrayScale);
  // A y resolution that is present wins even when it is not positive, and then the printer's
  // resolution stays as it is.
  const std::int16_t dpi = f->yResolution.value_or(f->printQuality.value_or(0));
  if (dpi > 0) printer.setResolution(dpi);
}

}  // namespace tabulon::platform
