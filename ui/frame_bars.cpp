/*
 * Supplies the fixed table from which MainFrame::createBars makes its toolbars, in table order.
 */
#include "ui/frame_bars.h"

#include "ui/command_ids.h"

namespace tabulon::ui {

std::span<const BarInfo> frameBars() {
  // Static, so the returned span stays valid after the call. createBars looks each non-zero id up
  // with at(), so an id without an action throws. The object names identify the bars in saved
  // layouts; changing one detaches it from its stored position.
  static const BarInfo kBars[] = {
      {kCmdViewStandardBar, "StandardBar", "ファイルバー",
       {kCmdFileOpen, kCmdOpenFromList, kCmdReload, 0, kCmdFilePrint, kCmdFilePrintPreview, 0, kCmdMaximiseHorz,
        kCmdMaximiseVert, kCmdMaximiseBoth, 0, kCmdFormSettings, kCmdSystemSettings, 0, kCmdAppAbout, kCmdHelp}},
      {kCmdViewPageBar, "PageBar", "ページバー",
       {kCmdPageFirst, kCmdPageBack5, kCmdPagePrev, kCmdPageSelect, kCmdPageNext, kCmdPageForward5, kCmdPageLast}},
      {kCmdViewToolBar, "ToolBar", "ツールバー",
       {kCmdZoomIn, kCmdZoomOut, kCmdZoomDialog, 0, kCmdGrid, kCmdGridBehind, kCmdGridInFront, 0,
        kCmdCoordinateMode}},
      {kCmdViewScaleBar, "ScaleBar", "スケールバー",
       {kCmdHorzRuler, kCmdHorzRulerColumns, kCmdHorzRulerInches, kCmdHorzRulerMillimetres, 0, kCmdVertRuler,
        kCmdVertRulerLines, kCmdVertRulerInches, kCmdVertRulerMillimetres}},
  };
  return kBars;
}

}  // namespace tabulon::ui
