#include "ui/form_font_page.h"

#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "text/cp932.h"
#include "render/qt/font_faces.h"

namespace tabulon::ui {

using document::FormSetting;

std::optional<std::string> showFontFaceDialog(QWidget* parent, const std::string& face) {
  QFont initial(render::installedFamily(text::utf8ToCp932Lossy(face)));
  initial.setPixelSize(16);
  initial.setWeight(QFont::Normal);
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, initial, parent, QStringLiteral("フォント"));
  if (!ok) return std::nullopt;
  return chosen.family().toStdString();
}

FontPage::FontPage(const FormSettingsServices& services, QWidget* parent) : QWidget(parent), services_(services) {
  auto* layout = new QGridLayout(this);
  face_ = new Cp932LineEdit(this);
  face_->setObjectName(QStringLiteral("FontName"));
  face_->setReadOnly(true);
  QPushButton* browse = pageButton("参照(&R)...", "FontBrowse", this);
  connect(browse, &QPushButton::clicked, this, &FontPage::browseFont);
  layout->addWidget(new QLabel(QStringLiteral("使用フォント"), this), 0, 0);
  layout->addWidget(face_, 0, 1, 1, 2);
  // The button keeps its own width; the slider column takes the rest.
  layout->addWidget(browse, 0, 3, Qt::AlignLeft);

  kind_ = new QComboBox(this);
  kind_->setObjectName(QStringLiteral("FontKind"));
  kind_->addItems({QStringLiteral("パイカ"), QStringLiteral("半角"), QStringLiteral("イメージ")});
  connect(kind_, &QComboBox::currentIndexChanged, this, &FontPage::followKind);
  layout->addWidget(new QLabel(QStringLiteral("文字種類"), this), 1, 0);
  layout->addWidget(kind_, 1, 1);

  auto* edit = new DigitsEdit(this);
  edit->setObjectName(QStringLiteral("XPitch"));
  edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00000000")));
  auto* slider = new QSlider(Qt::Horizontal, this);
  slider->setObjectName(QStringLiteral("XPitchSlider"));
  spacing_ = new SliderEditPair(edit, slider, 0, 4);
  auto* spacingLabel = new QLabel(QStringLiteral("文字間隔"), this);
  layout->addWidget(spacingLabel, 2, 0);
  layout->addWidget(new QLabel(QStringLiteral("(0～4)"), this), 2, 1);
  layout->addWidget(edit, 2, 2);
  layout->addWidget(slider, 2, 3);

  baseLine_ = new CaptionToggle("フォントを上線に合わせる", "フォントを下線に合わせる", this);
  baseLine_->setObjectName(QStringLiteral("FontBaseLine"));
  layout->addWidget(baseLine_, 3, 0, 1, 4);
  layout->setColumnStretch(3, 1);
  layout->setRowStretch(4, 1);
}

void FontPage::browseFont() {
  if (auto face = services_.chooseFontFace(this, face_->text().toStdString()))
    face_->setText(QString::fromStdString(*face));
}

void FontPage::followKind() { spacing_->setEnabled(kind_->currentIndex() != 0); }

std::int32_t FontPage::fontKind() const {
  const int index = kind_->currentIndex();
  return index >= 0 ? index : loadedKind_;
}

void FontPage::load(const FormSetting& s) {
  face_->setBytes(s.FontName);
  loadedKind_ = s.FontKind;
  kind_->setCurrentIndex(s.FontKind >= 0 && s.FontKind < kind_->count() ? s.FontKind : -1);
  followKind();
  spacing_->setValue(s.XPitch);
  baseLine_->setFlag(s.FontBaseLine);
}

void FontPage::store(FormSetting& s) const {
  s.FontName = face_->bytes();
  s.FontKind = fontKind();
  s.XPitch = spacing_->value();
  s.FontBaseLine = baseLine_->flag();
}

}  // namespace tabulon::ui
