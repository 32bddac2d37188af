/*
 * Describes the menu bar as a tree of plain items, without creating any widgets. menuBar puts the
 * top-level menus together from the small item builders, and MainFrame::rebuildMenus turns the
 * tree into Qt menus. The recent-file and window lists are only placeholders here, filled by the
 * frame when their menu opens.
 */
#include "ui/frame_menus.h"

#include "ui/command_ids.h"

namespace tabulon::ui {

namespace {

MenuItem cmd(int id) { return {MenuItem::Command, id, nullptr, {}}; }
MenuItem sep() { return {MenuItem::Separator, 0, nullptr, {}}; }
// Only the title pointer is stored, not the text, so titles have to be literals or otherwise
// outlive the tree.
MenuItem sub(const char* title, std::vector<MenuItem> items) { return {MenuItem::Submenu, 0, title, std::move(items)}; }

std::vector<MenuItem> fileMenu(bool doc) {
  std::vector<MenuItem> items{cmd(kCmdFileOpen), cmd(kCmdOpenFromList)};
  if (doc) {
    items.insert(items.end(), {cmd(kCmdFileClose), cmd(kCmdReload), sep(), cmd(kCmdFilePrint),
                               cmd(kCmdFilePrintPreview), sep(), cmd(kCmdOpenInEditor)});
  }
  // Appended after the document block, so these entries close the menu in both forms. The
  // separator at the front divides them from whichever group came before.
  items.insert(items.end(), {sep(), cmd(kCmdFormSettings), cmd(kCmdSystemSettings), sep(),
                             {MenuItem::RecentFiles, 0, nullptr, {}}, sep(), cmd(kCmdAppExit)});
  return items;
}

std::vector<MenuItem> viewMenu(bool doc) {
  std::vector<MenuItem> items{
      sub("ツールバー(&T)", {cmd(kCmdViewStandardBar), cmd(kCmdViewPageBar), cmd(kCmdViewToolBar),
                            cmd(kCmdViewScaleBar)}),
      cmd(kCmdViewStatusBar),
      sub("実行モードのツールバー(&V)", {cmd(kCmdRunBarDialog), cmd(kCmdRunBarToolbar), cmd(kCmdRunBarNone)}),
  };
  // The bar switches above work without a document; zooming and maximising need a window to act
  // on.
  if (doc) {
    items.insert(items.end(), {sep(), cmd(kCmdZoomIn), cmd(kCmdZoomOut), cmd(kCmdZoomDialog), sep(),
                               cmd(kCmdMaximiseHorz), cmd(kCmdMaximiseVert), cmd(kCmdMaximiseBoth)});
  }
  return items;
}

}  // namespace

std::vector<MenuItem> menuBar(bool withDocument) {
  // Without a document the bar has three menus: file, view and help. With one, page, tool and
  // window go in between, making six, and help stays last.
  std::vector<MenuItem> bar{sub("ファイル(&F)", fileMenu(withDocument)), sub("表示(&V)", viewMenu(withDocument))};
  if (withDocument) {
    bar.push_back(sub("ページ(&P)", {cmd(kCmdPageFirst), cmd(kCmdPageBack5), cmd(kCmdPagePrev), cmd(kCmdPageNext),
                                     cmd(kCmdPageForward5), cmd(kCmdPageLast), sep(), cmd(kCmdPageSelect)}));
    bar.push_back(sub("ツール(&T)",
                      {sub("グリッド(&G)", {cmd(kCmdGrid), sep(), cmd(kCmdGridBehind), cmd(kCmdGridInFront)}),
                       sub("水平ルーラ(&H)", {cmd(kCmdHorzRuler), sep(), cmd(kCmdHorzRulerColumns),
                                              cmd(kCmdHorzRulerInches), cmd(kCmdHorzRulerMillimetres)}),
                       sub("垂直ルーラ(&R)", {cmd(kCmdVertRuler), sep(), cmd(kCmdVertRulerLines),
                                              cmd(kCmdVertRulerInches), cmd(kCmdVertRulerMillimetres)}),
                       sep(), cmd(kCmdCoordinateMode)}));
    // The window list has to be the last item, because the frame appends its entries at the end of
    // the menu.
    bar.push_back(sub("ウィンドウ(&W)", {cmd(kCmdWindowCascade), cmd(kCmdWindowTileHorz), cmd(kCmdWindowArrange),
                                        sep(), {MenuItem::WindowList, 0, nullptr, {}}}));
  }
  bar.push_back(sub("ヘルプ(&H)", {cmd(kCmdHelp), cmd(kCmdWebHelp), sep(), cmd(kCmdAppAbout)}));
  return bar;
}

}  // namespace tabulon::ui
