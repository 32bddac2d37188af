// The "印刷" page of the form settings dialog: spooler or print program,
// the printer set-up, and the programs run around printing.
#pragma once

#include <QWidget>

#include "document/form_setting.h"
#include "ui/form_controls.h"
#include "ui/form_settings_services.h"

namespace tabulon::ui {

class PrintPage : public QWidget {
 public:
  PrintPage(const FormSettingsServices& services, QWidget* parent = nullptr);
  void load(const document::FormSetting& s);
  void store(document::FormSetting& s) const;

 private:
  void followSpooler();
  void setUpPrinter();

  const FormSettingsServices& services_;
  CaptionToggle* spooler_;
  QPushButton* setup_;
  Cp932LineEdit* printCommand_;
  QPushButton* printCommandBrowse_;
  Cp932LineEdit* beforeCommand_;
  Cp932LineEdit* afterCommand_;
  // The printer fields, as loaded or as the set-up chose them.
  document::FormSetting printer_;
};

}  // namespace tabulon::ui
