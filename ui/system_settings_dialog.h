// The system settings dialog "システム設定": the control-code and
// extension tables as a tree with a value and a description for each
// entry, restoring the built-in entries, and import and export of all of
// them as TabulonSystem.ini. Nothing reaches the profile before OK.
//
// To open it (the main frame's system settings command):
//
//   SystemSettingsDialog dialog(document::applicationProfile(), mainWindow);
//   if (dialog.exec() == QDialog::Accepted && activeDocument) ... post the reload
#pragma once

#include <QDialog>

#include "ui/file_dialogs.h"
#include "ui/system_settings_set.h"

class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace tabulon::document {
class Profile;
}

namespace tabulon::ui {

class Cp932LineEdit;

class SystemSettingsDialog : public QDialog {
 public:
  explicit SystemSettingsDialog(document::Profile& profile, QWidget* parent = nullptr,
                                OpenFileDialog openFile = showOpenFileDialog);

  void accept() override;

  // The working set as it stands (the value field not yet stored).
  const SystemSettingsSet& workingSet() const { return set_; }

  // The buttons, as their clicks run them.
  void restoreDefaults();
  void importFile();
  void exportFile();

 private:
  void build();
  void selected(QTreeWidgetItem* current, QTreeWidgetItem* previous);
  void storeValue(QTreeWidgetItem* item);
  void selectFirstRoot();

  document::Profile& profile_;
  OpenFileDialog openFile_;
  SystemSettingsSet set_;
  QTreeWidget* tree_ = nullptr;
  Cp932LineEdit* value_ = nullptr;
  QPlainTextEdit* description_ = nullptr;
};

}  // namespace tabulon::ui
