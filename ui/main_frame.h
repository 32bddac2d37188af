// The main frame: the program's top-level window with the menu bar, the
// four dockable toolbars, the status bar with its progress pane, and the
// document windows in a multi-document area. Commands from menus, bars and
// keys go to the active document window first, then to the targets other
// windows registered (print, preview), then to the frame itself.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document/progress.h"
#include "document/tabulon_doc.h"
#include "ui/command_target.h"

class QMdiArea;
class QMdiSubWindow;
class QToolBar;
class QMenu;

namespace tabulon::document {
class Profile;
}

namespace tabulon::ui {

class ProgressPane;

// The product title shown at the front of the window title.
inline constexpr const char* kProductTitle = "Tabulon";

class MainFrame : public QMainWindow, public CommandTarget, public document::ProgressReporter {
  Q_OBJECT
 public:
  // Documents opened here read with `environment` (its progress goes to
  // this frame's status bar).
  MainFrame(document::Profile& profile, document::DocumentEnvironment environment, QWidget* parent = nullptr);
  ~MainFrame() override;

  // Opens a print data file (UTF-8 path) in a new document window, or
  // brings the window that shows it already to the front. On failure the
  // message is shown and nullptr returned. A file that opened is recorded
  // in the file list and the recent-file menu.
  document::CTabulonDoc* openDocument(const std::string& path);
  // The document of the active document window; nullptr when none.
  document::CTabulonDoc* activeDocument() const;
  QWidget* activeDocumentWindow() const;
  std::vector<document::CTabulonDoc*> documents() const;
  QMdiArea* mdiArea() const { return mdi_; }

  // Commands. sendCommand carries a command out now (false when nothing
  // handles it or it is disabled); postCommand does it once control is
  // back in the event loop.
  bool sendCommand(int id);
  void postCommand(int id);
  CommandState commandState(int id);
  // Targets asked after the active document window (for example the print
  // and preview commands); the frame does not own them.
  void addCommandTarget(CommandTarget* target);
  void removeCommandTarget(CommandTarget* target);
  // While set (a print preview fills the frame), every command goes to
  // this target alone and what it does not handle is disabled, keys
  // included; null routes as usual again.
  void setExclusiveTarget(CommandTarget* target);
  // Enables and checks every menu item and button from the targets.
  void updateCommands();
  QAction* commandAction(int id) const;

  // Form and system settings dialogs: each shows its dialog for the given
  // document (null without a document window) and returns true on OK. The
  // frame starts with its own two; a command stays disabled while it has
  // no dialog.
  using SettingsDialog = std::function<bool(QWidget* parent, document::CTabulonDoc* doc)>;
  void setFormSettingsDialog(SettingsDialog dialog) { formSettingsDialog_ = std::move(dialog); }
  void setSystemSettingsDialog(SettingsDialog dialog) { systemSettingsDialog_ = std::move(dialog); }

  // Browse mode: the bar layout is neither changed nor saved.
  void setBrowseMode(bool on) { browseMode_ = on; }
  bool browseMode() const { return browseMode_; }
  // Keeps the window above all other windows.
  void setTopmost(bool on);

  // Bars, by the command that shows them (59392, 32852, 32853, 32854).
  QToolBar* bar(int command) const;
  ProgressPane* progressPane() const { return progressPane_; }
  // Bar layout in the profile (section "Window\ToolBar"). restore gives false
  // (and keeps the default layout) when the entry is missing or unusable.
  bool restoreBarLayout();
  void saveBarLayout();

  // document::ProgressReporter: the status bar's progress display.
  void beginProgress(std::string_view text) override;
  void setProgress(int percent) override;
  void endProgress() override;

  // CommandTarget: the frame's own commands.
  bool onCommand(int id) override;
  bool onUpdateCommand(int id, CommandState& state) override;

 signals:
  // A document window was opened, reloaded or closed.
  void documentsChanged();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void createActions();
  void createBars();
  void createStatusBar();
  void rebuildMenus();
  void fillRecentFileMenu(QMenu* menu);
  void fillWindowMenu(QMenu* menu);
  void updateTitles();
  void subWindowGone(QMdiSubWindow* window);
  std::string settingsBase() const;
  void reloadActive();
  void openFromList();
  void openWithDialog();
  void runSettingsDialog(const SettingsDialog& dialog);
  void openRecentFile(int index);

  document::Profile& profile_;
  document::DocumentEnvironment environment_;
  QMdiArea* mdi_ = nullptr;
  ProgressPane* progressPane_ = nullptr;
  std::map<int, QAction*> actions_;
  std::map<int, QToolBar*> bars_;
  std::vector<CommandTarget*> targets_;
  CommandTarget* exclusive_ = nullptr;
  std::map<QMdiSubWindow*, std::shared_ptr<document::CTabulonDoc>> docs_;
  std::vector<std::string> recentFiles_;
  SettingsDialog formSettingsDialog_;
  SettingsDialog systemSettingsDialog_;
  bool browseMode_ = false;
  bool documentMenus_ = false;
  bool menusBuilt_ = false;
  bool destroying_ = false;
};

}  // namespace tabulon::ui
