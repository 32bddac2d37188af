#include "ui/form_print_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "platform/cups_printer_catalogue.h"
#include "ui/form_text_pages.h"

namespace tabulon::ui {

using document::FormSetting;

PrintPage::PrintPage(const FormSettingsServices& services, QWidget* parent) : QWidget(parent), services_(services) {
  auto* layout = new QGridLayout(this);
  spooler_ = new CaptionToggle("プリントマネージャを使用する", "プリントマネージャを使用しない", this);
  spooler_->setObjectName(QStringLiteral("UsePrtMng"));
  setup_ = pageButton("設定(&C)...", "PrinterSetup", this);
  layout->addWidget(spooler_, 0, 0);
  layout->addWidget(setup_, 0, 1);
  connect(spooler_, &QPushButton::toggled, this, &PrintPage::followSpooler);
  connect(setup_, &QPushButton::clicked, this, &PrintPage::setUpPrinter);

  auto* group = new QGroupBox(QStringLiteral("実行プログラム"), this);
  auto* programs = new QGridLayout(group);
  int row = 0;
  for (auto [label, field, key] : {std::tuple{"印刷時", &printCommand_, "PrtCmd"},
                                   std::tuple{"印刷前", &beforeCommand_, "PrtBfrCmd"},
                                   std::tuple{"印刷後", &afterCommand_, "PrtAftCmd"}}) {
    auto* edit = new Cp932LineEdit(group);
    edit->setObjectName(QString::fromUtf8(key));
    *field = edit;
    QPushButton* browse = browseButton((std::string(key) + "Browse").c_str(), group);
    if (row == 0) printCommandBrowse_ = browse;
    programs->addWidget(new QLabel(QString::fromUtf8(label), group), row, 0);
    programs->addWidget(edit, row, 1);
    programs->addWidget(browse, row, 2);
    connect(browse, &QPushButton::clicked, this, [this, edit] {
      if (auto path = services_.openFile(this, browseStart(edit->bytes()), kProgramFilesFilter))
        edit->setText(QString::fromStdString(*path));
    });
    ++row;
  }
  layout->addWidget(group, 1, 0, 1, 2);
  layout->setColumnStretch(0, 1);
  layout->setRowStretch(2, 1);
}

void PrintPage::followSpooler() {
  const bool spooler = spooler_->isChecked();
  setup_->setEnabled(spooler);
  printCommand_->setEnabled(!spooler);
  printCommandBrowse_->setEnabled(!spooler);
}

void PrintPage::setUpPrinter() {
  const platform::PrinterCatalogue& catalogue =
      services_.printers != nullptr ? *services_.printers : platform::systemPrinterCatalogue();
  const PrinterSetupRequest request = printerSetupRequest(printer_, catalogue);
  if (auto choice = services_.setupPrinter(this, request)) applyPrinterChoice(printer_, *choice, request);
}

void PrintPage::load(const FormSetting& s) {
  spooler_->setFlag(s.UsePrtMng);
  followSpooler();
  printCommand_->setBytes(s.PrtCmd);
  beforeCommand_->setBytes(s.PrtBfrCmd);
  afterCommand_->setBytes(s.PrtAftCmd);
  printer_.PDataSize = s.PDataSize;
  printer_.PRINTERDATA = s.PRINTERDATA;
  printer_.PrinterName = s.PrinterName;
}

void PrintPage::store(FormSetting& s) const {
  s.UsePrtMng = spooler_->flag();
  s.PrtCmd = printCommand_->bytes();
  s.PrtBfrCmd = beforeCommand_->bytes();
  s.PrtAftCmd = afterCommand_->bytes();
  s.PDataSize = printer_.PDataSize;
  s.PRINTERDATA = printer_.PRINTERDATA;
  s.PrinterName = printer_.PrinterName;
}

}  // namespace tabulon::ui
