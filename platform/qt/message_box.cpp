#include "platform/qt/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <iostream>

namespace tabulon::platform {

bool messageBoxesShown() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (app == nullptr || QThread::currentThread() != app->thread()) return false;
  const QString name = QGuiApplication::platformName();
  return name != QLatin1String("offscreen") && name != QLatin1String("minimal");
}

void showMessage(std::string_view text, MessageKind kind, QWidget* parent) {
  if (!messageBoxesShown()) {
    std::cerr << "tabulon: ";
    for (const char c : text) {
      std::cerr << c;
      if (c == '\n') std::cerr << "tabulon: ";
    }
    std::cerr << "\n";
    return;
  }
  const QMessageBox::Icon icon = kind == MessageKind::Information ? QMessageBox::Information
                                 : kind == MessageKind::Warning   ? QMessageBox::Warning
                                                                  : QMessageBox::Critical;
  QMessageBox box(icon, QStringLiteral("Tabulon"),
                  QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QMessageBox::Ok,
                  parent != nullptr ? parent : QApplication::activeWindow());
  box.exec();
}

}  // namespace tabulon::platform
