/*
 * Edits a working copy of the system settings through a tree, one value field and a description.
 * The constructor reads the copy from the profile, and accept() is where it is written back;
 * cancelling simply drops it. The field holds the current entry's text, which reaches the copy
 * only when the selection moves or storeValue() runs. Every operation that reads or replaces the
 * whole copy must therefore deal with the field first, mostly by moving to the first root.
 */
#include "ui/system_settings_dialog.h"

#include <QDialogButtonBox>
#include <QFontInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

#include "document/profile.h"
#include "document/settings_file.h"
#include "platform/qt/message_box.h"
#include "ui/form_controls.h"
#include "ui/form_settings_session.h"
#include "ui/system_settings_entries.h"

namespace tabulon::ui {
namespace {

// Item data that links a tree node to its index in set_; it is negative for folders.
constexpr int kSlotRole = Qt::UserRole;

// No item and a folder both give -1, so callers need a single test for "nothing to edit".
int slotOf(const QTreeWidgetItem* item) { return item != nullptr ? item->data(0, kSlotRole).toInt() : -1; }

}  // namespace

// The widgets must exist before the first selection, which fills the value field and the
// description.
SystemSettingsDialog::SystemSettingsDialog(document::Profile& profile, QWidget* parent, OpenFileDialog openFile)
    : QDialog(parent), profile_(profile), openFile_(std::move(openFile)), set_(SystemSettingsSet::read(profile)) {
  build();
  selectFirstRoot();
}

void SystemSettingsDialog::build() {
  setWindowTitle(QStringLiteral("システム設定"));
  auto* layout = new QGridLayout(this);

  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("Entries"));
  tree_->setHeaderHidden(true);
  tree_->setMinimumWidth(230);
  const QIcon folder = style()->standardIcon(QStyle::SP_DirIcon);
  const QIcon entry = style()->standardIcon(QStyle::SP_FileIcon);
  std::vector<QTreeWidgetItem*> parents;
  for (const SystemTreeItem& item : systemTreeItems()) {
    // Cuts the list back to the ancestors of this item, so its last element is the parent. At
    // depth 2 after a depth 3 item, three entries shrink to two. An item more than one level
    // deeper than the one before it would get a null parent.
    parents.resize(static_cast<std::size_t>(item.depth));
    auto* node = parents.empty() ? new QTreeWidgetItem(tree_) : new QTreeWidgetItem(parents.back());
    node->setText(0, QString::fromUtf8(item.label));
    node->setData(0, kSlotRole, item.slot);
    node->setIcon(0, item.slot < 0 ? folder : entry);
    parents.push_back(node);
  }
  // Opens the top level only; deeper groups start closed.
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) tree_->topLevelItem(i)->setExpanded(true);
  layout->addWidget(tree_, 0, 0, 6, 1);

  layout->addWidget(new QLabel(QStringLiteral("設定内容"), this), 0, 1);
  value_ = new Cp932LineEdit(this);
  value_->setObjectName(QStringLiteral("Value"));
  layout->addWidget(value_, 1, 1);
  layout->addWidget(new QLabel(QStringLiteral("説明"), this), 2, 1);
  description_ = new QPlainTextEdit(this);
  description_->setObjectName(QStringLiteral("Description"));
  description_->setReadOnly(true);
  // The keyword list of the alias entry and the indented blocks line up in
  // columns only in a fixed-pitch face.
  description_->setFont(fixedPitchFont(QFontInfo(description_->font()).pixelSize()));
  description_->setMinimumSize(420, 300);
  layout->addWidget(description_, 3, 1);

  auto* buttons = new QHBoxLayout;
  struct Button {
    const char* caption;
    const char* name;
    void (SystemSettingsDialog::*run)();
  };
  static constexpr Button kButtons[] = {
      {"標準に戻す(&D)...", "RestoreDefaults", &SystemSettingsDialog::restoreDefaults},
      {"インポート(&I)...", "Import", &SystemSettingsDialog::importFile},
      {"エクスポート(&E)...", "Export", &SystemSettingsDialog::exportFile},
  };
  // The member pointer is copied into the lambda, so the click does not depend on the loop
  // variable.
  for (const Button& b : kButtons) {
    QPushButton* button = pageButton(b.caption, b.name, this);
    connect(button, &QPushButton::clicked, this, [this, run = b.run] { (this->*run)(); });
    buttons->addWidget(button);
  }
  buttons->addStretch(1);
  layout->addLayout(buttons, 4, 1);

  auto* box = new QDialogButtonBox(this);
  box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
  box->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
  connect(box, &QDialogButtonBox::accepted, this, &SystemSettingsDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &SystemSettingsDialog::reject);
  layout->addWidget(box, 6, 0, 1, 2);
  layout->setColumnStretch(1, 1);

  // Connected last, so that filling the tree cannot call selected() before the value field and the
  // description exist.
  connect(tree_, &QTreeWidget::currentItemChanged, this, &SystemSettingsDialog::selected);
}

// Folders have no slot, so leaving one stores nothing.
void SystemSettingsDialog::storeValue(QTreeWidgetItem* item) {
  const int slot = slotOf(item);
  if (slot >= 0) set_[static_cast<std::size_t>(slot)] = value_->bytes();
}

void SystemSettingsDialog::selected(QTreeWidgetItem* current, QTreeWidgetItem* previous) {
  // Must come before the field is refilled, or the edit made to the entry being left would be
  // lost.
  storeValue(previous);
  const int slot = slotOf(current);
  if (slot >= 0) {
    value_->setBytes(set_[static_cast<std::size_t>(slot)]);
    value_->setEnabled(true);
  } else {
    value_->setBytes({});
    value_->setEnabled(false);
  }
  // A folder passes -1 and gets the general text for entries without a description.
  description_->setPlainText(QString::fromStdString(systemEntryDescription(slot)));
}

// Setting an item that is already current emits no signal, so in that case selected() is called
// directly. The first root is a folder, which leaves the field empty and disabled, with no pending
// edit.
void SystemSettingsDialog::selectFirstRoot() {
  QTreeWidgetItem* root = tree_->topLevelItem(0);
  if (tree_->currentItem() == root) {
    selected(root, nullptr);
  } else {
    tree_->setCurrentItem(root);
  }
}

void SystemSettingsDialog::restoreDefaults() {
  if (platform::ask("すべての設定を初期値に戻します", "設定情報の復帰", platform::MessageButtons::OkCancel,
                    platform::MessageAnswer::Ok, platform::MessageKind::Question, this) != platform::MessageAnswer::Ok)
    return;
  // Leaving the entry stores its old text in set_, and the defaults then overwrite it. In the
  // reverse order that text would replace a restored default.
  selectFirstRoot();
  set_.restoreDefaults();
}

void SystemSettingsDialog::importFile() {
  const auto path = openFile_(this, kSystemSettingsFileName, kSettingsFilesFilter);
  if (!path) return;
  // Brings the pending edit into set_ before it is copied, so the import starts from what the user
  // sees.
  storeValue(tree_->currentItem());
  // The file is read into a copy, so a failed import leaves the working set as it was before the
  // read.
  SystemSettingsSet imported = set_;
  std::string error;
  if (!imported.importFile(*path, &error)) {
    platform::showMessage(error, platform::kProgramCaption, platform::MessageKind::Warning, this);
    return;
  }
  // Moves away before the replacement, so that the field's old text goes into the set about to be
  // discarded and not into the imported one.
  selectFirstRoot();
  set_ = std::move(imported);
}

void SystemSettingsDialog::exportFile() {
  if (platform::ask("すべての設定をファイルにエクスポートします", "設定情報の保存", platform::MessageButtons::OkCancel,
                    platform::MessageAnswer::Ok, platform::MessageKind::Question, this) != platform::MessageAnswer::Ok)
    return;
  // Leaving the entry stores the pending edit, so the exported text includes it.
  selectFirstRoot();
  if (!document::writeSettingsFile(kSystemSettingsFileName, set_.fileText()))
    platform::showMessage(kFileCreateFailedMessage, platform::kProgramCaption, platform::MessageKind::Warning, this);
}

void SystemSettingsDialog::accept() {
  storeValue(tree_->currentItem());
  // On failure the dialog stays open with the working set intact, and the user can try again or
  // cancel.
  if (!set_.write(profile_)) {
    platform::showMessage("設定を保存できませんでした: " + profile_.lastError(), platform::kProgramCaption,
                          platform::MessageKind::Warning, this);
    return;
  }
  QDialog::accept();
}

}  // namespace tabulon::ui
