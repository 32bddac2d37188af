/*
 * Builds the dialog that takes one number from an edit field or a slider, with a factory each for
 * zoom and page selection. The field holds the answer: the slider writes into it, typing moves the
 * slider, and value() and tryAccept() read only the field's text. OK closes the dialog once that
 * text parses as a whole number.
 */
#include "ui/number_slider_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "document/tabulon_doc.h"
#include "platform/qt/message_box.h"

namespace tabulon::ui {

std::optional<int> parseWholeNumber(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  if (!ok) return std::nullopt;
  return value;
}

NumberSliderDialog* NumberSliderDialog::zoomDialog(int zoom, QWidget* parent) {
  return new NumberSliderDialog(QStringLiteral("拡大率変更"), QStringLiteral("拡大率(%)"),
                                document::ViewSettings::kMinZoom, document::ViewSettings::kMaxZoom, zoom, parent);
}

NumberSliderDialog* NumberSliderDialog::pageDialog(int page, int pageCount, QWidget* parent) {
  // At least 1 as the upper bound keeps the slider's range valid when there are no pages.
  return new NumberSliderDialog(QStringLiteral("ページ移動"), QStringLiteral("ページ"), 1, std::max(1, pageCount),
                                page, parent);
}

NumberSliderDialog::NumberSliderDialog(const QString& title, const QString& label, int minimum, int maximum,
                                       int value, QWidget* parent)
    : QDialog(parent), edit_(new QLineEdit(QString::number(value))), slider_(new QSlider(Qt::Horizontal)) {
  setWindowTitle(title);
  slider_->setRange(minimum, maximum);
  // Set before the signals are connected, so a starting value outside the range is clamped on the
  // slider but stays unchanged in the field.
  slider_->setValue(value);
  auto* form = new QFormLayout;
  form->addRow(label, edit_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(slider_);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &NumberSliderDialog::tryAccept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Typing moves the slider; moving the slider fills in the number.
  connect(edit_, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (const std::optional<int> v = parseWholeNumber(text)) {
      // The slider clamps what it is given, and unblocked its valueChanged would overwrite the
      // text. Typing the 5 of 50 in the zoom dialog puts the slider at 25 while the field must
      // keep 5.
      const QSignalBlocker block(slider_);
      slider_->setValue(*v);
    }
  });
  connect(slider_, &QSlider::valueChanged, this, [this](int v) { edit_->setText(QString::number(v)); });
  edit_->selectAll();
}

std::optional<int> NumberSliderDialog::value() const { return parseWholeNumber(edit_->text()); }

bool NumberSliderDialog::tryAccept() {
  if (!value()) {
    platform::showMessage(kWholeNumberMessage, platform::MessageKind::Warning, this);
    edit_->setFocus();
    edit_->selectAll();
    return false;
  }
  // Names the base class because this class's own accept() calls tryAccept() and would recurse
  // without end.
  QDialog::accept();
  return true;
}

}  // namespace tabulon::ui
