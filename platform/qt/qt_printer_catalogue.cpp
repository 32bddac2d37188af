/*
 * Answers printer questions by asking Qt anew on each call and adds the built-in PDF printer where
 * the system has none of that name. For page geometry the name is first matched against the list,
 * then a QPrinter is set up with the wanted paper and orientation, and its layout is read back in
 * millimetres. No state is kept between calls.
 */
#include "platform/qt/qt_printer_catalogue.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/devmode.h"

namespace tabulon::platform {
namespace {

// The length is passed along because a string_view need not end in a NUL.
QString toQString(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

bool isPdfPrinter(std::string_view name) {
  return toQString(name).compare(toQString(kPdfPrinterName), Qt::CaseInsensitive) == 0;
}

}  // namespace

std::vector<std::string> QtPrinterCatalogue::printerNames() const {
  std::vector<std::string> names;
  bool hasPdf = false;
  for (const QString& name : QPrinterInfo::availablePrinterNames()) {
    names.push_back(name.toStdString());
    hasPdf = hasPdf || name == toQString(kPdfPrinterName);
  }
  if (!hasPdf) names.emplace_back(kPdfPrinterName);
  return names;
}

std::string QtPrinterCatalogue::defaultPrinter() const {
  const QString name = QPrinterInfo::defaultPrinterName();
  return name.isEmpty() ? std::string(kPdfPrinterName) : name.toStdString();
}

std::optional<PageGeometry> QtPrinterCatalogue::pageGeometry(std::string_view printer,
                                                             std::span<const std::uint8_t> deviceSettings) const {
  const std::optional<std::string> listed = findPrinter(printer);
  if (!listed) return std::nullopt;
  const QPrinterInfo info = QPrinterInfo::printerInfo(toQString(*listed));
  // Qt knows no queue by this name, so only the built-in printer can still answer. A real queue
  // that is called PDF does not get here and reports its own geometry.
  if (info.isNull()) {
    if (isPdfPrinter(*listed)) return pdfPrinterGeometry(deviceSettings);
    return std::nullopt;
  }

  QPrinter device(info, QPrinter::HighResolution);
  QPageSize pageSize = info.defaultPageSize();
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  if (auto fields = parseDevMode(deviceSettings)) {
    // The size is wanted unrotated, since setPageOrientation does the turning below.
    DevModeFields portrait = *fields;
    portrait.orientation.reset();
    if (auto paper = paperOfDevMode(portrait))
      pageSize = QPageSize(QSizeF(paper->width / 10.0, paper->height / 10.0), QPageSize::Millimeter);
    if (fields->orientation == devmode::kLandscape) orientation = QPageLayout::Landscape;
  }
  // Without a valid size the device keeps the page size it started with.
  if (pageSize.isValid()) device.setPageSize(pageSize);
  device.setPageOrientation(orientation);

  QPageLayout layout = device.pageLayout();
  // minimumMargins takes no unit and answers in the layout's own, so the unit is switched before
  // the margins are read.
  layout.setUnits(QPageLayout::Millimeter);
  const QRectF paper = layout.fullRect(QPageLayout::Millimeter);
  const QMarginsF margins = layout.minimumMargins();
  return makePageGeometry(paper.width(), paper.height(), margins.left(), margins.top(), margins.right(),
                          margins.bottom(), device.resolution());
}

const PrinterCatalogue& systemPrinterCatalogue() {
  static const QtPrinterCatalogue catalogue;
  return catalogue;
}

}  // namespace tabulon::platform
