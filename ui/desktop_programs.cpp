#include "ui/desktop_programs.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

#include "document/profile.h"
#include "platform/process.h"
#include "platform/qt/message_box.h"

namespace tabulon::ui {

namespace {

constexpr const char* kWebHelpUrl = "https://norvex.example/tabulon/help/";

}  // namespace

QString helpFilePath() { return QCoreApplication::applicationDirPath() + QStringLiteral("/help/Tabulon.htm"); }

void openHelpFile(QWidget* parent) {
  const QString file = helpFilePath();
  if (!QFileInfo::exists(file)) {
    platform::showMessage(file.toStdString() + " が見つかりません。", platform::MessageKind::Warning, parent);
    return;
  }
  QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

void openWebHelp(document::Profile& profile) {
  const std::string url = profile.hasEntry("Settings", "WebHelpURL") ? profile.readString("Settings", "WebHelpURL")
                                                                      : std::string(kWebHelpUrl);
  QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

void openInEditor(const std::string& path, QWidget* parent) {
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)))) {
    platform::showMessage(path + " を開くプログラムを起動できませんでした。", platform::MessageKind::Warning, parent);
  }
}

void startCompanionProgram() {
  const QString folder = QCoreApplication::applicationDirPath();
  for (const QString& program : {folder + QStringLiteral("/Cadenzor"), QStringLiteral("Cadenzor")}) {
    if (platform::startDetached({program.toStdString()})) return;
  }
  const QString entry = folder + QStringLiteral("/Cadenzor.desktop");
  if (QFileInfo::exists(entry)) QDesktopServices::openUrl(QUrl::fromLocalFile(entry));
}

void showAboutBox(QWidget* parent) {
  const QString version = QCoreApplication::applicationVersion();
  QMessageBox::about(parent, QStringLiteral("バージョン情報"),
                     QStringLiteral("<b>Tabulon</b> バージョン %1<br><br>帳票印刷プログラム")
                         .arg(version.isEmpty() ? QStringLiteral("1.0") : version));
}

}  // namespace tabulon::ui
