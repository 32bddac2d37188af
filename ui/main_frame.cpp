/*
 * Runs the main window: it opens documents in MDI windows, routes commands and keeps menus, bars
 * and titles in step. Menu items, buttons and shortcuts share one QAction per command, whose
 * trigger goes to sendCommand and on to the first target that takes it. docs_ maps each document
 * window to its document and decides which menu bar is shown. openDocument adds to it and
 * subWindowGone, called from a window's destructor, takes away. Actions have to exist before bars
 * and menus, which look them up by id.
 */
#include "ui/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <algorithm>
#include <iostream>

#include "document/path_normalizer.h"
#include "document/profile.h"
#include "document/settings_scope.h"
#include "platform/qt/message_box.h"
#include "ui/bar_layout.h"
#include "ui/command_icons.h"
#include "ui/command_ids.h"
#include "ui/command_table.h"
#include "ui/desktop_programs.h"
#include "ui/child_frame.h"
#include "ui/file_list.h"
#include "ui/file_list_dialog.h"
#include "ui/form_settings_dialog.h"
#include "ui/system_settings_dialog.h"
#include "ui/frame_bars.h"
#include "ui/frame_menus.h"
#include "ui/progress_pane.h"
#include "ui/recent_files.h"

namespace tabulon::ui {

namespace {

// The last recent-file id, inclusive: kRecentFileCount ids starting at kCmdMruFirst.
constexpr int kRecentFileLast = kCmdMruFirst + kRecentFileCount - 1;

QString fromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The text of the recent-file menu item n (0-based): "&1 path".
QString recentFileText(int n, const std::string& path) {
  QString shown = fromUtf8(path);
  // A single & would mark a shortcut letter, so it is doubled: "/tmp/a&b.txt" as item 0 reads "&1
  // /tmp/a&&b.txt". The path is inserted by the last arg(), so a "%1" within it is not taken for a
  // placeholder.
  shown.replace(QLatin1Char('&'), QLatin1String("&&"));
  return QStringLiteral("&%1 %2").arg(n + 1).arg(shown);
}

// The frame of one document window. The content (which refers to the
// document) goes first, then the frame is told, before the area sees the
// window leave and activates another one.
class DocumentSubWindow : public QMdiSubWindow {
 public:
  explicit DocumentSubWindow(std::function<void(QMdiSubWindow*)> gone) : gone_(std::move(gone)) {}
  ~DocumentSubWindow() override {
    // Deleting the content here, rather than leaving it to the base class, ends it while the
    // document is still held in docs_. The callback may then release the document.
    delete widget();
    gone_(this);
  }
  DocumentSubWindow(const DocumentSubWindow&) = delete;
  DocumentSubWindow& operator=(const DocumentSubWindow&) = delete;

 private:
  std::function<void(QMdiSubWindow*)> gone_;
};

// Lines the minimized document windows up along the bottom of the area,
// left to right, a new row above when one is full; the other windows stay
// where they are.
void arrangeIcons(QMdiArea& area) {
  const QRect room = area.viewport()->rect();
  int x = room.left();
  // QRect's bottom() and right() are the last pixel inside, hence the + 1 here and in the width
  // test.
  int bottom = room.bottom() + 1;
  int rowHeight = 0;
  for (QMdiSubWindow* window : area.subWindowList()) {
    if (!window->isMinimized()) continue;
    const QSize size = window->size();
    // In a room 800 wide and 600 high, windows of 200 by 30 stand at x 0, 200, 400 and 600 with y
    // 570; the fifth would end at 1000, so it starts a new row at x 0, y 540. The first test lets
    // a window wider than the room stand alone in its row instead of leaving an empty one.
    if (x > room.left() && x + size.width() > room.right() + 1) {
      x = room.left();
      bottom -= rowHeight;
      rowHeight = 0;
    }
    window->move(x, bottom - size.height());
    x += size.width();
    rowHeight = std::max(rowHeight, size.height());
  }
}

}  // namespace

MainFrame::MainFrame(document::Profile& profile, document::DocumentEnvironment environment, QWidget* parent)
    : QMainWindow(parent), profile_(profile), environment_(environment) {
  // Set before any document exists, because openDocument hands environment_ to each new document.
  environment_.progress = this;
  setObjectName(QStringLiteral("MainFrame"));
  setAcceptDrops(true);
  mdi_ = new QMdiArea(this);
  mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdi_);
  connect(mdi_, &QMdiArea::subWindowActivated, this, [this] {
    updateTitles();
    updateCommands();
  });
  recentFiles_ = readRecentFiles(profile_);
  // The two dialogs are held as functions returning whether the user accepted. An empty one
  // disables its command in onUpdateCommand.
  formSettingsDialog_ = [this](QWidget* parent, document::CTabulonDoc* doc) {
    FormSettingsDialog dialog(profile_, settingsBase(), doc, parent);
    return dialog.exec() == QDialog::Accepted;
  };
  systemSettingsDialog_ = [this](QWidget* parent, document::CTabulonDoc*) {
    SystemSettingsDialog dialog(profile_, parent);
    return dialog.exec() == QDialog::Accepted;
  };
  // This order matters: createBars and rebuildMenus fetch actions with at(), which throws for an
  // id that createActions has not entered.
  createActions();
  createBars();
  createStatusBar();
  rebuildMenus();
  updateTitles();
  // Buttons follow the state of the active window as the desktop's idle
  // updates did; menus are brought up to date as they open.
  auto* idle = new QTimer(this);
  // Polls four times a second, so a state change that nobody reports still reaches the buttons.
  idle->setInterval(250);
  connect(idle, &QTimer::timeout, this, &MainFrame::updateCommands);
  idle->start();
  resize(1120, 760);
}

MainFrame::~MainFrame() {
  // The document windows go before their documents.
  destroying_ = true;
  // From here on window changes must not reach updateTitles or updateCommands, and destroying_
  // makes subWindowGone return at once. Without that, each deletion below would rebuild menus and
  // emit signals on a half-destroyed frame.
  disconnect(mdi_, nullptr, this, nullptr);
  for (QMdiSubWindow* window : mdi_->subWindowList()) delete window;
  docs_.clear();
}

// ----- commands -----

void MainFrame::createActions() {
  for (const CommandInfo& info : commandTable()) {
    auto* action = new QAction(this);
    action->setText(QString::fromUtf8(info.text));
    action->setToolTip(QString::fromUtf8(info.tip));
    action->setStatusTip(QString::fromUtf8(info.prompt));
    action->setIcon(commandIcon(info.id));
    action->setIconVisibleInMenu(false);
    action->setData(info.id);
    QList<QKeySequence> keys;
    // The table may give several shortcuts for one command, separated by semicolons.
    for (const QString& key : QString::fromUtf8(info.keys).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      keys.push_back(QKeySequence(key, QKeySequence::PortableText));
    }
    action->setShortcuts(keys);
    // The id is copied into the lambda, so the connection does not depend on the table entry.
    connect(action, &QAction::triggered, this, [this, id = info.id] { sendCommand(id); });
    // Shortcuts act from anywhere in the frame, also without a menu item.
    addAction(action);
    actions_[info.id] = action;
  }
  // Recent-file actions start without text; fillRecentFileMenu names and inserts them when the
  // menu opens.
  for (int id = kCmdMruFirst; id <= kRecentFileLast; ++id) {
    auto* action = new QAction(this);
    action->setData(id);
    action->setStatusTip(QStringLiteral("指定のファイルを開きます"));
    connect(action, &QAction::triggered, this, [this, id] { sendCommand(id); });
    actions_[id] = action;
  }
}

QAction* MainFrame::commandAction(int id) const {
  const auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

void MainFrame::addCommandTarget(CommandTarget* target) {
  // Targets are asked in the order they were added, after the active document window and before
  // the frame itself.
  if (target != nullptr) targets_.push_back(target);
}

void MainFrame::removeCommandTarget(CommandTarget* target) { std::erase(targets_, target); }

void MainFrame::setExclusiveTarget(CommandTarget* target) {
  // While a target is set here, it alone answers; null restores the normal route. The refresh
  // shows the change at once instead of at the next timer tick.
  exclusive_ = target;
  updateCommands();
}

CommandState MainFrame::commandState(int id) {
  CommandState state;
  // A command the exclusive target does not claim is disabled and passed to nobody else.
  if (exclusive_) return exclusive_->onUpdateCommand(id, state) ? state : CommandState{false, false};
  if (auto* child = dynamic_cast<CommandTarget*>(activeDocumentWindow())) {
    if (child->onUpdateCommand(id, state)) return state;
  }
  for (CommandTarget* target : targets_) {
    // Reset for each target, since one that declines may already have changed the state.
    state = {};
    if (target->onUpdateCommand(id, state)) return state;
  }
  state = {};
  if (onUpdateCommand(id, state)) return state;
  return {false, false};
}

bool MainFrame::sendCommand(int id) {
  // Asks for the state afresh, so a shortcut or posted command is refused if the command has
  // become disabled since the last refresh.
  if (!commandState(id).enabled) return false;
  bool done = false;
  if (exclusive_) {
    done = exclusive_->onCommand(id);
    updateCommands();
    return done;
  }
  if (auto* child = dynamic_cast<CommandTarget*>(activeDocumentWindow())) done = child->onCommand(id);
  // Goes by index rather than iterator, because a handler may add or remove targets while it runs.
  for (size_t i = 0; !done && i < targets_.size(); ++i) done = targets_[i]->onCommand(id);
  if (!done) done = onCommand(id);
  updateCommands();
  return done;
}

void MainFrame::postCommand(int id) {
  // The zero timer runs the command once control is back in the event loop, after the present
  // handler has finished. With this as context, the call is dropped if the frame is destroyed
  // first.
  QTimer::singleShot(0, this, [this, id] { sendCommand(id); });
}

void MainFrame::updateCommands() {
  for (const auto& [id, action] : actions_) {
    const CommandState state = commandState(id);
    action->setEnabled(state.enabled);
    // An item becomes checkable the first time it is checked, and stays so.
    if (state.checked) action->setCheckable(true);
    if (action->isCheckable()) action->setChecked(state.checked);
  }
}

bool MainFrame::onUpdateCommand(int id, CommandState& state) {
  if (id >= kCmdMruFirst && id <= kRecentFileLast) {
    // Only ids with a path behind them are enabled: with three recent files, kCmdMruFirst + 2 is
    // the last one.
    state.enabled = static_cast<size_t>(id - kCmdMruFirst) < recentFiles_.size();
    return true;
  }
  const bool hasDocument = activeDocument() != nullptr;
  switch (id) {
    case kCmdFileOpen:
    case kCmdOpenFromList:
    case kCmdAppExit:
    case kCmdAppAbout:
    case kCmdHelp:
    case kCmdWebHelp:
    case kCmdCompanion:
      return true;
    case kCmdFileClose:
    case kCmdReload:
    case kCmdOpenInEditor:
      state.enabled = hasDocument;
      return true;
    case kCmdFormSettings:
      state.enabled = static_cast<bool>(formSettingsDialog_);
      return true;
    case kCmdSystemSettings:
      state.enabled = static_cast<bool>(systemSettingsDialog_);
      return true;
    case kCmdViewStandardBar:
    case kCmdViewPageBar:
    case kCmdViewToolBar:
    case kCmdViewScaleBar:
      // isHidden tells whether the bar itself was hidden; isVisible would also be false while the
      // frame is not shown yet.
      state.checked = !bar(id)->isHidden();
      return true;
    case kCmdViewStatusBar:
      state.checked = !statusBar()->isHidden();
      return true;
    case kCmdWindowCascade:
    case kCmdWindowTileHorz:
    case kCmdWindowArrange:
      state.enabled = hasDocument;
      return true;
    default:
      // False means not claimed, and commandState then reports the command as disabled.
      return false;
  }
}

bool MainFrame::onCommand(int id) {
  if (id >= kCmdMruFirst && id <= kRecentFileLast) {
    openRecentFile(id - kCmdMruFirst);
    return true;
  }
  switch (id) {
    case kCmdFileOpen: openWithDialog(); return true;
    case kCmdOpenFromList: openFromList(); return true;
    case kCmdFileClose:
      // The window has WA_DeleteOnClose, so closing leads to its destructor and through
      // subWindowGone to the removal of the document.
      if (QMdiSubWindow* window = mdi_->activeSubWindow()) window->close();
      return true;
    case kCmdReload: reloadActive(); return true;
    case kCmdOpenInEditor:
      if (document::CTabulonDoc* doc = activeDocument()) ui::openInEditor(doc->path(), this);
      return true;
    case kCmdFormSettings: runSettingsDialog(formSettingsDialog_); return true;
    case kCmdSystemSettings: runSettingsDialog(systemSettingsDialog_); return true;
    case kCmdAppExit: close(); return true;
    case kCmdAppAbout: showAboutBox(this); return true;
    case kCmdHelp: openHelpFile(this); return true;
    case kCmdWebHelp: openWebHelp(profile_); return true;
    case kCmdCompanion: startCompanionProgram(); return true;
    case kCmdViewStandardBar:
    case kCmdViewPageBar:
    case kCmdViewToolBar:
    case kCmdViewScaleBar: {
      QToolBar* toolbar = bar(id);
      toolbar->setVisible(toolbar->isHidden());
      return true;
    }
    case kCmdViewStatusBar: statusBar()->setVisible(statusBar()->isHidden()); return true;
    case kCmdWindowCascade: mdi_->cascadeSubWindows(); return true;
    case kCmdWindowTileHorz: mdi_->tileSubWindows(); return true;
    case kCmdWindowArrange: arrangeIcons(*mdi_); return true;
    default: return false;
  }
}

// ----- menus, bars, status bar -----

void MainFrame::rebuildMenus() {
  const bool withDocument = !docs_.empty();
  // The menus differ only by whether a document is open, so opening a second file changes nothing
  // here, while closing the last one rebuilds the bar.
  if (menusBuilt_ && withDocument == documentMenus_) return;
  menusBuilt_ = true;
  documentMenus_ = withDocument;
  menuBar()->clear();
  // A std::function, because the lambda calls itself for submenus.
  std::function<void(QMenu*, const std::vector<MenuItem>&)> fill = [&](QMenu* menu, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
      switch (item.kind) {
        // The same QAction serves menu and toolbar, so its enabled and checked state needs setting
        // only once.
        case MenuItem::Command: menu->addAction(actions_.at(item.command)); break;
        case MenuItem::Separator: menu->addSeparator(); break;
        case MenuItem::Submenu: fill(menu->addMenu(QString::fromUtf8(item.title)), item.items); break;
        case MenuItem::RecentFiles: {
          // The recent files sit in their own section of the menu, filled
          // each time it opens.
          QAction* marker = menu->addSeparator();
          // The hidden separator only marks the place; the fill functions find it by its object
          // name.
          marker->setVisible(false);
          marker->setObjectName(QStringLiteral("RecentFiles"));
          break;
        }
        case MenuItem::WindowList: {
          QAction* marker = menu->addSeparator();
          marker->setVisible(false);
          marker->setObjectName(QStringLiteral("WindowList"));
          break;
        }
      }
    }
    // Connected for every menu, submenus included; the fill functions return without adding
    // anything if their marker is absent. This lambda outlives fill and therefore captures only
    // the frame and the menu.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
      fillRecentFileMenu(menu);
      fillWindowMenu(menu);
      updateCommands();
    });
  };
  for (const MenuItem& top : ui::menuBar(withDocument)) fill(menuBar()->addMenu(QString::fromUtf8(top.title)), top.items);
}

void MainFrame::fillRecentFileMenu(QMenu* menu) {
  QAction* marker = nullptr;
  for (QAction* action : menu->actions()) {
    if (action->objectName() == QLatin1String("RecentFiles")) marker = action;
  }
  if (marker == nullptr) return;
  // The shared actions are only taken out of the menu, not deleted, so that they can be inserted
  // again in the new order.
  for (int id = kCmdMruFirst; id <= kRecentFileLast; ++id) menu->removeAction(actions_.at(id));
  for (QAction* action : menu->actions()) {
    if (action->objectName() == QLatin1String("RecentFilesEmpty")) delete action;
  }
  const QList<QAction*> all = menu->actions();
  // The first item after the marker, or null if the marker is last, in which case insertAction
  // appends.
  QAction* before = all.value(all.indexOf(marker) + 1);
  if (recentFiles_.empty()) {
    auto* empty = new QAction(QString::fromUtf8(kRecentFilesEmptyText), menu);
    empty->setObjectName(QStringLiteral("RecentFilesEmpty"));
    empty->setEnabled(false);
    menu->insertAction(before, empty);
    return;
  }
  for (size_t i = 0; i < recentFiles_.size(); ++i) {
    QAction* action = actions_.at(kCmdMruFirst + static_cast<int>(i));
    action->setText(recentFileText(static_cast<int>(i), recentFiles_[i]));
    menu->insertAction(before, action);
  }
}

void MainFrame::fillWindowMenu(QMenu* menu) {
  QAction* marker = nullptr;
  for (QAction* action : menu->actions()) {
    if (action->objectName() == QLatin1String("WindowList")) marker = action;
    // Unlike the recent-file actions, these entries belong to this menu alone and are made anew at
    // each opening. The loop runs over a copy of the action list, so deleting here does not
    // disturb it.
    if (action->objectName() == QLatin1String("WindowEntry")) delete action;
  }
  if (marker == nullptr) return;
  const QList<QMdiSubWindow*> windows = mdi_->subWindowList();
  // Here the marker also serves as the visible line above the window entries.
  marker->setVisible(!windows.isEmpty());
  for (int i = 0; i < windows.size(); ++i) {
    QMdiSubWindow* window = windows[i];
    auto* action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(window->windowTitle()), menu);
    action->setObjectName(QStringLiteral("WindowEntry"));
    action->setCheckable(true);
    action->setChecked(window == mdi_->activeSubWindow());
    connect(action, &QAction::triggered, this, [this, window] { mdi_->setActiveSubWindow(window); });
    menu->addAction(action);
  }
}

void MainFrame::createBars() {
  for (const BarInfo& info : frameBars()) {
    auto* toolbar = new QToolBar(QString::fromUtf8(info.title), this);
    // saveState and restoreState identify toolbars by object name, so it has to be set and stay
    // the same between runs.
    toolbar->setObjectName(QString::fromUtf8(info.objectName));
    toolbar->setAllowedAreas(Qt::AllToolBarAreas);
    toolbar->setIconSize(QSize(16, 16));
    for (const int id : info.buttons) {
      if (id == 0)
        toolbar->addSeparator();
      else
        toolbar->addAction(actions_.at(id));
    }
    addToolBar(Qt::TopToolBarArea, toolbar);
    // Keyed by the command that shows or hides the bar, so onCommand can pass its id straight to
    // bar().
    bars_[info.showCommand] = toolbar;
  }
}

QToolBar* MainFrame::bar(int command) const {
  const auto it = bars_.find(command);
  return it == bars_.end() ? nullptr : it->second;
}

void MainFrame::createStatusBar() {
  QStatusBar* status = statusBar();
  status->setObjectName(QStringLiteral("StatusBar"));
  progressPane_ = new ProgressPane(status);
  status->addPermanentWidget(progressPane_);
}

bool MainFrame::restoreBarLayout() {
  const bool saved = profile_.hasEntry(kBarLayoutSection, kBarLayoutEntry);
  const std::optional<BarLayout> layout = readBarLayout(profile_);
  // A missing entry returns false silently; an entry that exists but cannot be read or applied is
  // also reported. In both cases the bars keep the places createBars gave them.
  if (!layout || !restoreState(layout->barState)) {
    if (saved) {
      std::cerr << "tabulon: the saved bar layout (" << kBarLayoutSection << " / " << kBarLayoutEntry
                << ") cannot be used; the bars take their usual places\n";
    }
    return false;
  }
  // The status bar is not part of Qt's saved state, so its visibility is stored and restored
  // separately.
  statusBar()->setVisible(layout->statusBarVisible);
  return true;
}

void MainFrame::saveBarLayout() {
  // In browse mode the stored layout is left as it is.
  if (browseMode_) return;
  BarLayout layout;
  layout.statusBarVisible = !statusBar()->isHidden();
  layout.barState = saveState();
  if (!writeBarLayout(profile_, layout)) {
    std::cerr << "tabulon: the bar layout could not be saved: " << profile_.lastError() << "\n";
  }
}

void MainFrame::setTopmost(bool on) {
  const bool shown = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, on);
  // Changing a window flag hides a window that is on screen, so it has to be shown again; one not
  // yet shown stays hidden.
  if (shown) show();
}

// ----- progress -----

void MainFrame::beginProgress(std::string_view text) {
  progressPane_->begin();
  statusBar()->showMessage(fromUtf8(text));
  // repaint draws at once, so the text appears even if the work that follows does not return to
  // the event loop.
  statusBar()->repaint();
}

void MainFrame::setProgress(int percent) { progressPane_->setPercent(percent); }

void MainFrame::endProgress() {
  statusBar()->clearMessage();
  statusBar()->repaint();
  progressPane_->end();
}

// ----- documents -----

document::CTabulonDoc* MainFrame::openDocument(const std::string& path) {
  document::Profile* profile = environment_.profile != nullptr ? environment_.profile : &profile_;
  const std::string normalized =
      document::normalizePath(path, document::currentDirectory(), document::profileDriveLookup(*profile));
  // Paths are compared after normalizing, so two spellings that normalize alike lead to the one
  // open window. That case returns early and leaves the file list and recent files alone.
  for (auto& [window, doc] : docs_) {
    if (doc->path() == normalized) {
      mdi_->setActiveSubWindow(window);
      return doc.get();
    }
  }
  auto doc = std::make_shared<document::CTabulonDoc>(environment_);
  if (!doc->open(normalized)) {
    // A failed open shows the document's error and returns null before anything has been recorded
    // or a window made.
    platform::showMessage(doc->error(), platform::MessageKind::Warning, this);
    return nullptr;
  }
  // A full file list is no failure of the open; the recent-file menu
  // still gets the file.
  addToFileList(profile_, doc->path());
  recentFiles_ = addRecentFile(profile_, doc->path());

  auto* window = new DocumentSubWindow([this](QMdiSubWindow* gone) { subWindowGone(gone); });
  window->setWidget(new ChildFrame(doc));
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowIcon(commandIcon(kCmdFilePrintPreview));
  mdi_->addSubWindow(window);
  // Taken before the shared pointer is moved into docs_. The pointer returned to the caller is
  // good only until the document window goes.
  document::CTabulonDoc* raw = doc.get();
  // Has to come before rebuildMenus, which looks at docs_ to decide on the document menus.
  docs_[window] = std::move(doc);
  rebuildMenus();
  // The document window sizes itself to the page when it is first shown.
  window->show();
  mdi_->setActiveSubWindow(window);
  updateTitles();
  updateCommands();
  emit documentsChanged();
  return raw;
}

void MainFrame::subWindowGone(QMdiSubWindow* window) {
  // During destruction the destructor clears docs_ itself.
  if (destroying_) return;
  // Erased first, because the menu, title and command updates below all depend on docs_.
  docs_.erase(window);
  rebuildMenus();
  updateTitles();
  updateCommands();
  emit documentsChanged();
}

QWidget* MainFrame::activeDocumentWindow() const {
  QMdiSubWindow* window = mdi_->activeSubWindow();
  // With no active sub-window, as when the application has lost the focus, the current one still
  // counts as the user's document.
  if (window == nullptr && !mdi_->subWindowList().isEmpty()) window = mdi_->currentSubWindow();
  return window != nullptr ? window->widget() : nullptr;
}

document::CTabulonDoc* MainFrame::activeDocument() const {
  QMdiSubWindow* window = mdi_->activeSubWindow();
  if (window == nullptr) window = mdi_->currentSubWindow();
  // A null or unknown window is simply not found, which gives null for no document.
  const auto it = docs_.find(window);
  return it == docs_.end() ? nullptr : it->second.get();
}

std::vector<document::CTabulonDoc*> MainFrame::documents() const {
  std::vector<document::CTabulonDoc*> all;
  for (const auto& [window, doc] : docs_) all.push_back(doc.get());
  return all;
}

void MainFrame::updateTitles() {
  for (auto& [window, doc] : docs_) window->setWindowTitle(fromUtf8(doc->title()));
  document::CTabulonDoc* doc = activeDocument();
  const QString product = QString::fromUtf8(kProductTitle);
  setWindowTitle(doc != nullptr ? product + QStringLiteral(" - ") + fromUtf8(doc->title()) : product);
}

void MainFrame::reloadActive() {
  document::CTabulonDoc* doc = activeDocument();
  if (doc == nullptr) return;
  // After a failed reload the titles, the view and the listeners are still refreshed, as the
  // document may have changed on the way.
  if (!doc->reload()) platform::showMessage(doc->error(), platform::MessageKind::Warning, this);
  updateTitles();
  if (QWidget* window = activeDocumentWindow()) window->update();
  emit documentsChanged();
}

void MainFrame::openWithDialog() {
  const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("開く"), QString(),
                                                    QStringLiteral("印刷データ (*.txt *.TXT *.csv *.CSV *.icv *.ICV);;"
                                                                   "すべてのファイル (*)"));
  if (!file.isEmpty()) openDocument(file.toStdString());
}

std::string MainFrame::settingsBase() const {
  // The scope given with the environment comes first; the general one is used only if there is
  // none.
  return environment_.scope != nullptr ? environment_.scope->base : document::settingsScope().base;
}

void MainFrame::openFromList() {
  if (const std::optional<std::string> path = chooseFromFileList(profile_, settingsBase(), this)) openDocument(*path);
}

void MainFrame::openRecentFile(int index) {
  if (index < 0 || static_cast<size_t>(index) >= recentFiles_.size()) return;
  // A copy, because openDocument assigns recentFiles_ anew while the path is still in use.
  const std::string path = recentFiles_[static_cast<size_t>(index)];
  openDocument(path);
}

void MainFrame::runSettingsDialog(const SettingsDialog& dialog) {
  if (!dialog) return;
  // Remembered to compare after the dialog: the reload is sent only if the user accepted and the
  // same document window is still active. It is posted, so it runs after this handler has
  // returned.
  QWidget* window = activeDocumentWindow();
  if (dialog(this, activeDocument()) && window != nullptr && activeDocumentWindow() == window) {
    postCommand(kCmdReload);
  }
}

// ----- window events -----

void MainFrame::closeEvent(QCloseEvent* event) {
  saveBarLayout();
  QMainWindow::closeEvent(event);
}

void MainFrame::dragEnterEvent(QDragEnterEvent* event) {
  for (const QUrl& url : event->mimeData()->urls()) {
    // One local file among the dragged items is enough; dropEvent leaves out the rest.
    if (url.isLocalFile()) {
      event->acceptProposedAction();
      return;
    }
  }
}

void MainFrame::dropEvent(QDropEvent* event) {
  std::vector<std::string> files;
  for (const QUrl& url : event->mimeData()->urls()) {
    // The paths are copied out and the drop accepted before any file is opened, since openDocument
    // may stop at a message box.
    if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
  }
  if (files.empty()) return;
  event->acceptProposedAction();
  activateWindow();
  for (const std::string& file : files) openDocument(file);
}

}  // namespace tabulon::ui
