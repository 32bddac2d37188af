#include "ui/print_progress_box.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

namespace tabulon::ui {

PrintProgressBox::PrintProgressBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PrintProgressBox"));
  setWindowTitle(QString::fromUtf8(kPrintingCaption));
  setWindowModality(Qt::ApplicationModal);
  auto* layout = new QVBoxLayout(this);
  const auto centred = [this, layout](const QString& text = {}) {
    auto* label = new QLabel(text, this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return label;
  };
  centred(QString::fromUtf8(kPrintingCaption));
  document_ = centred();
  centred(QString::fromUtf8(kPrintingOn));
  printer_ = centred();
  where_ = centred();
  page_ = centred();
  cancel_ = new QPushButton(QString::fromUtf8(kPrintingCancel), this);
  cancel_->setObjectName(QStringLiteral("cancel"));
  layout->addWidget(cancel_, 0, Qt::AlignHCenter);
  connect(cancel_, &QPushButton::clicked, this, &PrintProgressBox::reject);
  setMinimumWidth(280);
}

void PrintProgressBox::begin(const print::JobTarget& target) {
  cancelled_ = false;
  document_->setText(QString::fromStdString(target.document));
  printer_->setText(QString::fromStdString(target.printer));
  if (target.outputFile.empty()) {
    where_->setText(QString::fromUtf8(kPrintingToPort).arg(QString::fromStdString(target.port)));
  } else {
    where_->setText(QString::fromUtf8(kPrintingToFile).arg(QFileInfo(QString::fromStdString(target.outputFile)).fileName()));
  }
  page_->clear();
  show();
  // The pages may be sent in less time than the window system takes to
  // map the box: it is on the screen, painted, before they start (waiting
  // at most half a second for a display that is slow to answer).
  QElapsedTimer waited;
  waited.start();
  while ((windowHandle() == nullptr || !windowHandle()->isExposed()) && waited.elapsed() < 500) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  repaint();
  QCoreApplication::processEvents();
}

bool PrintProgressBox::progress(int sent, int total) {
  page_->setText(QStringLiteral("%1 / %2 ページ").arg(std::min(sent + 1, total)).arg(total));
  // The job runs on this thread: the box's button is only heard here.
  QCoreApplication::processEvents();
  return !cancelled_;
}

void PrintProgressBox::end() { hide(); }

void PrintProgressBox::reject() { cancelled_ = true; }

QString PrintProgressBox::documentText() const { return document_->text(); }
QString PrintProgressBox::printerText() const { return printer_->text(); }
QString PrintProgressBox::whereText() const { return where_->text(); }
QString PrintProgressBox::pageText() const { return page_->text(); }

}  // namespace tabulon::ui
