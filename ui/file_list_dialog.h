// The dialog "ファイルを選択して表示": the file list with each file's form
// name and creation time; OK, or a double click on a row, chooses a file.
#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "ui/file_list.h"

class QTreeWidget;

namespace tabulon::ui {

class FileListDialog : public QDialog {
  Q_OBJECT
 public:
  explicit FileListDialog(std::vector<FileListRow> rows, QWidget* parent = nullptr);

  // The chosen path after OK.
  const std::optional<std::string>& chosenPath() const { return chosen_; }
  QTreeWidget* list() const { return list_; }
  const std::vector<std::string>& rowPaths() const { return paths_; }

  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QTreeWidget* list_;
  std::vector<std::string> paths_;
  std::optional<std::string> chosen_;
};

// Shows the dialog; the chosen path, or nullopt on Cancel.
std::optional<std::string> chooseFromFileList(document::Profile& profile, std::string_view settingsBase,
                                              QWidget* parent);

}  // namespace tabulon::ui
