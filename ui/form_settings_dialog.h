// The form settings dialog "設定": the list of settings with its buttons
// on the left, the six pages of the selected setting on the right. Every
// edit goes to a working copy in the profile; OK stores the working copies
// as the settings, Cancel drops them (deletions and renames act at once).
//
// To open it (the main frame's form settings command):
//
//   FormSettingsDialog dialog(document::applicationProfile(),
//                             document::settingsScope().base, activeDocument, mainWindow);
//   if (dialog.exec() == QDialog::Accepted && activeDocument) ... post the reload
//
// `activeDocument` may be null; the dialog does not keep it.
#pragma once

#include <QDialog>

#include <memory>
#include <optional>
#include <string>

#include "document/form_setting.h"
#include "ui/form_settings_services.h"
#include "ui/form_settings_session.h"
#include "ui/setting_names.h"

class QListWidget;
class QTabWidget;

namespace tabulon::document {
class CTabulonDoc;
class Profile;
}  // namespace tabulon::document

namespace tabulon::ui {

class BasicPage;
class ControlPage;
class CoordinatePage;
class FontPage;
class LayoutPage;
class PrintPage;

class FormSettingsDialog : public QDialog {
 public:
  FormSettingsDialog(document::Profile& profile, std::string base, const document::CTabulonDoc* activeDocument,
                     QWidget* parent = nullptr, FormSettingsServices services = {});
  // The same with the active document's setting name (CP932; empty: none).
  FormSettingsDialog(document::Profile& profile, std::string base, std::string activeSettingName,
                     QWidget* parent = nullptr, FormSettingsServices services = {});
  ~FormSettingsDialog() override;

  void accept() override;
  void reject() override;

  // The values on screen, as they would be written.
  document::FormSetting valuesOnScreen();
  // The list entry shown, if any.
  std::optional<std::size_t> selectedEntry() const { return selected_; }
  FormSettingsSession& session() { return session_; }

  // The list buttons, as their clicks run them.
  void addSetting();
  void deleteSetting();
  void renameSetting();
  void copySetting();
  void importSettings();
  void exportSettings();

 private:
  void build();
  void selectEntry(int row);
  void showSetting(const document::FormSetting& s);
  void saveSelected();
  void report(const SessionResult& result, const char* caption = nullptr);
  void refuse(const Refusal& refusal);
  // Asks for a new name and checks it; nothing when cancelled or refused.
  std::optional<std::string> askNewName(ListOperation operation, const std::string& initialCp932);
  void setListRow(std::optional<std::size_t> row);
  void refillList();

  FormSettingsSession session_;
  FormSettingsServices services_;
  std::optional<std::size_t> selected_;
  bool finished_ = false;
  bool following_ = false;

  QListWidget* list_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  BasicPage* basic_ = nullptr;
  LayoutPage* layout_ = nullptr;
  FontPage* font_ = nullptr;
  ControlPage* control_ = nullptr;
  PrintPage* print_ = nullptr;
  CoordinatePage* coordinates_ = nullptr;
};

}  // namespace tabulon::ui
