#include "ui/printer_setup.h"

#include <QApplication>
#include <QComboBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>

#include "text/cp932.h"
#include "document/printer_resolution.h"
#include "platform/printer_catalogue.h"

namespace tabulon::ui {
namespace {

// Qt sets up the paper and orientation part of its print dialog (the
// printer's properties) from the queue's own default paper, not from the
// printer it is given. This watch puts the form's paper and orientation
// there when that part is first shown, and tells whether it ever was: when
// the user never looked at it, the form's paper and orientation stand.
class PropertiesWatch : public QObject {
 public:
  PropertiesWatch(QDialog& dialog, const QPageLayout& form) : dialog_(dialog), form_(form) {
    qApp->installEventFilter(this);
  }
  ~PropertiesWatch() override { qApp->removeEventFilter(this); }
  bool shown() const { return shown_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QDialog*>(watched);
    if (event->type() == QEvent::Show && widget != nullptr && !shown_ && inside(widget)) {
      shown_ = true;
      showForm(*widget);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  // Whether a window belongs to the print dialog (its own windows are
  // not inside it as widgets are).
  bool inside(const QObject* object) const {
    for (const QObject* o = object->parent(); o != nullptr; o = o->parent())
      if (o == &dialog_) return true;
    return false;
  }

  // Selects the form's paper and orientation where the properties offer
  // them; what is not found stays as Qt chose it.
  void showForm(QDialog& properties) const {
    if (auto* paper = properties.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"))) {
      const int at = paper->findText(form_.pageSize().name());
      if (at >= 0) paper->setCurrentIndex(at);
    }
    const bool landscape = form_.orientation() == QPageLayout::Landscape;
    if (auto* button = properties.findChild<QRadioButton*>(landscape ? QStringLiteral("landscape")
                                                                     : QStringLiteral("portrait")))
      button->click();
  }

  QDialog& dialog_;
  QPageLayout form_;
  bool shown_ = false;
};

}  // namespace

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

  const QPageLayout requested = printer.pageLayout();

  QPrintDialog dialog(&printer, parent);
  PropertiesWatch properties(dialog, requested);
  dialog.setWindowTitle(QStringLiteral("プリンタの設定"));
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  if (!properties.shown() && !request.deviceSettings.empty()) {
    printer.setPageSize(requested.pageSize());
    printer.setPageOrientation(requested.orientation());
  }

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
