#include "ui/command_table.h"

#include <algorithm>

#include "ui/command_ids.h"

namespace tabulon::ui {

namespace {

constexpr CommandInfo kCommands[] = {
    // Files and documents.
    {kCmdFileOpen, "開く(&O)...\tCtrl+O", "Ctrl+O", "既存のファイルを開きます", "開く", "document-open"},
    {kCmdOpenFromList, "一覧から開く(&L)...\tAlt+O", "Alt+O", "以前に開いたファイルの一覧から選んで開きます",
     "一覧から開く", "document-open-recent"},
    {kCmdFileClose, "閉じる(&C)", "", "作業中のファイルを閉じます", "閉じる", "window-close"},
    {kCmdReload, "再読み込み(&R)\tCtrl+R", "Ctrl+R", "ファイルを読み込み直します", "再読み込み", "view-refresh"},
    {kCmdFilePrint, "印刷(&P)...\tCtrl+P", "Ctrl+P", "作業中のファイルを印刷します", "印刷", "document-print"},
    {kCmdFilePrintPreview, "実行モード(&V)", "", "印刷イメージを表示します", "実行モード", "document-print-preview"},
    {kCmdOpenInEditor, "エディタ起動(&L)", "", "ファイルをエディタで開きます", "エディタ起動", "accessories-text-editor"},
    {kCmdFormSettings, "帳票設定(&P)...\tAlt+Enter", "Alt+Return;Alt+Enter", "帳票の設定を変更します", "帳票設定",
     "document-properties"},
    {kCmdSystemSettings, "システム設定(&S)...\tCtrl+Alt+Enter", "Ctrl+Alt+Return;Ctrl+Alt+Enter",
     "システムの設定を変更します", "システム設定", "preferences-system"},
    {kCmdAppExit, "アプリケーションの終了(&X)", "", "アプリケーションを終了します", "終了", "application-exit"},
    {kCmdCompanion, "Cadenzorを起動", "", "Cadenzorを起動", "Cadenzorを起動", ""},

    // Bars.
    {kCmdViewStandardBar, "スタンダードバー(&S)", "", "スタンダードバーの表示/非表示を切り替えます", "スタンダードバー", ""},
    {kCmdViewPageBar, "ページバー(&P)", "", "ページバーの表示/非表示を切り替えます", "ページバー", ""},
    {kCmdViewToolBar, "ツールバー(&T)", "", "ツールバーの表示/非表示を切り替えます", "ツールバー", ""},
    {kCmdViewScaleBar, "スケールバー(&L)", "", "スケールバーの表示/非表示を切り替えます", "スケールバー", ""},
    {kCmdViewStatusBar, "ステータスバー(&S)", "", "ステータスバーの表示/非表示を切り替えます", "ステータスバー", ""},
    {kCmdRunBarDialog, "ダイアログバー(&D)", "", "実行モードでダイアログバーを表示します", "ダイアログバー", ""},
    {kCmdRunBarToolbar, "ツールバー(&T)", "", "実行モードでツールバーを表示します", "ツールバー", ""},
    {kCmdRunBarNone, "表示しない(&N)", "", "実行モードでバーを表示しません", "表示しない", ""},

    // Zoom and window size.
    {kCmdZoomIn, "拡大(&I)\tPageDown", "PgDown", "表示を拡大します", "拡大", "zoom-in"},
    {kCmdZoomOut, "縮小(&O)\tPageUp", "PgUp", "表示を縮小します", "縮小", "zoom-out"},
    {kCmdZoomDialog, "拡大率の設定(&Z)\tCtrl+Alt+Z", "Ctrl+Alt+Z", "拡大率を指定します", "拡大率の設定", ""},
    {kCmdMaximiseHorz, "横方向に最大化(&H)", "", "ウィンドウを横方向に最大化します", "横方向に最大化", ""},
    {kCmdMaximiseVert, "縦方向に最大化(&V)", "", "ウィンドウを縦方向に最大化します", "縦方向に最大化", ""},
    {kCmdMaximiseBoth, "全方向に最大化(&W)", "", "ウィンドウを全方向に最大化します", "全方向に最大化", ""},

    // Pages.
    {kCmdPageFirst, "先頭ページ(&T)\tCtrl+Alt+Up", "Ctrl+Alt+Up", "先頭のページを表示します", "先頭ページ", "go-first"},
    {kCmdPageBack5, "ページを戻す(&B)\tAlt+Up", "Alt+Up", "5ページ前を表示します", "ページを戻す", "media-seek-backward"},
    {kCmdPagePrev, "前のページ(&P)\tCtrl+Up", "Ctrl+Up", "前のページを表示します", "前のページ", "go-previous"},
    {kCmdPageSelect, "ページ選択(&S)\tCtrl+Alt+P", "Ctrl+Alt+P", "表示するページを指定します", "ページ選択", "go-jump"},
    {kCmdPageNext, "次のページ(&N)\tCtrl+Down", "Ctrl+Down", "次のページを表示します", "次のページ", "go-next"},
    {kCmdPageForward5, "ページを進める(&F)\tAlt+Down", "Alt+Down", "5ページ後を表示します", "ページを進める",
     "media-seek-forward"},
    {kCmdPageLast, "最終ページ(&L)\tCtrl+Alt+Down", "Ctrl+Alt+Down", "最後のページを表示します", "最終ページ", "go-last"},
    {kCmdScrollPageUp, "", "Up", "上へスクロールします", "", ""},
    {kCmdScrollPageDown, "", "Down", "下へスクロールします", "", ""},
    {kCmdScrollPageLeft, "", "Left", "左へスクロールします", "", ""},
    {kCmdScrollPageRight, "", "Right", "右へスクロールします", "", ""},

    // Grid, rulers, coordinates.
    {kCmdGrid, "表示(&V)\tCtrl+Alt+G", "Ctrl+Alt+G", "グリッドの表示/非表示を切り替えます", "グリッド", ""},
    {kCmdGridBehind, "グリッドを下にする(&B)", "", "グリッドをページの下に描きます", "グリッドを下にする", ""},
    {kCmdGridInFront, "グリッドを上にする(&T)", "", "グリッドをページの上に描きます", "グリッドを上にする", ""},
    {kCmdHorzRuler, "表示(&V)\tCtrl+Alt+H", "Ctrl+Alt+H", "水平ルーラの表示/非表示を切り替えます", "水平ルーラ", ""},
    {kCmdHorzRulerColumns, "文字単位(&C)", "", "水平ルーラを文字単位で目盛ります", "水平ルーラ: 文字単位", ""},
    {kCmdHorzRulerInches, "インチ単位(&I)", "", "水平ルーラをインチ単位で目盛ります", "水平ルーラ: インチ単位", ""},
    {kCmdHorzRulerMillimetres, "ミリメートル単位(&M)", "", "水平ルーラをミリメートル単位で目盛ります",
     "水平ルーラ: ミリメートル単位", ""},
    {kCmdVertRuler, "表示(&V)\tCtrl+Alt+V", "Ctrl+Alt+V", "垂直ルーラの表示/非表示を切り替えます", "垂直ルーラ", ""},
    {kCmdVertRulerLines, "文字単位(&C)", "", "垂直ルーラを行単位で目盛ります", "垂直ルーラ: 行単位", ""},
    {kCmdVertRulerInches, "インチ単位(&I)", "", "垂直ルーラをインチ単位で目盛ります", "垂直ルーラ: インチ単位", ""},
    {kCmdVertRulerMillimetres, "ミリメートル単位(&M)", "", "垂直ルーラをミリメートル単位で目盛ります",
     "垂直ルーラ: ミリメートル単位", ""},
    {kCmdCoordinateMode, "座標抽出(&G)...\tF11", "F11", "ページ上の位置を指して座標を登録します", "座標抽出", ""},

    // Windows.
    {kCmdWindowCascade, "重ねて表示(&C)", "", "ウィンドウを重ねて表示します", "重ねて表示", ""},
    {kCmdWindowTileHorz, "並べて表示(&T)", "", "ウィンドウを並べて表示します", "並べて表示", ""},
    {kCmdWindowArrange, "アイコンの整列(&A)", "", "最小化したウィンドウを整列します", "アイコンの整列", ""},

    // Help.
    {kCmdHelp, "ヘルプ(&H)...", "F1", "ヘルプを表示します", "ヘルプ", "help-contents"},
    {kCmdWebHelp, "Webヘルプ(&W)...", "", "オンラインのヘルプをブラウザで表示します", "Webヘルプ", "help-browser"},
    {kCmdAppAbout, "バージョン情報(&A)...", "", "プログラムの情報、バージョン、著作権を表示します", "バージョン情報",
     "help-about"},
};

}  // namespace

std::span<const CommandInfo> commandTable() { return kCommands; }

const CommandInfo* findCommand(int id) {
  const auto* it = std::find_if(std::begin(kCommands), std::end(kCommands),
                                [id](const CommandInfo& c) { return c.id == id; });
  return it == std::end(kCommands) ? nullptr : it;
}

}  // namespace tabulon::ui
