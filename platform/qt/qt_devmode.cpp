/*
 * Carries printer settings between a QPrinter, the plain value PrinterChoice and a DEVMODE block.
 * Towards the block, printerChoiceOf() reads the printer and devModeFromChoice() lays the result
 * over the fields of an earlier block. applyDevModeToPrinter() goes the other way, straight from
 * the parsed fields. Lengths are tenths of a millimetre in the choice and the block, but
 * millimetres in Qt.
 */
#include "platform/qt/qt_devmode.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <cmath>

#include "platform/devmode.h"

namespace tabulon::platform {

PrinterChoice printerChoiceOf(const QPrinter& printer) {
  PrinterChoice c;
  const QPageLayout layout = printer.pageLayout();
  // The page size does not turn with the orientation, so A4 gives 2100 x 2970 in landscape too.
  // Rounding keeps a small floating-point error from costing a tenth.
  const QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
  c.paperWidth = static_cast<std::int32_t>(std::lround(mm.width() * 10));
  c.paperHeight = static_cast<std::int32_t>(std::lround(mm.height() * 10));
  c.landscape = layout.orientation() == QPageLayout::Landscape;
  c.copies = printer.copyCount();
  c.collate = printer.collateCopies();
  switch (printer.duplex()) {
    case QPrinter::DuplexLongSide: c.duplex = devmode::kDuplexLongEdge; break;
    case QPrinter::DuplexShortSide: c.duplex = devmode::kDuplexShortEdge; break;
    default: c.duplex = devmode::kSimplex; break;
  }
  c.colour = printer.colorMode() == QPrinter::Color;
  c.dpi = printer.resolution();
  return c;
}

std::vector<std::uint8_t> devModeFromChoice(const PrinterChoice& c, const std::string& cp932DeviceName,
                                            std::span<const std::uint8_t> previous) {
  DevModeFields f;
  // Starting from the earlier fields preserves those the choice does not cover. The size and
  // driver length are cleared below because the result has no driver part.
  if (auto old = parseDevMode(previous)) f = *old;
  f.deviceName = cp932DeviceName;
  f.size = 0;
  f.driverExtra = 0;

  // Cleared first, or an earlier user size could stay beside a new paper code. A size without a
  // code is stored only when both sides are within 1 to 32767; otherwise these three fields stay
  // unset.
  f.paperWidth.reset();
  f.paperLength.reset();
  f.paperSize.reset();
  if (auto code = paperCodeOf(c.paperWidth, c.paperHeight)) {
    f.paperSize = *code;
  } else if (c.paperWidth > 0 && c.paperHeight > 0 && c.paperWidth <= INT16_MAX && c.paperHeight <= INT16_MAX) {
    f.paperSize = 256;  // DMPAPER_USER: the size is in paper width and length
    f.paperWidth = static_cast<std::int16_t>(c.paperWidth);
    f.paperLength = static_cast<std::int16_t>(c.paperHeight);
  }
  f.orientation = c.landscape ? devmode::kLandscape : devmode::kPortrait;
  f.copies = static_cast<std::int16_t>(std::clamp(c.copies, 1, 9999));
  f.collate = c.collate ? 1 : 0;
  f.duplex = c.duplex == devmode::kDuplexLongEdge || c.duplex == devmode::kDuplexShortEdge ? c.duplex
                                                                                            : devmode::kSimplex;
  f.color = c.colour ? devmode::kColour : devmode::kMonochrome;
  // With dpi 0 the resolution fields of the earlier block stay as they were.
  if (c.dpi > 0 && c.dpi <= INT16_MAX) {
    f.printQuality = static_cast<std::int16_t>(c.dpi);
    f.yResolution = static_cast<std::int16_t>(c.dpi);
  }
  return makeDevMode(f);
}

std::vector<std::uint8_t> devModeFromPrinter(const QPrinter& printer, const std::string& cp932DeviceName,
                                             std::span<const std::uint8_t> previous) {
  return devModeFromChoice(printerChoiceOf(printer), cp932DeviceName, previous);
}

void applyDevModeToPrinter(QPrinter& printer, std::span<const std::uint8_t> block) {
  const auto f = parseDevMode(block);
  if (!f) return;
  // The paper is looked up without the orientation, which is set separately below, since Qt takes
  // the two as separate settings.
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
  // yResolution wins over printQuality. A negative print quality in a DEVMODE is a quality level,
  // not a dpi value, so it leaves the printer's resolution alone.
  const std::int16_t dpi = f->yResolution.value_or(f->printQuality.value_or(0));
  if (dpi > 0) printer.setResolution(dpi);
}

}  // namespace tabulon::platform
