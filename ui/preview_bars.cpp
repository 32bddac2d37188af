/*
 * Turns two constant tables into the preview's dialog bar and toolbar. Each constructor walks its
 * table in order, makes a button or action for each command entry, and connects its click to the
 * bar's command signal with that entry's number. The bars act on nothing themselves, and button()
 * and action() find an element again by the number stored on it. The one/two-page button is the
 * exception: offerTwoPages() sets both its label and the command its click emits.
 */
#include "ui/preview_bars.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>

#include "ui/command_ids.h"

namespace tabulon::ui {
namespace {

struct DialogButton {
  int command;
  const char* text;
};

// The kCmdPreviewTwoPages entry has to stay: the constructor sets pagesButton_ only from it, and
// offerTwoPages() uses that pointer unchecked.
constexpr DialogButton kDialogButtons[] = {
    {kCmdPreviewPrint, "印刷(&P)..."},   {kCmdPreviewNext, "次ﾍﾟｰｼﾞ(&N)"},
    {kCmdPreviewPrev, "前ﾍﾟｰｼﾞ(&V)"},    {kCmdPreviewTwoPages, kTwoPagesText},
    {kCmdPreviewZoomIn, "ｽﾞｰﾑ ｲﾝ(&I)"},  {kCmdPreviewZoomOut, "ｽﾞｰﾑ ｱｳﾄ(&O)"},
    {kCmdPreviewClose, "閉じる(&C)"},
};

struct ToolButton {
  int command;
  const char* tip;
  QStyle::StandardPixmap icon;  // SP_CustomBase: text only
};

constexpr QStyle::StandardPixmap kTextOnly = QStyle::SP_CustomBase;

// A command of 0 makes a separator; its null tip is never read, because the constructor moves on
// first.
constexpr ToolButton kToolButtons[] = {
    {kCmdReload, "再読み込み", QStyle::SP_BrowserReload},
    {kCmdPreviewClose, "閉じる", QStyle::SP_DialogCloseButton},
    {0, nullptr, kTextOnly},
    {kCmdPreviewPrint, "印刷", kTextOnly},
    {0, nullptr, kTextOnly},
    {kCmdPageFirst, "先頭ページ", QStyle::SP_MediaSkipBackward},
    {kCmdPreviewPrev, "前のページ", QStyle::SP_MediaSeekBackward},
    {kCmdPageSelect, "ページ選択", kTextOnly},
    {kCmdPreviewNext, "次のページ", QStyle::SP_MediaSeekForward},
    {kCmdPageLast, "最終ページ", QStyle::SP_MediaSkipForward},
    {0, nullptr, kTextOnly},
    {kCmdPreviewZoomIn, "拡大", kTextOnly},
    {kCmdPreviewZoomOut, "縮小", kTextOnly},
    {0, nullptr, kTextOnly},
    {kCmdPreviewOnePage, "1 ページ", kTextOnly},
    {kCmdPreviewTwoPages, "2 ページ", kTextOnly},
    {0, nullptr, kTextOnly},
    {kCmdAppAbout, "バージョン情報", QStyle::SP_MessageBoxInformation},
    {kCmdHelp, "ヘルプ", QStyle::SP_DialogHelpButton},
};

}  // namespace

const std::vector<int>& previewToolBarCommands() {
  // Built once, on the first call, so the returned reference stays valid afterwards.
  static const std::vector<int> commands = [] {
    std::vector<int> ids;
    for (const ToolButton& b : kToolButtons) ids.push_back(b.command);
    return ids;
  }();
  return commands;
}

PreviewDialogBar::PreviewDialogBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PreviewDialogBar"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  for (const DialogButton& b : kDialogButtons) {
    auto* button = new QPushButton(QString::fromUtf8(b.text), this);
    button->setAutoDefault(false);
    // Reached by Tab but not by clicking, so a click leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::TabFocus);
    button->setObjectName(QStringLiteral("cmd-%1").arg(b.command));
    const int id = b.command;
    if (id == kCmdPreviewTwoPages) {
      pagesButton_ = button;
      // Reads offersTwo_ at the time of the click, so the command matches the label then shown.
      connect(button, &QPushButton::clicked, this,
              [this] { emit command(offersTwo_ ? kCmdPreviewTwoPages : kCmdPreviewOnePage); });
    } else {
      connect(button, &QPushButton::clicked, this, [this, id] { emit command(id); });
    }
    layout->addWidget(button);
    buttons_.push_back(button);
  }
  layout->addStretch();
}

QPushButton* PreviewDialogBar::button(int id) const {
  // The object name holds only the two-page number, so a search by name would miss
  // kCmdPreviewOnePage.
  if (id == kCmdPreviewOnePage || id == kCmdPreviewTwoPages) return pagesButton_;
  for (QPushButton* b : buttons_)
    if (b->objectName() == QStringLiteral("cmd-%1").arg(id)) return b;
  return nullptr;
}

void PreviewDialogBar::offerTwoPages(bool two) {
  offersTwo_ = two;
  pagesButton_->setText(QString::fromUtf8(two ? kTwoPagesText : kOnePageText));
}

PreviewToolBar::PreviewToolBar(QWidget* parent) : QToolBar(parent) {
  setObjectName(QStringLiteral("PreviewToolBar%1").arg(kPreviewToolBarResource));
  setMovable(false);
  for (const ToolButton& b : kToolButtons) {
    if (b.command == 0) {
      addSeparator();
      continue;
    }
    const QString tip = QString::fromUtf8(b.tip);
    QAction* action = b.icon == kTextOnly ? addAction(tip) : addAction(style()->standardIcon(b.icon), tip);
    action->setToolTip(tip);
    action->setData(b.command);
    action->setObjectName(QStringLiteral("cmd-%1").arg(b.command));
    const int id = b.command;
    connect(action, &QAction::triggered, this, [this, id] { emit command(id); });
  }
}

QAction* PreviewToolBar::action(int id) const {
  // Separators carry no data, which reads as 0, so an id of 0 finds the first separator.
  for (QAction* a : actions())
    if (a->data().toInt() == id) return a;
  return nullptr;
}

}  // namespace tabulon::ui
