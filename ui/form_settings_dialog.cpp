#include "ui/form_settings_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "text/cp932.h"
#include "document/profile.h"
#include "document/settings_scope.h"
#include "document/tabulon_doc.h"
#include "platform/qt/message_box.h"
#include "ui/form_controls.h"
#include "ui/form_coordinate_page.h"
#include "ui/form_font_page.h"
#include "ui/form_print_page.h"
#include "ui/form_text_pages.h"
#include "ui/setting_names.h"

namespace tabulon::ui {

using document::FormSetting;

namespace {

QString shownName(const std::string& cp932) { return QString::fromStdString(text::cp932ToUtf8Lossy(cp932)); }

std::string activeNameOf(const document::CTabulonDoc* doc) { return doc != nullptr ? doc->settingName() : std::string(); }

}  // namespace

FormSettingsDialog::FormSettingsDialog(document::Profile& profile, std::string base,
                                       const document::CTabulonDoc* activeDocument, QWidget* parent,
                                       FormSettingsServices services)
    : FormSettingsDialog(profile, std::move(base), activeNameOf(activeDocument), parent, std::move(services)) {}

FormSettingsDialog::FormSettingsDialog(document::Profile& profile, std::string base, std::string activeSettingName,
                                       QWidget* parent, FormSettingsServices services)
    : QDialog(parent), session_(profile, std::move(base), std::move(activeSettingName)), services_(std::move(services)) {
  build();
  refillList();
  const std::optional<std::size_t> initial = session_.initialSelection();
  if (initial) {
    setListRow(initial);
    selected_ = initial;
    showSetting(session_.read(*initial));
  } else {
    showSetting(document::readFormSetting(profile, document::defaultSettingSection(session_.base())));
  }
}

FormSettingsDialog::~FormSettingsDialog() {
  // Closed without OK or Cancel: the same as Cancel.
  if (!finished_) session_.discard();
}

void FormSettingsDialog::build() {
  setWindowTitle(QStringLiteral("設定"));
  auto* top = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  top->addLayout(body);

  auto* left = new QVBoxLayout;
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("Settings"));
  list_->setUniformItemSizes(true);
  list_->setMinimumWidth(180);
  left->addWidget(list_, 1);
  auto* buttons = new QGridLayout;
  struct Button {
    const char* caption;
    const char* name;
    void (FormSettingsDialog::*run)();
  };
  static constexpr Button kButtons[] = {
      {"追加(&A)...", "AddSetting", &FormSettingsDialog::addSetting},
      {"削除(&D)...", "DeleteSetting", &FormSettingsDialog::deleteSetting},
      {"変更(&R)...", "RenameSetting", &FormSettingsDialog::renameSetting},
      {"複製(&C)...", "CopySetting", &FormSettingsDialog::copySetting},
      {"インポート(&I)...", "ImportSettings", &FormSettingsDialog::importSettings},
      {"エクスポート(&E)...", "ExportSettings", &FormSettingsDialog::exportSettings},
  };
  int at = 0;
  for (const Button& b : kButtons) {
    QPushButton* button = pageButton(b.caption, b.name, this);
    connect(button, &QPushButton::clicked, this, [this, run = b.run] { (this->*run)(); });
    buttons->addWidget(button, at / 2, at % 2);
    ++at;
  }
  left->addLayout(buttons);
  body->addLayout(left);

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("Pages"));
  basic_ = new BasicPage(services_, tabs_);
  layout_ = new LayoutPage(tabs_);
  font_ = new FontPage(services_, tabs_);
  control_ = new ControlPage(tabs_);
  print_ = new PrintPage(services_, tabs_);
  coordinates_ = new CoordinatePage(*font_, tabs_);
  tabs_->addTab(basic_, QStringLiteral("基本設定"));
  tabs_->addTab(layout_, QStringLiteral("帳票設計"));
  tabs_->addTab(font_, QStringLiteral("フォント"));
  tabs_->addTab(control_, QStringLiteral("拡張制御"));
  tabs_->addTab(print_, QStringLiteral("印刷"));
  tabs_->addTab(coordinates_, QStringLiteral("座標定義"));
  body->addWidget(tabs_, 1);

  auto* box = new QDialogButtonBox(this);
  QPushButton* ok = box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("Ok"));
  ok->setDefault(true);
  box->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("Cancel"));
  connect(box, &QDialogButtonBox::accepted, this, &FormSettingsDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &FormSettingsDialog::reject);
  top->addWidget(box);

  connect(list_, &QListWidget::currentRowChanged, this, &FormSettingsDialog::selectEntry);
  resize(760, 520);
}

void FormSettingsDialog::refillList() {
  following_ = true;
  list_->clear();
  QStringList items;
  items.reserve(static_cast<qsizetype>(session_.names().size()));
  for (const std::string& name : session_.names()) items << shownName(name);
  list_->addItems(items);
  following_ = false;
  setListRow(selected_);
}

void FormSettingsDialog::setListRow(std::optional<std::size_t> row) {
  following_ = true;
  list_->setCurrentRow(row ? static_cast<int>(*row) : -1);
  following_ = false;
}

FormSetting FormSettingsDialog::valuesOnScreen() {
  FormSetting s;
  basic_->store(s);
  layout_->store(s);
  font_->store(s);
  control_->store(s);
  print_->store(s);
  coordinates_->store(s);
  return s;
}

void FormSettingsDialog::showSetting(const FormSetting& s) {
  basic_->load(s);
  layout_->load(s);
  font_->load(s);
  control_->load(s);
  print_->load(s);
  coordinates_->load(s);
}

void FormSettingsDialog::report(const SessionResult& result, const char* caption) {
  if (!result.ok())
    platform::showMessage(result.message, caption != nullptr ? caption : platform::kProgramCaption,
                          platform::MessageKind::Warning, this);
}

void FormSettingsDialog::saveSelected() {
  if (selected_) report(session_.save(*selected_, valuesOnScreen()));
}

void FormSettingsDialog::selectEntry(int row) {
  if (following_) return;
  saveSelected();
  if (row < 0) {
    selected_.reset();
    return;
  }
  selected_ = static_cast<std::size_t>(row);
  showSetting(session_.read(*selected_));
}

void FormSettingsDialog::refuse(const Refusal& refusal) {
  platform::showMessage(refusal.message, refusal.caption, platform::MessageKind::Warning, this);
}

std::optional<std::string> FormSettingsDialog::askNewName(ListOperation operation, const std::string& initial) {
  const ListOperationTexts& texts = listOperationTexts(operation);
  const auto typed = services_.askName(this, texts.title, texts.prompt, text::cp932ToUtf8Lossy(initial));
  if (!typed) return std::nullopt;
  NameCheck check = checkNewName(operation, *typed, session_.names());
  if (check.refusal) {
    refuse(*check.refusal);
    return std::nullopt;
  }
  return std::move(check.name);
}

void FormSettingsDialog::addSetting() {
  const auto name = askNewName(ListOperation::Add, {});
  if (!name) return;
  session_.add(*name);
  list_->addItem(shownName(*name));
}

void FormSettingsDialog::deleteSetting() {
  if (!selected_) return;
  if (auto refusal = refusalToStart(ListOperation::Delete, session_.names()[*selected_])) {
    refuse(*refusal);
    return;
  }
  if (platform::ask(kDeleteQuestion, kDeleteCaption, platform::MessageButtons::OkCancel, platform::MessageAnswer::Ok,
                    platform::MessageKind::Question, this) != platform::MessageAnswer::Ok)
    return;
  SessionResult result;
  const std::size_t next = session_.remove(*selected_, &result);
  if (!result.ok()) {
    report(result);
    return;
  }
  // The deleted entry's values are not saved anywhere.
  selected_ = next;
  refillList();
  showSetting(session_.read(next));
}

void FormSettingsDialog::renameSetting() {
  if (!selected_) return;
  if (auto refusal = refusalToStart(ListOperation::Rename, session_.names()[*selected_])) {
    refuse(*refusal);
    return;
  }
  const auto name = askNewName(ListOperation::Rename, session_.names()[*selected_]);
  if (!name) return;
  SessionResult result;
  session_.rename(*selected_, *name, valuesOnScreen(), &result);
  list_->item(static_cast<int>(*selected_))->setText(shownName(session_.names()[*selected_]));
  report(result);
}

void FormSettingsDialog::copySetting() {
  const std::string source = selected_ ? session_.names()[*selected_] : std::string(document::kDefaultSettingName);
  const auto name = askNewName(ListOperation::Copy, source);
  if (!name) return;
  SessionResult result;
  const std::size_t index = session_.copy(*name, valuesOnScreen(), &result);
  list_->addItem(shownName(*name));
  report(result);
  // Selecting saves the source's values and reads the copy back.
  list_->setCurrentRow(static_cast<int>(index));
}

void FormSettingsDialog::importSettings() {
  const auto path = services_.openFile(this, "*.ini", kSettingsFilesFilter);
  if (!path) return;
  saveSelected();
  const SessionResult result = session_.importFile(*path, valuesOnScreen());
  refillList();
  if (selected_) showSetting(session_.read(*selected_));
  report(result);
}

void FormSettingsDialog::exportSettings() {
  const auto kind = services_.askExportKind(this);
  if (!kind) return;
  if (*kind == ExportKind::Selected) {
    report(session_.exportSelected(selected_.value_or(0), valuesOnScreen()));
    return;
  }
  saveSelected();
  const SessionResult result = session_.exportAll();
  if (selected_) showSetting(session_.read(*selected_));
  report(result);
}

void FormSettingsDialog::accept() {
  saveSelected();
  const SessionResult result = session_.commit();
  if (!result.ok()) {
    report(result);
    return;
  }
  finished_ = true;
  QDialog::accept();
}

void FormSettingsDialog::reject() {
  report(session_.discard());
  finished_ = true;
  QDialog::reject();
}

}  // namespace tabulon::ui
