#include "print/printer_job.h"

#include <cups/cups.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/devmode.h"
#include "platform/cups_library.h"

namespace tabulon::print {

// Starts from the defaults and overwrites just what the block sets.
PrinterJobSettings jobSettingsFromDevMode(std::string printer, std::span<const std::uint8_t> deviceSettings) {
  PrinterJobSettings s;
  s.printer = std::move(printer);
  const auto fields = platform::parseDevMode(deviceSettings);
  // A block that cannot be parsed still gives a job for the named printer, with default settings.
  if (!fields) return s;
  // A count of 0 becomes 1.
  if (fields->copies) s.copies = std::clamp<int>(*fields->copies, 1, 9999);
  if (fields->collate) s.collate = *fields->collate == 1;
  if (fields->duplex == platform::devmode::kDuplexLongEdge) s.duplex = Duplex::LongEdge;
  if (fields->duplex == platform::devmode::kDuplexShortEdge) s.duplex = Duplex::ShortEdge;
  if (fields->orientation) s.landscape = *fields->orientation == platform::devmode::kLandscape;
  // DEVMODE uses negative print qualities for symbolic levels such as draft, so they are no
  // resolution and the y resolution is tried instead.
  if (fields->printQuality && *fields->printQuality > 0) {
    s.dpi = *fields->printQuality;
  } else if (fields->yResolution && *fields->yResolution > 0) {
    s.dpi = *fields->yResolution;
  }
  if (fields->color) s.colour = *fields->color != platform::devmode::kMonochrome;
  if (fields->paperWidth && fields->paperLength && *fields->paperWidth > 0 && *fields->paperLength > 0) {
    // A size of the form's own: CUPS takes it as a custom media size, in
    // millimetres (the block holds tenths, portrait).
    const auto mm = [](int tenths) { return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10); };
    // 2100 by 2970 tenths gives "Custom.210.0x297.0mm". Integer division and remainder keep the
    // decimal point independent of the locale.
    s.media = "Custom." + mm(*fields->paperWidth) + "x" + mm(*fields->paperLength) + "mm";
  } else if (auto paper = platform::paperOfDevMode(*fields); paper && paper->name) {
    s.media = paper->name;
  }
  return s;
}

std::vector<std::pair<std::string, std::string>> cupsOptions(const PrinterJobSettings& s) {
  std::vector<std::pair<std::string, std::string>> options;
  options.emplace_back("copies", std::to_string(s.copies));
  // Collating has no meaning for a single copy.
  if (s.copies > 1) options.emplace_back("collate", s.collate ? "true" : "false");
  options.emplace_back("sides", s.duplex == Duplex::LongEdge    ? "two-sided-long-edge"
                                : s.duplex == Duplex::ShortEdge ? "two-sided-short-edge"
                                                                : "one-sided");
  // Left out when 0, so that the queue's own resolution applies.
  if (s.dpi > 0) options.emplace_back("printer-resolution", std::to_string(s.dpi) + "dpi");
  if (!s.media.empty()) options.emplace_back("media", s.media);
  if (!s.colour) options.emplace_back("print-color-mode", "monochrome");
  // The pages are already laid out for the paper: no fitting or rotating.
  options.emplace_back("print-scaling", "none");
  return options;
}

namespace {

// A private file in the temporary folder ($TMPDIR, else /tmp), removed
// when the job is done with it.
class SpoolFile {
 public:
  SpoolFile() {
    const char* dir = std::getenv("TMPDIR");
    std::string name = (dir && *dir ? std::string(dir) : std::string("/tmp")) + "/tabulon-job-XXXXXX.pdf";
    std::vector<char> path(name.begin(), name.end());
    path.push_back('\0');
    const int fd = ::mkstemps(path.data(), 4);
    if (fd < 0) return;
    ::close(fd);
    path_ = path.data();
  }
  ~SpoolFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  SpoolFile(const SpoolFile&) = delete;
  SpoolFile& operator=(const SpoolFile&) = delete;
  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Draws into a private PDF, then hands it over whole.
class PrinterOutput final : public PageOutput {
 public:
  PrinterOutput(PrinterJobSettings settings, PageLayout layout, std::string outputFile)
      : settings_(std::move(settings)), layout_(std::move(layout)), outputFile_(std::move(outputFile)) {
    if (outputFile_.empty()) {
      spool_ = std::make_unique<SpoolFile>();
      if (spool_->ok()) pdf_ = makePdfOutput(spool_->path(), layout_);
    } else {
      pdf_ = makePdfOutput(outputFile_, layout_);
    }
  }

  render::Surface* beginPage(int pageNumber, Status& status) override {
    if (!pdf_) {
      status = Status::failure("cannot create a spool file for the print job");
      return nullptr;
    }
    ++pages_;
    return pdf_->beginPage(pageNumber, status);
  }
  Status endPage() override { return pdf_ ? pdf_->endPage() : Status::failure("no print job"); }
  std::unique_ptr<PageDrawing> newPage(int pageNumber, Status& status) override {
    if (!pdf_) {
      status = Status::failure("cannot create a spool file for the print job");
      return nullptr;
    }
    return pdf_->newPage(pageNumber, status);
  }
  Status addPage(std::unique_ptr<PageDrawing> page) override {
    if (!pdf_) return Status::failure("no print job");
    ++pages_;
    return pdf_->addPage(std::move(page));
  }
  void abort() override {
    if (pdf_) pdf_->abort();
  }

  Status finish() override {
    if (!pdf_) return Status::failure("cannot create a spool file for the print job");
    if (Status s = pdf_->finish(); !s.ok) return s;
    if (!outputFile_.empty()) return Status::success();
    if (pages_ == 0) return Status::success();
    return submit(spool_->path());
  }

 private:
  Status submit(const std::string& file) {
    // CUPS is looked up at the moment of submission, so a missing library does not stop output
    // into a file.
    const platform::CupsLibrary* cups = platform::cupsLibrary();
    if (!cups) return Status::failure("cannot print on " + settings_.printer + ": the CUPS library is not installed");
    cups_option_t* options = nullptr;
    int count = 0;
    // Adding an option may move the array and returns the new count, so both are carried from one
    // call to the next.
    for (const auto& [name, value] : cupsOptions(settings_))
      count = cups->addOption(name.c_str(), value.c_str(), count, &options);
    const std::string title = layout_.title.empty() ? std::string("Tabulon") : layout_.title;
    const int job =
        cups->printFile(CUPS_HTTP_DEFAULT, settings_.printer.c_str(), file.c_str(), title.c_str(), count, options);
    // Freed before the result is checked, so that success and failure both release the options.
    cups->freeOptions(count, options);
    // CUPS returns a positive job id on success and 0 on failure.
    if (job <= 0) {
      const char* reason = cups->lastErrorString();
      return Status::failure("cannot print on " + settings_.printer + ": " + (reason ? reason : "unknown error"));
    }
    return Status::success();
  }

  PrinterJobSettings settings_;
  PageLayout layout_;
  std::string outputFile_;
  std::unique_ptr<SpoolFile> spool_;
  std::unique_ptr<PageOutput> pdf_;
  int pages_ = 0;
};

}  // namespace

std::unique_ptr<PageOutput> makePrinterOutput(PrinterJobSettings settings, PageLayout layout,
                                              std::string outputFile) {
  return std::make_unique<PrinterOutput>(std::move(settings), std::move(layout), std::move(outputFile));
}

}  // namespace tabulon::print
