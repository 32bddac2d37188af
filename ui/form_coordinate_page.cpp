#include "ui/form_coordinate_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "text/cp932.h"
#include "ui/form_font_page.h"

namespace tabulon::ui {

using document::CoordinateUnit;
using document::FormSetting;

namespace {

QString shown(const std::string& line) { return QString::fromStdString(text::cp932ToUtf8Lossy(line)); }

QComboBox* unitBox(QWidget* parent, const char* name) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QString::fromUtf8(name));
  for (const auto& u : document::kCoordinateUnits) box->addItem(QString::fromUtf8(u.dialogItem));
  box->setCurrentIndex(-1);
  return box;
}

}  // namespace

CoordinatePage::CoordinatePage(const FontPage& font, QWidget* parent) : QWidget(parent), font_(font) {
  auto* layout = new QGridLayout(this);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("Coordinates"));
  list_->setUniformItemSizes(true);
  list_->setFont(fixedPitchFont(12));
  for (int slot = 0; slot < document::kRegisteredCoordinateCount; ++slot)
    list_->addItem(shown(emptyCoordinateLine(slot)));
  lines_.resize(document::kRegisteredCoordinateCount);
  layout->addWidget(list_, 0, 0, 1, 4);

  x_ = {new DigitsEdit(this, 5), unitBox(this, "CoordinateXUnit"), std::nullopt, document::Axis::X};
  y_ = {new DigitsEdit(this, 5), unitBox(this, "CoordinateYUnit"), std::nullopt, document::Axis::Y};
  x_.edit->setObjectName(QStringLiteral("CoordinateX"));
  y_.edit->setObjectName(QStringLiteral("CoordinateY"));
  int row = 1;
  for (auto [label, axis] : {std::pair{"横座標", &x_}, std::pair{"縦座標", &y_}}) {
    layout->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
    layout->addWidget(axis->edit, row, 1);
    layout->addWidget(axis->unit, row, 2);
    connect(axis->unit, &QComboBox::currentIndexChanged, this, [this, axis = axis] { unitChosen(*axis); });
    ++row;
  }
  QPushButton* remove = pageButton("削除(&L)", "CoordinateDelete", this);
  connect(remove, &QPushButton::clicked, this, &CoordinatePage::deleteLine);
  layout->addWidget(remove, 1, 3, 2, 1);
  layout->setColumnStretch(1, 1);
  connect(list_, &QListWidget::currentRowChanged, this, &CoordinatePage::select);
}

void CoordinatePage::setUnit(Axis& axis, std::optional<CoordinateUnit> unit) {
  reading_ = true;
  axis.unit->setCurrentIndex(unit ? static_cast<int>(*unit) : -1);
  reading_ = false;
  axis.shownUnit = unit;
}

void CoordinatePage::setLine(int row, std::string line) {
  list_->item(row)->setText(shown(line));
  lines_[static_cast<std::size_t>(row)] = std::move(line);
}

void CoordinatePage::load(const FormSetting& s) {
  shown_ = s.RegPos;
  lines_ = coordinateLines(s.RegPos);
  reading_ = true;
  list_->setCurrentRow(-1);
  for (int slot = 0; slot < document::kRegisteredCoordinateCount; ++slot)
    list_->item(slot)->setText(shown(lines_[static_cast<std::size_t>(slot)]));
  reading_ = false;
  row_ = -1;
  x_.edit->clear();
  y_.edit->clear();
  setUnit(x_, std::nullopt);
  setUnit(y_, std::nullopt);
}

void CoordinatePage::store(FormSetting& s) {
  writeBack();
  s.RegPos = coordinatesOfLines(lines_, shown_);
}

void CoordinatePage::writeBack() {
  if (row_ < 0) return;
  const CoordinateLineValues values{x_.edit->value(), x_.shownUnit, y_.edit->value(), y_.shownUnit};
  // A line left as it was read stays as it is, unit codes the dialog does
  // not list included.
  if (values == readValues_) return;
  setLine(row_, coordinateLine(row_, values));
}

void CoordinatePage::showLine(int row) {
  const CoordinateLineValues v = parseCoordinateLine(lines_[static_cast<std::size_t>(row)]);
  readValues_ = v;
  x_.edit->setValue(v.x);
  y_.edit->setValue(v.y);
  setUnit(x_, v.xUnit);
  setUnit(y_, v.yUnit);
}

void CoordinatePage::select(int row) {
  if (reading_) return;
  writeBack();
  row_ = row;
  if (row_ >= 0) showLine(row_);
}

void CoordinatePage::unitChosen(Axis& axis) {
  if (reading_) return;
  const int index = axis.unit->currentIndex();
  if (index < 0) return;
  const auto unit = static_cast<CoordinateUnit>(index);
  axis.edit->setValue(
      convertForUnitChange(axis.edit->value(), axis.shownUnit, unit, axis.axis, font_.fontKind(), font_.xPitch()));
  axis.shownUnit = unit;
}

void CoordinatePage::deleteLine() {
  x_.edit->setValue(0);
  y_.edit->setValue(0);
  setUnit(x_, std::nullopt);
  setUnit(y_, std::nullopt);
  if (row_ >= 0) setLine(row_, emptyCoordinateLine(row_));
  readValues_ = {0, std::nullopt, 0, std::nullopt};
}

}  // namespace tabulon::ui
