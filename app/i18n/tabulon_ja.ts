<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="ja_JP">
<context>
    <name>tabulon</name>
    <message>
        <source>Usage: tabulon [SWITCH...] [FILE]
  or:  tabulon [SWITCH...] --dump-pages FILE
Turns line-printer print data (Shift-JIS text with control sequences and
extension commands) into finished forms: shows them in a window, prints them
through CUPS, or writes PDF or PNG files.

A switch begins with "-", or with "/" when the argument holds no further "/"
and names no existing file; its letters compare without regard to case. Only
the first FILE counts; "-" reads the print data from standard input (with -p
and --dump-pages). A FILE alone opens it in a window.

</source>
        <translation>使い方: tabulon [スイッチ...] [ファイル]
  または: tabulon [スイッチ...] --dump-pages ファイル
ラインプリンタ用の印刷データ (制御シーケンスと拡張コマンドを含む Shift-JIS テキスト)
を完成した帳票にします: ウィンドウに表示し、CUPS で印刷し、または PDF や PNG に書き出します。

スイッチは "-" で始まります。引数にそれ以上 "/" がなく既存のファイルを指さなければ "/"
でも始められます。文字の大小は区別しません。最初の FILE だけが使われます。"-" は印刷データを
標準入力から読みます (-p と --dump-pages で)。FILE だけを与えるとウィンドウで開きます。

</translation>
    </message>
    <message>
        <source>Switches:</source>
        <translation>スイッチ:</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>オプション:</translation>
    </message>
    <message>
        <source>Exit status:</source>
        <translation>終了ステータス:</translation>
    </message>
    <message>
        <source>success</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>the file could not be opened or read, or the print job failed</source>
        <translation>ファイルを開けないか読めない、または印刷ジョブが失敗した</translation>
    </message>
    <message>
        <source>the command line could not be used</source>
        <translation>コマンドラインを使えない</translation>
    </message>
    <message>
        <source>the run mode needs windows and there is no display</source>
        <translation>その実行モードにはウィンドウが必要だがディスプレイがない</translation>
    </message>
    <message>
        <source>Environment:</source>
        <translation>環境変数:</translation>
    </message>
    <message>
        <source>the settings database; default ${XDG_CONFIG_HOME:-~/.config}/NORVEX/Tabulon/profile.db</source>
        <translation>設定データベース。既定は ${XDG_CONFIG_HOME:-~/.config}/NORVEX/Tabulon/profile.db</translation>
    </message>
    <message>
        <source>the print server whose queues are the printers</source>
        <translation>キューをプリンタとして使う印刷サーバ</translation>
    </message>
    <message>
        <source>Examples:</source>
        <translation>例:</translation>
    </message>
    <message>
        <source>print DATA.TXT with its form setting into OUT.pdf</source>
        <translation>DATA.TXT をその帳票設定で OUT.pdf に印刷する</translation>
    </message>
    <message>
        <source>print pages 2 to 4 with the form setting URIAGE</source>
        <translation>帳票設定 URIAGE で 2 ～ 4 ページを印刷する</translation>
    </message>
    <message>
        <source>print the data a program writes</source>
        <translation>プログラムが書き出すデータを印刷する</translation>
    </message>
    <message>
        <source>the settings are kept in memory for this run:</source>
        <translation>今回の設定はメモリ上だけに保持されます:</translation>
    </message>
    <message>
        <source>browse the pages full screen (browse mode)</source>
        <translation>ページを全画面で閲覧する (閲覧モード)</translation>
    </message>
    <message>
        <source>print without showing a window: all pages, or RANGE as N, N,M, ,M or N, (to the last page)</source>
        <translation>ウィンドウを出さずに印刷する: 全ページ、または RANGE (N、N,M、,M、N, で最終ページまで)</translation>
    </message>
    <message>
        <source>choose a file from the list of files opened before</source>
        <translation>以前に開いたファイルの一覧から選ぶ</translation>
    </message>
    <message>
        <source>keep the main window above all other windows</source>
        <translation>メインウィンドウを常に最前面に置く</translation>
    </message>
    <message>
        <source>run mode shows no bar</source>
        <translation>実行モードでバーを表示しない</translation>
    </message>
    <message>
        <source>run mode shows the dialog bar</source>
        <translation>実行モードでダイアログバーを表示する</translation>
    </message>
    <message>
        <source>run mode shows the toolbar</source>
        <translation>実行モードでツールバーを表示する</translation>
    </message>
    <message>
        <source>import the settings file FILE; its file name becomes the settings base unless -! is given</source>
        <translation>設定ファイル FILE をインポートする。-! がなければそのファイル名が設定ベースになる</translation>
    </message>
    <message>
        <source>look for form settings under BASE instead of "Config"</source>
        <translation>帳票設定を "Config" の代わりに BASE の下で探す</translation>
    </message>
    <message>
        <source>turn rotated characters the other way on the screen</source>
        <translation>画面上で回転文字を逆向きに回す</translation>
    </message>
    <message>
        <source>format every file with the form setting NAME</source>
        <translation>すべてのファイルを帳票設定 NAME で整形する</translation>
    </message>
    <message>
        <source>print into FILE instead of the printer: FILE.pdf a PDF, FILE.png one PNG per page (FILE-N.png), any other name the printer's PDF job</source>
        <translation>プリンタの代わりに FILE へ印刷する: FILE.pdf は PDF、FILE.png はページごとの PNG (FILE-N.png)、その他の名前はプリンタ向けの PDF ジョブ</translation>
    </message>
    <message>
        <source>do not show the printing progress</source>
        <translation>印刷中の進行状況を表示しない</translation>
    </message>
    <message>
        <source>print the pages of FILE as JSON on standard output (after -!, -c and -@)</source>
        <translation>FILE のページを JSON で標準出力に書き出す (-!、-c、-@ の後で)</translation>
    </message>
    <message>
        <source>resolution of PNG output, 1 to 4800 (default 300)</source>
        <translation>PNG 出力の解像度、1 ～ 4800 (既定 300)</translation>
    </message>
    <message>
        <source>--dpi needs a resolution from 1 to 4800</source>
        <translation>--dpi には 1 ～ 4800 の解像度が必要です</translation>
    </message>
    <message>
        <source>--jobs needs a number of threads from 1 to 1024</source>
        <translation>--jobs には 1 ～ 1024 のスレッド数が必要です</translation>
    </message>
    <message>
        <source>draw at most N pages at once when printing (default: one per processor core)</source>
        <translation>印刷時に同時に描くページを N までにする (既定: プロセッサコアごとに 1 ページ)</translation>
    </message>
    <message>
        <source>read at most SIZE bytes (K, M, G suffixes) of data from a pipe or standard input (default 2G); more is refused</source>
        <translation>パイプや標準入力から読むデータを SIZE バイト (K、M、G 接尾辞) までにする (既定 2G)。超えると拒否する</translation>
    </message>
    <message>
        <source>--max-input needs a size in bytes, such as 65536, 512K or 2G</source>
        <translation>--max-input には 65536、512K、2G のようなバイト数が必要です</translation>
    </message>
    <message>
        <source>say on standard error which printer and paper a print used</source>
        <translation>印刷に使ったプリンタと用紙を標準エラーに表示する</translation>
    </message>
    <message>
        <source>show this help and end</source>
        <translation>このヘルプを表示して終了する</translation>
    </message>
    <message>
        <source>show the version and end</source>
        <translation>バージョンを表示して終了する</translation>
    </message>
    <message>
        <source>needs a value</source>
        <translation>には値が必要です</translation>
    </message>
    <message>
        <source>takes no value</source>
        <translation>は値を取りません</translation>
    </message>
    <message>
        <source>the settings could not be saved:</source>
        <translation>設定を保存できませんでした:</translation>
    </message>
    <message>
        <source>the windows need a display (DISPLAY is not set)</source>
        <translation>ウィンドウにはディスプレイが必要です (DISPLAY が設定されていません)</translation>
    </message>
</context>
</TS>