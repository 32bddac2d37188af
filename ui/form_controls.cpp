#include "ui/form_controls.h"

#include <QRegularExpressionValidator>

#include <limits>

#include "text/cp932.h"
#include "render/qt/font_faces.h"

namespace tabulon::ui {

Cp932LineEdit::Cp932LineEdit(QWidget* parent) : QLineEdit(parent) {}

void Cp932LineEdit::setBytes(const std::string& cp932) {
  bytes_ = cp932;
  shown_ = QString::fromStdString(text::cp932ToUtf8Lossy(cp932));
  setText(shown_);
}

std::string Cp932LineEdit::bytes() const {
  if (text() == shown_) return bytes_;
  return text::utf8ToCp932Lossy(text().toStdString());
}

std::int32_t digitsValue(const QString& text) {
  std::int64_t v = 0;
  for (const QChar c : text) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
    v = std::min<std::int64_t>(v * 10 + (c.unicode() - '0'), std::numeric_limits<std::int32_t>::max());
  }
  return static_cast<std::int32_t>(v);
}

DigitsEdit::DigitsEdit(QWidget* parent, int maxDigits) : QLineEdit(parent) {
  setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
  if (maxDigits > 0) setMaxLength(maxDigits);
}

SliderEditPair::SliderEditPair(DigitsEdit* edit, QSlider* slider, int minimum, int maximum)
    : QObject(edit), edit_(edit), slider_(slider) {
  slider_->setRange(minimum, maximum);
  connect(slider_, &QSlider::valueChanged, this, [this](int position) {
    if (!following_) edit_->setText(QString::number(position));
  });
  connect(edit_, &QLineEdit::textEdited, this, [this] {
    following_ = true;
    slider_->setValue(static_cast<int>(std::clamp<std::int32_t>(edit_->value(), slider_->minimum(), slider_->maximum())));
    following_ = false;
  });
}

void SliderEditPair::setValue(std::int32_t v) {
  following_ = true;
  edit_->setValue(v);
  slider_->setValue(static_cast<int>(std::clamp<std::int32_t>(v, slider_->minimum(), slider_->maximum())));
  following_ = false;
}

void SliderEditPair::setEnabled(bool enabled) {
  edit_->setEnabled(enabled);
  slider_->setEnabled(enabled);
}

QPushButton* pageButton(const char* caption, const char* objectName, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromUtf8(objectName));
  button->setAutoDefault(false);
  return button;
}

QPushButton* browseButton(const char* objectName, QWidget* parent) {
  QPushButton* button = pageButton("...", objectName, parent);
  button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
  return button;
}

QFont fixedPitchFont(int pixelSize) {
  // "ＭＳ ゴシック" in CP932
  QFont font(render::installedFamily("\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E"));
  font.setPixelSize(pixelSize);
  font.setStyleHint(QFont::Monospace);
  return font;
}

CaptionToggle::CaptionToggle(const char* checkedCaption, const char* uncheckedCaption, QWidget* parent)
    : QPushButton(parent), on_(QString::fromUtf8(checkedCaption)), off_(QString::fromUtf8(uncheckedCaption)) {
  setCheckable(true);
  setAutoDefault(false);
  connect(this, &QPushButton::toggled, this, [this] { showCaption(); });
  showCaption();
}

void CaptionToggle::showCaption() { setText(isChecked() ? on_ : off_); }

}  // namespace tabulon::ui
