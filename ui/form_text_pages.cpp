/*
 * Builds three pages of a settings dialog and moves values between their widgets and a
 * FormSetting. Each page creates its widgets in the constructor, fills them in load and writes
 * them back in store. A store call sets just the fields its page shows, so several pages can fill
 * the same FormSetting one after another. Text fields pass through as bytes, without conversion
 * here.
 */
#include "ui/form_text_pages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "text/cp932.h"

namespace tabulon::ui {

using document::FormSetting;

namespace {

Cp932LineEdit* namedEdit(QWidget* parent, const char* name) {
  auto* edit = new Cp932LineEdit(parent);
  // The object name equals the setting's key, which lets code look the widget up with findChild.
  edit->setObjectName(QString::fromUtf8(name));
  return edit;
}

}  // namespace

std::string browseStart(const std::string& cp932Path) {
  // Conversion comes before the replacement because in CP932 the byte 5C can also be the second
  // half of a two-byte character: "表" is 95 5C. Swapping raw bytes would damage such a name,
  // whereas in UTF-8 a backslash byte is always a real backslash. "DATA\HEAD.txt" becomes
  // "DATA/HEAD.txt".
  std::string path = text::cp932ToUtf8Lossy(cp932Path);
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

// The services are kept by reference, so the caller's object has to outlive the page.
BasicPage::BasicPage(const FormSettingsServices& services, QWidget* parent) : QWidget(parent), services_(services) {
  auto* layout = new QGridLayout(this);
  formName_ = namedEdit(this, "FormName");
  layout->addWidget(new QLabel(QStringLiteral("文書名"), this), 0, 0);
  layout->addWidget(formName_, 0, 1);

  auto* group = new QGroupBox(QStringLiteral("インポートする帳票"), this);
  auto* files = new QGridLayout(group);
  header_ = namedEdit(group, "HeaderFile");
  footer_ = namedEdit(group, "FooterFile");
  int row = 0;
  for (auto [label, edit, button] : {std::tuple{"ヘッダ", header_, "HeaderFileBrowse"},
                                     std::tuple{"フッタ", footer_, "FooterFileBrowse"}}) {
    files->addWidget(new QLabel(QString::fromUtf8(label), group), row, 0);
    files->addWidget(edit, row, 1);
    QPushButton* browse = browseButton(button, group);
    files->addWidget(browse, row, 2);
    // The field pointer is copied into the lambda, since the loop's binding is gone by the time of
    // a click. The local button hides the method of the same name, hence this->browse.
    connect(browse, &QPushButton::clicked, this, [this, edit = edit] { this->browse(edit); });
    ++row;
  }
  layout->addWidget(group, 1, 0, 1, 2);
  // The empty row below takes the spare height and keeps the fields at the top.
  layout->setRowStretch(2, 1);
}

void BasicPage::browse(Cp932LineEdit* field) {
  // An empty optional means the dialog gave no path, and the field keeps its text. A chosen path
  // is put in as it comes, with forward slashes if the dialog returned them.
  if (auto path = services_.openFile(this, browseStart(field->bytes()), kAllFilesFilter))
    field->setText(QString::fromStdString(*path));
}

void BasicPage::load(const FormSetting& s) {
  formName_->setBytes(s.FormName);
  header_->setBytes(s.HeaderFile);
  footer_->setBytes(s.FooterFile);
}

void BasicPage::store(FormSetting& s) const {
  s.FormName = formName_->bytes();
  s.HeaderFile = header_->bytes();
  s.FooterFile = footer_->bytes();
}

LayoutPage::LayoutPage(QWidget* parent) : QWidget(parent) {
  struct PageRow {
    const char* label;
    const char* range;
    const char* key;
    std::int32_t FormSetting::* field;
    int minimum, maximum;
  };
  // One entry makes a whole row, and load and store follow through the member pointer, so a new
  // number needs only a line here. The range text is separate from the limits: for FormWords
  // "(2～500)" and 2, 500 have to be changed together.
  static constexpr PageRow kRows[] = {
      {"行数指定", "(0～99)", "FormLines", &FormSetting::FormLines, 0, 99},
      {"桁数指定", "(2～500)", "FormWords", &FormSetting::FormWords, 2, 500},
      {"タブ指定", "(0～9)", "Tabs", &FormSetting::Tabs, 0, 9},
      {"改行幅", "(0～99)", "YPitch", &FormSetting::YPitch, 0, 99},
      {"レフトマージン", "(0～200)", "LeftMargin", &FormSetting::LeftMargin, 0, 200},
      {"垂直タブ", "(0～100)", "UpMargin", &FormSetting::UpMargin, 0, 100},
  };
  auto* layout = new QGridLayout(this);
  int row = 0;
  for (const PageRow& entry : kRows) {
    auto* edit = new DigitsEdit(this);
    edit->setObjectName(QString::fromUtf8(entry.key));
    // Measured in the edit's own font, so the width for eight digits follows the font size.
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00000000")));
    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName(QString::fromUtf8(entry.key) + QStringLiteral("Slider"));
    layout->addWidget(new QLabel(QString::fromUtf8(entry.label), this), row, 0);
    layout->addWidget(new QLabel(QString::fromUtf8(entry.range), this), row, 1);
    layout->addWidget(edit, row, 2);
    layout->addWidget(slider, row, 3);
    // Rows are kept in table order, each pairing the field with the control that holds its value.
    rows_.push_back({entry.field, new SliderEditPair(edit, slider, entry.minimum, entry.maximum)});
    ++row;
  }
  layout->setColumnStretch(3, 1);
  // After the loop row is the first free one, here 6, and it takes up the spare height.
  layout->setRowStretch(row, 1);
}

void LayoutPage::load(const FormSetting& s) {
  for (const Row& r : rows_) r.pair->setValue(s.*r.field);
}

void LayoutPage::store(FormSetting& s) const {
  for (const Row& r : rows_) s.*r.field = r.pair->value();
}

ControlPage::ControlPage(QWidget* parent) : QWidget(parent) {
  auto* layout = new QGridLayout(this);
  esc_ = namedEdit(this, "ESCCode");
  fs_ = namedEdit(this, "FSCode");
  ext_ = namedEdit(this, "ExtCode");
  int row = 0;
  for (auto [label, range, edit] : {std::tuple{"拡張ESCコード", "(1B,21～7F,A0～DF,文字)", esc_},
                                    std::tuple{"拡張FSコード", "(1C,21～7F,A0～DF,文字)", fs_},
                                    std::tuple{"拡張制御コード", "($,21～7F,A0～DF,文字)", ext_}}) {
    layout->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
    layout->addWidget(new QLabel(QString::fromUtf8(range), this), row, 1);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("000000")));
    layout->addWidget(edit, row, 2);
    ++row;
  }
  lineConnect_ = new CaptionToggle("罫線補完処理を行う", "罫線補完処理をしない", this);
  lineConnect_->setObjectName(QStringLiteral("LineConnect"));
  // The three code fields fill rows 0 to 2, so the toggle lands in row 3 across the three columns
  // and the stretch goes to row 4.
  layout->addWidget(lineConnect_, row, 0, 1, 3);
  layout->setColumnStretch(3, 1);
  layout->setRowStretch(row + 1, 1);
}

void ControlPage::load(const FormSetting& s) {
  esc_->setBytes(s.ESCCode);
  fs_->setBytes(s.FSCode);
  ext_->setBytes(s.ExtCode);
  lineConnect_->setFlag(s.LineConnect);
}

void ControlPage::store(FormSetting& s) const {
  s.ESCCode = esc_->bytes();
  s.FSCode = fs_->bytes();
  s.ExtCode = ext_->bytes();
  s.LineConnect = lineConnect_->flag();
}

}  // namespace tabulon::ui
