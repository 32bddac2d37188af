#include "platform/printer_catalogue.h"

#include <algorithm>
#include <cmath>

#include "platform/devmode.h"

namespace tabulon::platform {
namespace {

bool equalsIgnoreAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

constexpr double kMmPerInch = 25.4;
constexpr double kA4WidthMm = 210.0;
constexpr double kA4HeightMm = 297.0;
constexpr double kPdfMarginMm = kMmPerInch / 6.0;

// Rounds to nearest: 210 mm is 826.77 and becomes 827, and 297 mm is 1169.29 and becomes 1169.
std::int32_t hundredths(double mm) { return static_cast<std::int32_t>(std::lround(mm * 100.0 / kMmPerInch)); }

}  // namespace

PageGeometry makePageGeometry(double paperWidthMm, double paperHeightMm, double leftMm, double topMm,
                              double rightMm, double bottomMm, int dpi) {
  PageGeometry g;
  // Margins wider than the paper give a printable size of zero instead of a negative one.
  const double printableWidthMm = std::max(0.0, paperWidthMm - leftMm - rightMm);
  const double printableHeightMm = std::max(0.0, paperHeightMm - topMm - bottomMm);
  g.paperWidth = hundredths(paperWidthMm);
  g.paperHeight = hundredths(paperHeightMm);
  g.printableLeft = hundredths(leftMm);
  g.printableTop = hundredths(topMm);
  // Rounded from millimetres, not subtracted from the rounded values above. A4 height with the PDF
  // margins gives 1135.96, so 1136, while 1169 - 17 - 17 would give 1135.
  g.printableWidth = hundredths(printableWidthMm);
  g.printableHeight = hundredths(printableHeightMm);
  // The small addend keeps a whole number that floating-point subtraction left just below itself
  // from truncating to one less.
  g.printableWidthMm = static_cast<std::int32_t>(printableWidthMm + 1e-9);
  g.printableHeightMm = static_cast<std::int32_t>(printableHeightMm + 1e-9);
  g.dpiX = dpi;
  g.dpiY = dpi;
  return g;
}

// Two passes let an exact match win even when a name differing only in case is listed earlier.
// CupsPrinterCatalogue locks inside printerNames(), so its pageGeometry calls this before taking
// the lock itself.
std::optional<std::string> PrinterCatalogue::findPrinter(std::string_view printer) const {
  const std::vector<std::string> names = printerNames();
  for (const std::string& n : names)
    if (n == printer) return n;
  for (const std::string& n : names)
    if (equalsIgnoreAsciiCase(n, printer)) return n;
  return std::nullopt;
}

PageGeometry pdfPrinterGeometry(std::span<const std::uint8_t> deviceSettings) {
  double width = kA4WidthMm;
  double height = kA4HeightMm;
  std::string media = "iso_a4_210x297mm";
  if (auto fields = parseDevMode(deviceSettings)) {
    if (auto paper = paperOfDevMode(*fields)) {
      width = paper->width / 10.0;
      height = paper->height / 10.0;
      media = paper->name ? paper->name : "";
    } else if (fields->orientation == devmode::kLandscape) {
      std::swap(width, height);
    }
  }
  PageGeometry geometry = makePageGeometry(width, height, kPdfMarginMm, kPdfMarginMm, kPdfMarginMm, kPdfMarginMm);
  geometry.media = std::move(media);
  return geometry;
}

StaticPrinterCatalogue::StaticPrinterCatalogue(std::vector<Printer> printers, std::string defaultPrinter,
                                               bool builtinPdf)
    : printers_(std::move(printers)), default_(std::move(defaultPrinter)) {
  if (!builtinPdf) return;
  // The comparison is case-sensitive, so a printer named "pdf" does not stop "PDF" from being
  // added.
  const bool hasPdf = std::any_of(printers_.begin(), printers_.end(),
                                  [](const Printer& p) { return p.name == kPdfPrinterName; });
  if (!hasPdf) printers_.push_back({std::string(kPdfPrinterName), pdfPrinterGeometry({})});
  if (default_.empty()) default_ = std::string(kPdfPrinterName);
}

std::vector<std::string> StaticPrinterCatalogue::printerNames() const {
  std::vector<std::string> names;
  for (const Printer& p : printers_) names.push_back(p.name);
  return names;
}

std::string StaticPrinterCatalogue::defaultPrinter() const { return default_; }

std::optional<PageGeometry> StaticPrinterCatalogue::pageGeometry(
    std::string_view printer, std::span<const std::uint8_t> deviceSettings) const {
  const std::optional<std::string> name = findPrinter(printer);
  if (!name) return std::nullopt;
  if (*name == kPdfPrinterName) return pdfPrinterGeometry(deviceSettings);
  for (const Printer& p : printers_) {
    if (p.name != *name) continue;
    PageGeometry g = p.geometry;
    auto fields = parseDevMode(deviceSettings);
    // The stored geometry is portrait, so landscape exchanges each horizontal value with its
    // vertical partner, resolution included. The copy g is turned, leaving the list unchanged.
    if (fields && fields->orientation == devmode::kLandscape) {
      std::swap(g.paperWidth, g.paperHeight);
      std::swap(g.printableLeft, g.printableTop);
      std::swap(g.printableWidth, g.printableHeight);
      std::swap(g.printableWidthMm, g.printableHeightMm);
      std::swap(g.dpiX, g.dpiY);
    }
    return g;
  }
  return std::nullopt;
}

}  // namespace tabulon::platform
