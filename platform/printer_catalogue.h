// The printers of the system, as the program sees them: names, the default
// printer, and the page geometry of a printer for a set of device settings.
// Qt-free, so the document core can use it; platform/qt/ has the
// implementation over the CUPS destinations, tests use their own.
//
// Printer names are UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tabulon::platform {

// The built-in printer that writes PDF: A4, 1/6 inch margins all round. It
// is always in the list and is the default when CUPS has no default.
inline constexpr std::string_view kPdfPrinterName = "PDF";

// Sizes of a page, in hundredths of an inch unless stated otherwise.
struct PageGeometry {
  std::int32_t paperWidth = 0;
  std::int32_t paperHeight = 0;
  std::int32_t printableLeft = 0;  // offset of the printable area on the paper
  std::int32_t printableTop = 0;
  std::int32_t printableWidth = 0;
  std::int32_t printableHeight = 0;
  // Printable width and height in whole millimetres (truncated), as a
  // device reports its horizontal and vertical size.
  std::int32_t printableWidthMm = 0;
  std::int32_t printableHeightMm = 0;
  std::int32_t dpiX = 300;  // device resolution
  std::int32_t dpiY = 300;
  // PWG name of the paper (e.g. "iso_a4_210x297mm"); empty when the
  // catalogue does not know it. A job without a paper of its own asks for it.
  std::string media;

  friend bool operator==(const PageGeometry&, const PageGeometry&) = default;
};

// Geometry from paper and margins given in millimetres.
PageGeometry makePageGeometry(double paperWidthMm, double paperHeightMm, double leftMm,
                              double topMm, double rightMm, double bottomMm, int dpi = 300);

class PrinterCatalogue {
 public:
  virtual ~PrinterCatalogue() = default;

  // Every printer that can be used, in a stable order.
  virtual std::vector<std::string> printerNames() const = 0;
  // The default printer; empty when there is none.
  virtual std::string defaultPrinter() const = 0;
  // Page geometry of `printer` with the given device settings (a DEVMODEA
  // block; paper size and orientation are taken from it when present, an
  // empty block means the printer's defaults). nullopt for an unknown
  // printer.
  virtual std::optional<PageGeometry> pageGeometry(std::string_view printer,
                                                   std::span<const std::uint8_t> deviceSettings) const = 0;

  // Where `printer` sends its jobs (a device address, as the printer's
  // port); empty when unknown.
  virtual std::string printerPort(std::string_view printer) const {
    (void)printer;
    return {};
  }

  // The listed name of `printer`: an exact match, else one that differs
  // only in ASCII case; nullopt when it is not installed.
  std::optional<std::string> findPrinter(std::string_view printer) const;
};

// Geometry of the built-in PDF printer for the given device settings.
PageGeometry pdfPrinterGeometry(std::span<const std::uint8_t> deviceSettings);

// A catalogue with a fixed list of printers: tests, and machines without
// a print system. With builtinPdf the PDF printer is added after the given
// ones (unless one of them has its name) and is the default when none is
// given; without it the catalogue holds only the given printers and may
// have no default.
class StaticPrinterCatalogue : public PrinterCatalogue {
 public:
  struct Printer {
    std::string name;
    PageGeometry geometry;  // for portrait paper of the printer's own size
  };
  StaticPrinterCatalogue(std::vector<Printer> printers, std::string defaultPrinter,
                         bool builtinPdf = true);

  std::vector<std::string> printerNames() const override;
  std::string defaultPrinter() const override;
  std::optional<PageGeometry> pageGeometry(std::string_view printer,
                                           std::span<const std::uint8_t> deviceSettings) const override;

 private:
  std::vector<Printer> printers_;
  std::string default_;
};

}  // namespace tabulon::platform
