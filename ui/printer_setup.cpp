#include "ui/printer_setup.h"

#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "text/cp932.h"
#include "document/printer_resolution.h"
#include "platform/printer_catalogue.h"

namespace tabulon::ui {

PrinterSetupRequest printerSetupRequest(const document::FormSetting& setting,
                                        const platform::PrinterCatalogue& catalogue) {
  const document::ResolvedPrinter resolved = document::resolvePrinter(setting, catalogue);
  return {resolved.name, resolved.deviceSettings};
}

std::optional<platform::PrinterChoice> showPrinterSetupDialog(QWidget* parent, const PrinterSetupRequest& request) {
  QPrinter printer(QPrinter::HighResolution);
  const QString name = QString::fromStdString(request.printer);
  const bool queue = QPrinterInfo::availablePrinterNames().contains(name);
  if (queue) {
    printer.setPrinterName(name);
  } else {
    // The built-in PDF printer (or none): the dialog's file output.
    printer.setOutputFormat(QPrinter::PdfFormat);
  }
  platform::applyDevModeToPrinter(printer, request.deviceSettings);
  // A paper the block names by size is one of the standard sizes: given
  // by its id, the dialog finds it among the printer's own.
  const QSizeF mm = printer.pageLayout().pageSize().size(QPageSize::Millimeter);
  const QPageSize::PageSizeId id = QPageSize::id(mm, QPageSize::Millimeter, QPageSize::FuzzyMatch);
  if (id != QPageSize::Custom) printer.setPageSize(QPageSize(id));

  QPrintDialog dialog(&printer, parent);
  dialog.setWindowTitle(QStringLiteral("プリンタの設定"));
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;

  platform::PrinterChoice choice = platform::printerChoiceOf(printer);
  choice.printer = printer.outputFormat() == QPrinter::PdfFormat ? std::string(platform::kPdfPrinterName)
                                                                 : printer.printerName().toStdString();
  return choice;
}

void applyPrinterChoice(document::FormSetting& setting, const platform::PrinterChoice& choice,
                        const PrinterSetupRequest& request) {
  const std::string name = text::utf8ToCp932Lossy(choice.printer);
  setting.PRINTERDATA = platform::devModeFromChoice(choice, name, request.deviceSettings);
  setting.PDataSize = static_cast<std::int32_t>(setting.PRINTERDATA.size());
  setting.PrinterName = name;
}

}  // namespace tabulon::ui
