// Three pages of the form settings dialog: "基本設定" (document name,
// header and footer files), "帳票設計" (the character grid) and "拡張制御"
// (control-code bytes, ruled-line completion).
#pragma once

#include <QWidget>

#include "document/form_setting.h"
#include "ui/form_controls.h"
#include "ui/form_settings_services.h"

namespace tabulon::ui {

class BasicPage : public QWidget {
 public:
  BasicPage(const FormSettingsServices& services, QWidget* parent = nullptr);
  void load(const document::FormSetting& s);
  void store(document::FormSetting& s) const;

 private:
  void browse(Cp932LineEdit* field);
  const FormSettingsServices& services_;
  Cp932LineEdit* formName_;
  Cp932LineEdit* header_;
  Cp932LineEdit* footer_;
};

class LayoutPage : public QWidget {
 public:
  explicit LayoutPage(QWidget* parent = nullptr);
  void load(const document::FormSetting& s);
  void store(document::FormSetting& s) const;

 private:
  struct Row {
    std::int32_t document::FormSetting::* field;
    SliderEditPair* pair;
  };
  std::vector<Row> rows_;
};

class ControlPage : public QWidget {
 public:
  explicit ControlPage(QWidget* parent = nullptr);
  void load(const document::FormSetting& s);
  void store(document::FormSetting& s) const;

 private:
  Cp932LineEdit* esc_;
  Cp932LineEdit* fs_;
  Cp932LineEdit* ext_;
  CaptionToggle* lineConnect_;
};

// The start of a file dialog for a path field: the field's path on disk.
std::string browseStart(const std::string& cp932Path);

}  // namespace tabulon::ui
