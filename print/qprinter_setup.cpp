/*
 * Carries a form's device settings and page geometry over to a QPrinter. The printer is named
 * first, then paper, copies, duplex, resolution and colour follow; an empty name or a resolution
 * of 0 leaves what the QPrinter already has.
 */
#include "print/qprinter_setup.h"

#include <QPageLayout>
#include <QPageSize>

#include <algorithm>

namespace tabulon::print {

void setUpQPrinter(QPrinter& printer, const PrinterJobSettings& s, const platform::PageGeometry& g) {
  const QString name = QString::fromStdString(s.printer);
  if (!name.isEmpty() && name.compare(QLatin1String("PDF"), Qt::CaseInsensitive) != 0) printer.setPrinterName(name);

  // The geometry is of the paper as it lies (landscape is wider than
  // high); Qt wants the portrait size and an orientation.
  const int shorter = std::max(1, std::min(g.paperWidth, g.paperHeight));
  // The lower bound of 1 keeps an empty geometry from giving a zero size. Square paper counts as
  // portrait.
  const int longer = std::max(1, std::max(g.paperWidth, g.paperHeight));
  const bool landscape = g.paperWidth > g.paperHeight;
  // Hundredths of an inch become inches: 1169 x 827 is passed as 8.27 x 11.69 and landscape, which
  // the fuzzy match can recognise as A4.
  printer.setPageSize(QPageSize(QSizeF(shorter / 100.0, longer / 100.0), QPageSize::Inch, QString(),
                                QPageSize::FuzzyMatch));
  printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  printer.setFullPage(false);

  printer.setCopyCount(s.copies);
  printer.setCollateCopies(s.collate);
  printer.setDuplex(s.duplex == Duplex::LongEdge    ? QPrinter::DuplexLongSide
                    : s.duplex == Duplex::ShortEdge ? QPrinter::DuplexShortSide
                                                    : QPrinter::DuplexNone);
  if (s.dpi > 0) printer.setResolution(s.dpi);
  printer.setColorMode(s.colour ? QPrinter::Color : QPrinter::GrayScale);
}

}  // namespace tabulon::print
