// The two small questions of the settings list: a name for add, rename
// and copy, and which settings to export.
#pragma once

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tabulon::ui {

// A title, a prompt and one edit; OK is enabled only while the edit is
// not empty.
class NameInputDialog : public QDialog {
 public:
  NameInputDialog(const QString& title, const QString& prompt, const QString& initial, QWidget* parent = nullptr);
  QString name() const;
  QLineEdit* edit() const { return edit_; }
  QPushButton* okButton() const { return ok_; }

 private:
  QLineEdit* edit_;
  QPushButton* ok_;
};

// Asks for a name (UTF-8 texts); the typed name, or nothing when
// cancelled.
using NameQuestion = std::function<std::optional<std::string>(QWidget* parent, const char* title,
                                                              const char* prompt, const std::string& initial)>;
std::optional<std::string> askName(QWidget* parent, const char* title, const char* prompt,
                                   const std::string& initial);

enum class ExportKind { Selected, All };

// "エクスポートするデータ": the selected setting only (the default) or all.
class ExportKindDialog : public QDialog {
 public:
  explicit ExportKindDialog(QWidget* parent = nullptr);
  ExportKind kind() const;

 private:
  QRadioButton* selected_;
};

using ExportQuestion = std::function<std::optional<ExportKind>(QWidget* parent)>;
std::optional<ExportKind> askExportKind(QWidget* parent);

}  // namespace tabulon::ui
