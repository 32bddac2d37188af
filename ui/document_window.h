// Stand-in for the document window until the real child frame with its
// page view arrives: shows the current page of a document, nothing else.
#pragma once

#include <QWidget>

#include "ui/command_target.h"

namespace tabulon::document {
class CTabulonDoc;
}

namespace tabulon::ui {

class DocumentWindow : public QWidget, public CommandTarget {
  Q_OBJECT
 public:
  explicit DocumentWindow(document::CTabulonDoc& doc, QWidget* parent = nullptr);

  document::CTabulonDoc& document() const { return doc_; }
  bool onCommand(int id) override;
  bool onUpdateCommand(int id, CommandState& state) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  QSize sizeHint() const override;

 private:
  document::CTabulonDoc& doc_;
};

}  // namespace tabulon::ui
