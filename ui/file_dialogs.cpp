#include "ui/file_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace tabulon::ui {

QStringList qtNameFilters(const char* filter) {
  const QStringList parts = QString::fromUtf8(filter).split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty()) break;
    QString description = parts[i];
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1String("*.*"), QLatin1String("*"));
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    // Qt reads the patterns from the last parentheses of the filter.
    const qsizetype open = description.lastIndexOf(QLatin1Char('('));
    if (open >= 0) description.truncate(open);
    filters << description.trimmed() + QStringLiteral(" (") + patterns + QLatin1Char(')');
  }
  return filters;
}

std::optional<std::string> showOpenFileDialog(QWidget* parent, const std::string& start, const char* filter) {
  QFileDialog dialog(parent);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setNameFilters(qtNameFilters(filter));
  const QString startName = QString::fromStdString(start);
  if (!startName.isEmpty() && !startName.contains(QLatin1Char('*'))) {
    const QFileInfo info(startName);
    dialog.setDirectory(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
    if (!info.isDir()) dialog.selectFile(info.fileName());
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

}  // namespace tabulon::ui
