/*
 * Prints a document to a printer queue, a printer file, a PDF or PNG pages. printDocumentDirect
 * first refuses a file output that would overwrite an input, then hands runPrintJob a page source,
 * a request and a factory for the output. The factory runs only when printing starts, and there
 * settles the printer, the page layout and the final kind of output, taking in what the print
 * dialog chose. The source draws the pages itself or supplies drawers for several threads, which
 * share one page source and one lock. PNG output works only after a maker has been registered.
 */
#include "print/document_print.h"

#include <charconv>
#include <filesystem>
#include <set>

#include "document/command_record.h"
#include "document/printer_resolution.h"
#include "print/output_clash.h"
#include "print/page_range.h"
#include "print/printer_job.h"
#include "render/alias.h"
#include "render/concurrent_source.h"
#include "render/document_source.h"

namespace tabulon::print {
namespace {

bool endsWith(std::string_view name, std::string_view suffix) {
  // The length test comes first, since the subtraction would wrap around for a name shorter than
  // the suffix.
  return name.size() >= suffix.size() && render::equalsIgnoreAsciiCase(name.substr(name.size() - suffix.size()), suffix);
}

PngOutputMaker& pngOutputMaker() {
  // Null until setPngOutputMaker is called; a PNG job then fails with a message.
  static PngOutputMaker maker = nullptr;
  return maker;
}

// <folder>/<name without its last suffix>.pdf for a data file.
std::string pdfBesideDataFile(const std::string& dataPath) {
  std::error_code error;
  std::filesystem::path data = std::filesystem::absolute(dataPath, error);
  if (error) data = dataPath;
  // Resolves "." and ".." in the text of the path alone, without looking at the disk.
  data = data.lexically_normal();
  std::string name = data.filename().string();
  // Cuts at the last dot only: /work/a.b.dat becomes /work/a.b.pdf. A name without a dot is kept
  // whole.
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  return data.parent_path().string() + "/" + name + ".pdf";
}

}  // namespace

void setPngOutputMaker(PngOutputMaker maker) { pngOutputMaker() = maker; }

std::string pngPagePath(const std::string& path, int page) {
  std::string stem = path;
  // Drops the suffix in any case of letters, so "out.PNG" and "out" both give "out-3.png" for page
  // 3.
  if (endsWith(stem, ".png")) stem.resize(stem.size() - 4);
  return stem + "-" + std::to_string(page) + ".png";
}

OutputKind outputKindFor(bool toFile, const std::string& outputFile) {
  // A file name without toFile is ignored, and toFile without a name still means the printer.
  if (!toFile || outputFile.empty()) return OutputKind::Printer;
  if (endsWith(outputFile, ".pdf")) return OutputKind::Pdf;
  if (endsWith(outputFile, ".png")) return OutputKind::Png;
  // Any other suffix, or none, means the data meant for the printer goes into that file, as with
  // "out.prn".
  return OutputKind::PrinterFile;
}

namespace {

// The bitmap files the pages draw (BMPFILE records as the data wrote
// them), which printing reads while the output is being written.
std::vector<std::string> bitmapFilesOf(const document::CTabulonDoc& doc) {
  // A set, so a bitmap drawn on many pages is listed once.
  std::set<std::string> files;
  for (const document::Page& page : doc.pages()) {
    for (std::string_view line : page) {
      if (!document::isCommandRecord(line)) continue;
      const document::CommandRecordView record = document::parseCommandRecord(line);
      if (record.command == document::kCommandBmpFile && !record.args[0].empty())
        files.insert(doc.resolveFile(record.args[0]));
    }
  }
  return {files.begin(), files.end()};
}

// The files an output to a file writes: the file, or one PNG per page.
std::vector<std::string> filesWritten(OutputKind kind, const DirectPrintOptions& options, int pageCount) {
  if (kind != OutputKind::Png) return {options.outputFile};
  std::vector<std::string> files;
  // Pages 2 to 4 of "out.png" give out-2.png, out-3.png and out-4.png; the name "out.png" itself
  // is not listed as it is not written. A selection that gives no span leaves the list empty.
  if (const std::optional<PageSpan> span = directPrintPages(pageCount, options.pages)) {
    for (int page = span->first; page <= span->last; ++page) files.push_back(pngPagePath(options.outputFile, page));
  }
  return files;
}

const platform::PrinterCatalogue& catalogueOrBuiltin(const platform::PrinterCatalogue* printers) {
  // Static because a reference to it is returned; it lists no printers.
  static const platform::StaticPrinterCatalogue builtin({}, {});
  return printers ? *printers : builtin;
}

// "printer NAME, paper MEDIA (W x H mm), into FILE".
std::string describeJob(const std::string& printer, OutputKind kind, const std::string& outputFile,
                        const std::string& pdfBesideData, const PageLayout& layout) {
  const auto mm = [](int32_t hundredthsInch) {
    char text[32];
    // A hundredth of an inch is 0.254 mm, so 827 becomes "210.1" and 1169 "296.9". to_chars writes
    // a decimal point whatever the locale.
    const auto end = std::to_chars(text, text + sizeof text, hundredthsInch * 0.254, std::chars_format::fixed, 1).ptr;
    return std::string(text, end);
  };
  std::string line = "printer " + (printer.empty() ? std::string(platform::kPdfPrinterName) : printer) + ", paper ";
  line += layout.geometry.media.empty() ? std::string("of the form") : layout.geometry.media;
  line += " (" + mm(layout.geometry.paperWidth) + " x " + mm(layout.geometry.paperHeight) + " mm)";
  if (kind != OutputKind::Printer) {
    line += ", into " + outputFile;
  } else if (!pdfBesideData.empty()) {
    line += ", into " + pdfBesideData;
  }
  return line;
}

}  // namespace

document::ResolvedPrinter jobPrinter(const document::CTabulonDoc& doc, const platform::PrinterCatalogue* printers) {
  return document::resolvePrinter(doc.formSetting(), catalogueOrBuiltin(printers));
}

PageLayout documentPageLayout(const document::CTabulonDoc& doc, const document::ResolvedPrinter& printer,
                              const platform::PrinterCatalogue* printers) {
  PageLayout layout;
  layout.title = doc.title();
  const std::optional<platform::PageGeometry> geometry =
      catalogueOrBuiltin(printers).pageGeometry(printer.name, printer.deviceSettings);
  // A printer the catalogue has no geometry for is laid out as the PDF printer would be with the
  // same device settings.
  layout.geometry = geometry ? *geometry : platform::pdfPrinterGeometry(printer.deviceSettings);
  return layout;
}

void DocumentPrintSource::drawPage(render::Surface& surface, int page) {
  render::DrawOptions options;
  options.kind = render::SurfaceKind::Printer;
  // ConcurrentDrawer sets the same kind and zoom; the two must agree, or a page would look
  // different depending on the number of threads.
  options.zoom = 100;
  render::drawDocumentPage(surface, doc_, page, options);
}

namespace {

// Draws printer pages through a source of its own over the shared document.
class ConcurrentDrawer final : public PageDrawer {
 public:
  // Each drawer has a source of its own, but the document source and the lock behind it are shared
  // and must outlive the drawer.
  ConcurrentDrawer(render::PageSource& shared, std::mutex& lock) : source_(shared, lock) {}
  void drawPage(render::Surface& surface, int page) override {
    render::DrawOptions options;
    options.kind = render::SurfaceKind::Printer;
    options.zoom = 100;
    render::drawPage(surface, source_, page, options);
  }

 private:
  render::ConcurrentPageSource source_;
};

}  // namespace

std::unique_ptr<PageDrawer> DocumentPrintSource::concurrentDrawer() {
  // Made once, on the first request, and shared by all later drawers. The check is not under
  // lock_, so drawers must be requested from one thread at a time.
  if (!shared_) shared_ = std::make_unique<render::DocumentPageSource>(doc_);
  return std::make_unique<ConcurrentDrawer>(*shared_, lock_);
}

PrintResult printDocumentDirect(document::CTabulonDoc& doc, const DirectPrintOptions& options,
                                const platform::PrinterCatalogue* printers, std::string* note) {
  const OutputKind fileKind = outputKindFor(options.toFile, options.outputFile);
  // Filled in by the output factory and read again after the job for the note; it stays empty
  // unless the built-in PDF printer is used.
  std::string pdfBesideData;

  if (fileKind != OutputKind::Printer) {
    std::vector<std::string> inputs = doc.filesRead();
    inputs.insert(inputs.end(), options.otherInputs.begin(), options.otherInputs.end());
    const std::vector<std::string> bitmaps = bitmapFilesOf(doc);
    inputs.insert(inputs.end(), bitmaps.begin(), bitmaps.end());
    // Checked before any output is opened, because opening one could destroy a file the pages
    // still have to read.
    if (const auto clash = outputThatIsAnInput(filesWritten(fileKind, options, doc.pageCount()), inputs)) {
      PrintResult refused;
      refused.status = Status::failure("the output " + *clash + " is one of its inputs; nothing was printed");
      return refused;
    }
  }

  // The printer is set up when printing starts: after the before-program,
  // and not at all when the form's print program prints instead. It comes
  // from the form's printer data (the document keeps only what its page
  // size needed).
  PrintChoice choice;
  // Set only when the dialog was confirmed; until then the factory must not use the empty choice.
  bool chosen = false;
  OutputFactory output = [&](Status& status) -> std::unique_ptr<PageOutput> {
    document::ResolvedPrinter printer = jobPrinter(doc, printers);
    OutputKind kind = fileKind;
    std::string outputFile = options.outputFile;
    if (chosen) {
      printer.name = choice.printer;
      printer.deviceSettings = choice.deviceSettings;
      // A file chosen in the dialog counts only when the options named none, and it is written as
      // PDF whatever its suffix.
      if (kind == OutputKind::Printer && !choice.outputFile.empty()) {
        kind = OutputKind::Pdf;
        outputFile = choice.outputFile;
      }
    }
    // Must follow the choice above, since the paper size depends on the printer and its device
    // settings.
    const PageLayout layout = documentPageLayout(doc, printer, printers);
    const auto jobSettings = [&] {
      PrinterJobSettings settings = jobSettingsFromDevMode(printer.name, printer.deviceSettings);
      // Zero copies in the choice means the number from the device settings stands.
      if (chosen && choice.copies > 0) settings.copies = choice.copies;
      // Without a paper of the form's own the queue gets the paper the
      // pages were laid out for, so the two cannot differ.
      if (settings.media.empty()) settings.media = layout.geometry.media;
      return settings;
    };

    // The built-in PDF printer is no queue: without -e its job becomes a
    // PDF file beside the data.
    const std::string& printerName = printer.name;
    const bool builtinPdf = printerName.empty() || render::equalsIgnoreAsciiCase(printerName, platform::kPdfPrinterName);
    // Must be settled before the description, the monitor's target and the switch below, which all
    // test pdfBesideData to tell a PDF file from a real queue.
    if (kind == OutputKind::Printer && builtinPdf) pdfBesideData = pdfBesideDataFile(doc.path());

    if (options.describe) options.describe(describeJob(printerName, kind, outputFile, pdfBesideData, layout));
    if (options.monitor) {
      JobTarget target;
      target.document = doc.title();
      target.printer = printerName.empty() ? std::string(platform::kPdfPrinterName) : printerName;
      if (kind != OutputKind::Printer) {
        target.outputFile = outputFile;
      } else if (!pdfBesideData.empty()) {
        target.outputFile = pdfBesideData;
      } else {
        // A real queue is reported by its port, or by its own name when there is no catalogue or
        // the catalogue knows no port.
        target.port = printers ? printers->printerPort(printerName) : std::string();
        if (target.port.empty()) target.port = printerName;
      }
      options.monitor->begin(target);
    }

    switch (kind) {
      case OutputKind::Pdf:
        return makePdfOutput(outputFile, layout);
      case OutputKind::Png:
        if (!pngOutputMaker()) {
          status = Status::failure("PNG pages cannot be drawn by this program");
          return nullptr;
        }
        return pngOutputMaker()(outputFile, layout, options.dpi);
      case OutputKind::PrinterFile:
        return makePrinterOutput(jobSettings(), layout, outputFile);
      case OutputKind::Printer:
        // The kind is still Printer for the built-in PDF printer; only the path set above leads it
        // to a PDF file instead of a queue.
        if (!pdfBesideData.empty()) return makePdfOutput(pdfBesideData, layout);
        return makePrinterOutput(jobSettings(), layout);
    }
    return nullptr;
  };

  DocumentPrintSource source(doc);
  PrintRequest request;
  request.direct = !options.askPrinter;
  request.pages = options.pages;
  request.window = options.window;
  request.monitor = options.monitor;
  // The print dialog's job runs beside a window that may draw the
  // document itself; only the command line's print uses several threads.
  request.jobs = options.askPrinter ? 1 : options.jobs;
  if (options.askPrinter) {
    request.askPages = [&](PageSelection& pages) {
      const document::ResolvedPrinter printer = jobPrinter(doc, printers);
      // The dialog starts from the form's printer, the pages selected so far, no copy count and no
      // file. If it returns false, pages and chosen stay as they were.
      choice = PrintChoice{printer.name, printer.deviceSettings, pages, 0, {}};
      if (!options.askPrinter(choice)) return false;
      pages = choice.pages;
      chosen = true;
      return true;
    };
  }
  PrintResult result = runPrintJob(source, request, output, defaultProgramRunner(options.window));
  // Nothing is noted for a failed job or one that printed no page.
  if (note && result.status.ok && result.pagesPrinted > 0 && !pdfBesideData.empty())
    *note = "printed on the built-in PDF printer into " + pdfBesideData;
  return result;
}

}  // namespace tabulon::print
