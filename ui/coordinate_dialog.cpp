#include "ui/coordinate_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/message_box.h"
#include "render/qt/font_faces.h"
#include "ui/number_slider_dialog.h"

namespace tabulon::ui {

namespace {

using document::CoordinateUnit;

// "ＭＳ ゴシック" in CP932, the slot list's fixed-pitch face.
constexpr const char* kListFace = "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e";
constexpr int kListFontHeight = 14;

const char* unitLabel(CoordinateUnit unit) {
  for (const document::CoordinateUnitInfo& info : document::kCoordinateUnits)
    if (info.unit == unit) return info.label;
  return "";
}

QComboBox* unitList(CoordinateUnit selected) {
  auto* box = new QComboBox;
  for (const document::CoordinateUnitInfo& info : document::kCoordinateUnits)
    box->addItem(QString::fromUtf8(info.dialogItem));
  box->setCurrentIndex(static_cast<int>(selected));
  return box;
}

}  // namespace

QString slotLine(int slot, const document::RegisteredCoordinate& c) {
  if (c.empty()) return QString::asprintf("%3d:                              ", slot);
  return QString::asprintf("%3d: ", slot) +
         QStringLiteral("横座標%1(%2) 縦座標%3(%4)")
             .arg(c.x, 5)
             .arg(QString::fromLatin1(unitLabel(c.xUnit)))
             .arg(c.y, 5)
             .arg(QString::fromLatin1(unitLabel(c.yUnit)));
}

int firstEmptySlot(const document::RegisteredCoordinates& coordinates) {
  for (int i = 0; i < document::kRegisteredCoordinateCount; ++i)
    if (coordinates[static_cast<std::size_t>(i)].empty()) return i;
  return -1;
}

CoordinateDialog::CoordinateDialog(const document::RegisteredCoordinates& coordinates, const PickedPoint& point,
                                   int widthIndex, QWidget* parent)
    : QDialog(parent),
      widthIndex_(widthIndex),
      list_(new QListWidget),
      xEdit_(new QLineEdit(QString::number(point.x))),
      yEdit_(new QLineEdit(QString::number(point.y))),
      xUnit_(unitList(point.xUnit)),
      yUnit_(unitList(point.yUnit)),
      xPrevious_(static_cast<int>(point.xUnit)),
      yPrevious_(static_cast<int>(point.yUnit)) {
  setWindowTitle(QStringLiteral("座標登録"));
  QFont font(render::installedFamily(kListFace));
  font.setPixelSize(kListFontHeight);
  font.setStyleHint(QFont::Monospace);
  list_->setFont(font);
  list_->setUniformItemSizes(true);
  for (int i = 0; i < document::kRegisteredCoordinateCount; ++i)
    list_->addItem(slotLine(i, coordinates[static_cast<std::size_t>(i)]));
  if (const int empty = firstEmptySlot(coordinates); empty >= 0) {
    list_->setCurrentRow(empty);
    list_->scrollToItem(list_->item(empty));
  } else {
    list_->setCurrentRow(-1);
  }

  auto* fields = new QGridLayout;
  fields->addWidget(new QLabel(QStringLiteral("横座標")), 0, 0);
  fields->addWidget(xEdit_, 0, 1);
  fields->addWidget(xUnit_, 0, 2);
  fields->addWidget(new QLabel(QStringLiteral("縦座標")), 1, 0);
  fields->addWidget(yEdit_, 1, 1);
  fields->addWidget(yUnit_, 1, 2);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  // With every slot used, one must be chosen to store the point in.
  ok->setEnabled(list_->currentRow() >= 0);
  connect(list_, &QListWidget::currentRowChanged, ok, [ok](int row) { ok->setEnabled(row >= 0); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addLayout(fields);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &CoordinateDialog::tryAccept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(xUnit_, &QComboBox::currentIndexChanged, this,
          [this](int) { unitChanged(xEdit_, xUnit_, PickAxis::X, xPrevious_); });
  connect(yUnit_, &QComboBox::currentIndexChanged, this,
          [this](int) { unitChanged(yEdit_, yUnit_, PickAxis::Y, yPrevious_); });
  resize(520, 420);
}

void CoordinateDialog::unitChanged(QLineEdit* edit, QComboBox* units, PickAxis axis, int& previous) {
  const int now = units->currentIndex();
  if (now < 0) return;
  // A field that holds no whole number is left as typed.
  if (const std::optional<int> value = parseWholeNumber(edit->text())) {
    edit->setText(QString::number(convertPickedValue(*value, static_cast<CoordinateUnit>(previous),
                                                     static_cast<CoordinateUnit>(now), axis, widthIndex_)));
  }
  previous = now;
}

int CoordinateDialog::selectedSlot() const { return list_->currentRow(); }

std::optional<document::RegisteredCoordinate> CoordinateDialog::coordinate() const {
  const std::optional<int> x = parseWholeNumber(xEdit_->text());
  const std::optional<int> y = parseWholeNumber(yEdit_->text());
  if (!x || !y) return std::nullopt;
  return document::RegisteredCoordinate{*x, static_cast<CoordinateUnit>(xUnit_->currentIndex()), *y,
                                        static_cast<CoordinateUnit>(yUnit_->currentIndex())};
}

bool CoordinateDialog::tryAccept() {
  if (!parseWholeNumber(xEdit_->text()) || !parseWholeNumber(yEdit_->text())) {
    platform::showMessage(kWholeNumberMessage, platform::MessageKind::Warning, this);
    (parseWholeNumber(xEdit_->text()) ? yEdit_ : xEdit_)->setFocus();
    return false;
  }
  if (selectedSlot() < 0) return false;
  QDialog::accept();
  return true;
}

}  // namespace tabulon::ui
