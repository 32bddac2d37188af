#include "ui/file_list_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace tabulon::ui {

namespace {

QString fromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

FileListDialog::FileListDialog(std::vector<FileListRow> rows, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("ファイルを選択して表示"));
  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("FileList"));
  list_->setRootIsDecorated(false);
  list_->setItemsExpandable(false);
  list_->setUniformRowHeights(true);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setTextElideMode(Qt::ElideRight);
  list_->setAllColumnsShowFocus(true);
  list_->setHeaderLabels({QStringLiteral("帳票名"), QStringLiteral("ファイル作成日時")});
  list_->header()->setStretchLastSection(false);
  list_->header()->setSectionsMovable(false);
  for (FileListRow& row : rows) {
    auto* item = new QTreeWidgetItem(list_, {fromUtf8(row.formName), fromUtf8(row.created)});
    item->setToolTip(0, fromUtf8(row.path));
    paths_.push_back(std::move(row.path));
  }
  // Each column is as wide as its widest text, plus 20 pixels.
  const QFontMetrics metrics = list_->fontMetrics();
  for (int column = 0; column < 2; ++column) {
    int widest = metrics.horizontalAdvance(list_->headerItem()->text(column));
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
      widest = std::max(widest, metrics.horizontalAdvance(list_->topLevelItem(i)->text(column)));
    }
    list_->setColumnWidth(column, widest + 20);
  }
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &FileListDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &FileListDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(buttons);
  resize(520, 320);
  // The keys move through the rows from the start; Enter is OK.
  list_->installEventFilter(this);
  list_->setFocus();
}

bool FileListDialog::eventFilter(QObject* watched, QEvent* event) {
  // While nothing is selected, the first arrow key selects the row that
  // has the focus (the first one) instead of moving past it.
  if (watched == list_ && event->type() == QEvent::KeyPress && list_->selectedItems().isEmpty()) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    QTreeWidgetItem* current = list_->currentItem();
    if ((key == Qt::Key_Down || key == Qt::Key_Up) && current != nullptr) {
      current->setSelected(true);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void FileListDialog::accept() {
  const QList<QTreeWidgetItem*> selected = list_->selectedItems();
  if (selected.isEmpty()) {
    reject();
    return;
  }
  const int row = list_->indexOfTopLevelItem(selected.back());
  if (row < 0 || static_cast<size_t>(row) >= paths_.size()) {
    reject();
    return;
  }
  chosen_ = paths_[static_cast<size_t>(row)];
  QDialog::accept();
}

std::optional<std::string> chooseFromFileList(document::Profile& profile, std::string_view settingsBase,
                                              QWidget* parent) {
  FileListDialog dialog(fileListRows(profile, settingsBase), parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.chosenPath();
}

}  // namespace tabulon::ui
