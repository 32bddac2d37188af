// Command numbers shared by menu items, toolbar buttons and accelerators.
// Numbers from 57344 up are the desktop framework's standard commands; the
// program's own lie between 32771 and 32861.
#pragma once

namespace tabulon::ui {

enum CommandId : int {
  // Standard commands.
  kCmdFileOpen = 57601,
  kCmdFileClose = 57602,
  kCmdFilePrint = 57607,
  kCmdFilePrintDirect = 57608,
  kCmdFilePrintPreview = 57609,  // run mode
  kCmdBrowseMode = 57610,
  kCmdAppAbout = 57664,
  kCmdAppExit = 57665,
  kCmdWindowCascade = 57650,
  kCmdWindowTileHorz = 57651,
  kCmdWindowTileVert = 57652,
  kCmdWindowArrange = 57649,
  kCmdMruFirst = 57616,  // recent files: 57616 ... 57624
  kCmdViewStandardBar = 59392,
  kCmdViewStatusBar = 59393,

  // Preview (run mode) standard commands.
  kCmdPreviewClose = 58112,
  kCmdPreviewNext = 58114,
  kCmdPreviewPrev = 58115,
  kCmdPreviewPrint = 58116,
  kCmdPreviewZoomIn = 58117,
  kCmdPreviewZoomOut = 58118,

  // View: zoom.
  kCmdZoomIn = 32772,
  kCmdZoomOut = 32773,
  kCmdZoomDialog = 32774,
  // Rulers.
  kCmdHorzRuler = 32775,
  kCmdVertRuler = 32776,
  kCmdHorzRulerColumns = 32817,
  kCmdHorzRulerInches = 32818,
  kCmdHorzRulerMillimetres = 32819,
  kCmdVertRulerLines = 32820,
  kCmdVertRulerInches = 32821,
  kCmdVertRulerMillimetres = 32822,
  // Grid.
  kCmdGrid = 32785,
  kCmdGridBehind = 32811,
  kCmdGridInFront = 32812,
  // Pages.
  kCmdPagePrev = 32787,
  kCmdPageBack5 = 32788,
  kCmdPageNext = 32789,
  kCmdPageForward5 = 32790,
  kCmdPageSelect = 32791,
  kCmdPageFirst = 32792,
  kCmdPageLast = 32793,
  // Scrolling by keys.
  kCmdScrollPageDown = 32794,
  kCmdScrollPageUp = 32795,
  kCmdScrollPageRight = 32796,
  kCmdScrollPageLeft = 32797,
  // Settings dialogs.
  kCmdSystemSettings = 32798,
  kCmdFormSettings = 32815,
  // Document.
  kCmdReload = 32823,
  kCmdCoordinateMode = 32824,
  kCmdMaximiseHorz = 32825,
  kCmdMaximiseVert = 32826,
  kCmdMaximiseBoth = 32827,
  // Preview pages.
  kCmdPreviewOnePage = 32832,
  kCmdPreviewTwoPages = 32836,
  // Run-mode bar kind.
  kCmdRunBarDialog = 32837,
  kCmdRunBarToolbar = 32838,
  kCmdRunBarNone = 32839,
  kCmdOpenInEditor = 32843,
  kCmdOpenFromList = 32844,
  // Bars.
  kCmdViewPageBar = 32852,
  kCmdViewToolBar = 32853,
  kCmdViewScaleBar = 32854,
  // Help and companion program.
  kCmdHelp = 32858,
  kCmdCompanion = 32860,
  kCmdWebHelp = 32861,
};

}  // namespace tabulon::ui
