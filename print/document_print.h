// Printing an open print document from the command line: the output the
// options ask for (a printer queue, a PDF, PNG pages or the printer's PDF
// job in a file) and the pages drawn by the page renderer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "document/printer_resolution.h"
#include "document/tabulon_doc.h"
#include "platform/printer_catalogue.h"
#include "print/page_output.h"
#include "print/print_job.h"
#include "render/document_source.h"

namespace tabulon::print {

// What the print dialog of an interactive print chose: it is shown the
// form's printer with its device settings and all pages, and may change
// them.
struct PrintChoice {
  std::string printer;                       // UTF-8 name
  std::vector<std::uint8_t> deviceSettings;  // DEVMODEA block; may be empty
  PageSelection pages;
  int copies = 0;          // 0: as the device settings say
  std::string outputFile;  // print into this PDF file instead (UTF-8); empty: on the printer
};

struct DirectPrintOptions {
  PageSelection pages;
  // The -e switch: the job goes into this file (UTF-8, absolute) instead
  // of the printer. ".pdf" gives a PDF, ".png" one PNG per page
  // (<stem>-<page>.png), any other name the PDF job the printer would get.
  bool toFile = false;
  std::string outputFile;
  int dpi = 300;  // PNG resolution
  int jobs = 0;   // threads drawing pages at once (--jobs); 0: one per core
  // Files of the run besides the document's own (the profile, an import
  // file): an output that is one of them, or one of the files the document
  // read, fails the job before anything is written.
  std::vector<std::string> otherInputs;
  WindowHooks window;
  // Told where the pages go and how far they are; may stop the job.
  JobMonitor* monitor = nullptr;
  // Told, when set, which printer and paper the job uses, as one line of text.
  std::function<void(const std::string& line)> describe;
  // Set for an interactive print (the print command with its dialog): the
  // job is no direct print, and once the before-program has run this is
  // asked for the printer and pages; false ends the job. The -e output
  // file above still wins over the printer chosen.
  std::function<bool(PrintChoice& choice)> askPrinter;
};

// PNG pages are drawn by the painter surface (tabulon_print_qt); a
// program that prints them installs print::makePngOutput here. Without
// it a PNG job fails.
using PngOutputMaker = std::unique_ptr<PageOutput> (*)(std::string path, PageLayout layout, int dpi);
void setPngOutputMaker(PngOutputMaker maker);

// What kind of output a file name asks for.
enum class OutputKind { Printer, Pdf, Png, PrinterFile };
OutputKind outputKindFor(bool toFile, const std::string& outputFile);

// The printer of a job on the document: the form's printer data resolved
// against the installed printers (a missing printer gives the default one
// with the form's device settings minus the driver's part). `printers`
// null means only the built-in PDF printer.
document::ResolvedPrinter jobPrinter(const document::CTabulonDoc& doc, const platform::PrinterCatalogue* printers);

// The page layout of that printer with its device settings; the built-in
// PDF printer's when the catalogue does not know it.
PageLayout documentPageLayout(const document::CTabulonDoc& doc, const document::ResolvedPrinter& printer,
                              const platform::PrinterCatalogue* printers);

// The document as a print job sees it; pages are drawn by the renderer
// as printer pages at 100 %.
class DocumentPrintSource : public PrintableDocument {
 public:
  explicit DocumentPrintSource(document::CTabulonDoc& doc) : doc_(doc) {}
  int pageCount() const override { return doc_.pageCount(); }
  bool preview() const override { return doc_.previewFlag() != 0; }
  void setPreview(bool preview) override { doc_.setPreviewFlag(preview ? 1 : 0); }
  const document::FormSetting& formSetting() const override { return doc_.formSetting(); }
  std::string dataPath() const override { return doc_.path(); }
  void drawPage(render::Surface& surface, int page) override;
  std::unique_ptr<PageDrawer> concurrentDrawer() override;

 private:
  document::CTabulonDoc& doc_;
  // What the drawers share: the document as a page source, and its lock.
  std::unique_ptr<render::DocumentPageSource> shared_;
  std::mutex lock_;
};

// The direct print of the command line, or with askPrinter the print
// command's interactive print. `printers` may be null (only the
// built-in PDF printer). Printing on the built-in PDF printer without -e
// writes <data file stem>.pdf beside the data file; `note` then says where.
PrintResult printDocumentDirect(document::CTabulonDoc& doc, const DirectPrintOptions& options,
                                const platform::PrinterCatalogue* printers, std::string* note = nullptr);

}  // namespace tabulon::print
