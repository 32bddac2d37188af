// The "フォント" page of the form settings dialog: face name, character
// kind, character spacing and the base-line toggle.
#pragma once

#include <QWidget>

#include "document/form_setting.h"
#include "ui/form_controls.h"
#include "ui/form_settings_services.h"

class QComboBox;

namespace tabulon::ui {

class FontPage : public QWidget {
 public:
  FontPage(const FormSettingsServices& services, QWidget* parent = nullptr);
  void load(const document::FormSetting& s);
  void store(document::FormSetting& s) const;

  // The character kind and spacing on screen, which set the column width.
  std::int32_t fontKind() const;
  std::int32_t xPitch() const { return spacing_->value(); }

 private:
  void browseFont();
  void followKind();

  const FormSettingsServices& services_;
  Cp932LineEdit* face_;
  QComboBox* kind_;
  std::int32_t loadedKind_ = 0;  // kept when it is none of the listed kinds
  SliderEditPair* spacing_;
  CaptionToggle* baseLine_;
};

}  // namespace tabulon::ui
