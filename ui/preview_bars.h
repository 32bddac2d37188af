// The two bars of the print preview: the dialog bar with its seven
// buttons and the preview toolbar (resource 30000). Each button carries
// its command number; the preview routes and enables them.
#pragma once

#include <QToolBar>
#include <QWidget>
#include <vector>

class QPushButton;

namespace tabulon::ui {

inline constexpr int kPreviewToolBarResource = 30000;
inline constexpr const char* kOnePageText = "1 ﾍﾟｰｼﾞ(&1)";
inline constexpr const char* kTwoPagesText = "2 ﾍﾟｰｼﾞ(&2)";

// The preview toolbar's command numbers in order; 0 is a separator.
const std::vector<int>& previewToolBarCommands();

// Dialog bar 30723: print, next, previous, one/two pages, zoom in, zoom
// out, close.
class PreviewDialogBar : public QWidget {
  Q_OBJECT

 public:
  explicit PreviewDialogBar(QWidget* parent = nullptr);
  // The button of a command, or null; the one/two-page button answers to
  // both of its commands.
  QPushButton* button(int command) const;
  const std::vector<QPushButton*>& buttons() const { return buttons_; }
  // The one/two-page button offers two pages while one is shown.
  void offerTwoPages(bool two);

 signals:
  void command(int id);

 private:
  std::vector<QPushButton*> buttons_;
  QPushButton* pagesButton_ = nullptr;
  bool offersTwo_ = true;
};

class PreviewToolBar : public QToolBar {
  Q_OBJECT

 public:
  explicit PreviewToolBar(QWidget* parent = nullptr);
  QAction* action(int command) const;

 signals:
  void command(int id);
};

}  // namespace tabulon::ui
