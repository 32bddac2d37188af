// The registration dialog "座標登録": the picked point with its units, and
// the 1000 slots of the document's registered coordinates to store it in.
#pragma once

#include <QDialog>
#include <QString>
#include <optional>

#include "document/form_setting.h"
#include "ui/coordinate_pick.h"

class QComboBox;
class QLineEdit;
class QListWidget;

namespace tabulon::ui {

// One line of the slot list ("%3d:" and blanks for an empty slot).
QString slotLine(int slot, const document::RegisteredCoordinate& coordinate);
// The first empty slot; -1 when all are used.
int firstEmptySlot(const document::RegisteredCoordinates& coordinates);

class CoordinateDialog : public QDialog {
  Q_OBJECT
 public:
  CoordinateDialog(const document::RegisteredCoordinates& coordinates, const PickedPoint& point, int widthIndex,
                   QWidget* parent = nullptr);

  // The selected slot; -1 when none is.
  int selectedSlot() const;
  // The point as the fields hold it, when both values are whole numbers.
  std::optional<document::RegisteredCoordinate> coordinate() const;

  QListWidget* slotList() const { return list_; }
  QLineEdit* xEdit() const { return xEdit_; }
  QLineEdit* yEdit() const { return yEdit_; }
  QComboBox* xUnitList() const { return xUnit_; }
  QComboBox* yUnitList() const { return yUnit_; }

  // OK: needs whole numbers (else the number message, and the dialog
  // stays open) and a selected slot.
  bool tryAccept();
  void accept() override { tryAccept(); }

 private:
  void unitChanged(QLineEdit* edit, QComboBox* units, PickAxis axis, int& previous);

  int widthIndex_;
  QListWidget* list_;
  QLineEdit* xEdit_;
  QLineEdit* yEdit_;
  QComboBox* xUnit_;
  QComboBox* yUnit_;
  int xPrevious_ = 0;
  int yPrevious_ = 0;
};

}  // namespace tabulon::ui
