/*
 * Builds two modal dialogs and wraps each in a function that runs it and returns the answer as an
 * optional. Both wrappers keep the dialog on the stack and read the answer from its widgets after
 * exec() returns and before the dialog is destroyed. An empty optional means that no answer was
 * given, so callers must stop there.
 */
#include "ui/small_dialogs.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tabulon::ui {

NameInputDialog::NameInputDialog(const QString& title, const QString& prompt, const QString& initial,
                                 QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(title);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(prompt, this));
  // The dialog owns its child widgets; the members are plain pointers that stay valid as long as
  // the dialog does.
  edit_ = new QLineEdit(initial, this);
  edit_->setObjectName(QStringLiteral("NameEdit"));
  edit_->setMinimumWidth(280);
  layout->addWidget(edit_);
  auto* buttons = new QDialogButtonBox(this);
  ok_ = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
  ok_->setDefault(true);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto follow = [this] { ok_->setEnabled(!edit_->text().isEmpty()); };
  connect(edit_, &QLineEdit::textChanged, this, follow);
  // textChanged does not fire for the text given to the constructor, so OK has to be set once by
  // hand. With an empty initial text it starts disabled.
  follow();
  // The first key typed replaces the suggested name.
  edit_->selectAll();
}

QString NameInputDialog::name() const { return edit_->text(); }

std::optional<std::string> askName(QWidget* parent, const char* title, const char* prompt,
                                   const std::string& initial) {
  NameInputDialog dialog(QString::fromUtf8(title), QString::fromUtf8(prompt), QString::fromStdString(initial), parent);
  // The empty test covers an accept() that does not come through the OK button.
  if (dialog.exec() != QDialog::Accepted || dialog.name().isEmpty()) return std::nullopt;
  // QString converts to UTF-8 here, matching the texts passed in.
  return dialog.name().toStdString();
}

ExportKindDialog::ExportKindDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("エクスポートするデータ"));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("エクスポート種別"), this);
  auto* choices = new QVBoxLayout(group);
  // Both buttons share the group box as parent, which makes them exclusive. Reading this one is
  // therefore enough for kind(), and the other needs no member.
  selected_ = new QRadioButton(QStringLiteral("選択した設定のみ"), group);
  auto* all = new QRadioButton(QStringLiteral("すべての設定"), group);
  selected_->setChecked(true);
  choices->addWidget(selected_);
  choices->addWidget(all);
  layout->addWidget(group);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Wide enough that the window manager shows the whole title beside its
  // own buttons.
  setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 120);
}

ExportKind ExportKindDialog::kind() const { return selected_->isChecked() ? ExportKind::Selected : ExportKind::All; }

std::optional<ExportKind> askExportKind(QWidget* parent) {
  ExportKindDialog dialog(parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.kind();
}

}  // namespace tabulon::ui
