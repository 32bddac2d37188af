// The printing-in-progress box: which document goes to which printer and
// where, how far the pages are, and a button that stops the job.
#pragma once

#include <QDialog>

#include "print/job_monitor.h"

class QLabel;
class QPushButton;

namespace tabulon::ui {

inline constexpr const char* kPrintingCaption = "印刷中";
inline constexpr const char* kPrintingOn = "を";
inline constexpr const char* kPrintingToPort = "%1 へ出力中";
inline constexpr const char* kPrintingToFile = "%1 へ";
inline constexpr const char* kPrintingCancel = "ｷｬﾝｾﾙ";

// Shown from begin() to end(); while pages are sent it lets window events
// through, so that its button (or Escape, or closing it) can stop the job.
class PrintProgressBox : public QDialog, public print::JobMonitor {
  Q_OBJECT

 public:
  explicit PrintProgressBox(QWidget* parent = nullptr);

  void begin(const print::JobTarget& target) override;
  bool progress(int sent, int total) override;
  void end() override;

  // The texts shown, top to bottom (for tests and the accessibility tree).
  QString documentText() const;
  QString printerText() const;
  QString whereText() const;
  QString pageText() const;
  QPushButton* cancelButton() const { return cancel_; }
  bool cancelled() const { return cancelled_; }

 protected:
  void reject() override;

 private:
  QLabel* document_;
  QLabel* printer_;
  QLabel* where_;
  QLabel* page_;
  QPushButton* cancel_;
  bool cancelled_ = false;
};

}  // namespace tabulon::ui
