#include "ui/desktop_programs.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QGridLayout>
#include <QSpacerItem>
#include <QUrl>

#include "document/profile.h"
#include "platform/process.h"
#include "platform/qt/message_box.h"
#include "ui/command_icons.h"
#include "ui/command_ids.h"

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
  QMessageBox box(parent);
  box.setWindowTitle(QStringLiteral("バージョン情報"));
  box.setIconPixmap(commandIcon(kCmdFilePrintPreview).pixmap(48, 48));
  box.setText(QStringLiteral("<b>Tabulon</b> バージョン %1<br><br>帳票印刷プログラム")
                  .arg(version.isEmpty() ? QStringLiteral("1.0") : version));
  box.setStandardButtons(QMessageBox::Ok);
  // A box only as wide as its two short lines cuts its own title: room for
  // the title and the window buttons keeps it whole.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    const int room = box.fontMetrics().horizontalAdvance(box.windowTitle()) + 160;
    grid->addItem(new QSpacerItem(room, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0, 1,
                  grid->columnCount());
  }
  box.exec();
}

}  // namespace tabulon::ui
