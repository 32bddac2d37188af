// The "座標定義" page of the form settings dialog: the 1000 registered
// coordinate slots as list lines, the edits of the selected line with
// their units, and the delete button.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document/form_setting.h"
#include "ui/coordinate_lines.h"
#include "ui/form_controls.h"

class QComboBox;
class QListWidget;

namespace tabulon::ui {

class FontPage;

class CoordinatePage : public QWidget {
 public:
  // `font` gives the character kind and spacing that unit changes use.
  CoordinatePage(const FontPage& font, QWidget* parent = nullptr);
  void load(const document::FormSetting& s);
  // Writes the edits back into the selected line first.
  void store(document::FormSetting& s);

  const std::vector<std::string>& lines() const { return lines_; }

 private:
  struct Axis {
    DigitsEdit* edit;
    QComboBox* unit;
    std::optional<document::CoordinateUnit> shownUnit;
    document::Axis axis;
  };
  void select(int row);
  void writeBack();
  void showLine(int row);
  void unitChosen(Axis& axis);
  void deleteLine();
  void setUnit(Axis& axis, std::optional<document::CoordinateUnit> unit);
  void setLine(int row, std::string line);

  const FontPage& font_;
  QListWidget* list_;
  Axis x_;
  Axis y_;
  std::vector<std::string> lines_;
  document::RegisteredCoordinates shown_{};
  CoordinateLineValues readValues_;  // the selected line as it was read
  int row_ = -1;
  bool reading_ = false;
};

}  // namespace tabulon::ui
