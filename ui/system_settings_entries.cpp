/*
 * Holds the tree of system settings entries and composes the description shown for each. A slot
 * number ties the two together: tree items carry it, and systemEntryDescription() uses its range
 * to choose between control codes and extension codes. Control codes have short texts written out
 * directly or completed with a number. Extension texts are assembled line by line with a small
 * builder that numbers the arguments, so shared blocks such as scale values and font options read
 * alike everywhere.
 */
#include "ui/system_settings_entries.h"

#include <array>
#include <initializer_list>

namespace tabulon::ui {
namespace {

// Short form for the table below, where E + n is extension number n.
constexpr int E = kExtensionSlotBase;

// Items stand in display order, each parent directly before its children, and depth may grow by
// only one from an item to the next because the dialog derives the parents from it. Slot -1 marks
// a plain folder, but an item with a slot can have children too: slot 7 holds 9 to 13. Slots need
// not ascend, since they are indexes into the settings and not positions in the tree.
const std::vector<SystemTreeItem> kTree = {
    {"制御コード", 0, -1},
    {"ボールド体", 1, -1},
    {"設定", 2, 1},
    {"解除", 2, 2},
    {"アンダーライン", 1, -1},
    {"設定", 2, 3},
    {"解除", 2, 4},
    {"イタリック体", 1, -1},
    {"設定", 2, 5},
    {"解除", 2, 6},
    {"網掛け", 1, -1},
    {"設定", 2, 7},
    {"濃度1", 3, 9},
    {"濃度2", 3, 10},
    {"濃度3", 3, 11},
    {"濃度4", 3, 12},
    {"濃度5", 3, 13},
    {"解除", 2, 8},
    {"フォント", 1, -1},
    {"パイカ", 2, 14},
    {"半角", 2, 15},
    {"文字間隔0", 3, 17},
    {"文字間隔1", 3, 18},
    {"文字間隔2", 3, 19},
    {"文字間隔3", 3, 20},
    {"文字間隔4", 3, 21},
    {"縮小", 2, 16},
    {"文字間隔0", 3, 22},
    {"文字間隔1", 3, 23},
    {"文字間隔2", 3, 24},
    {"文字間隔3", 3, 25},
    {"文字間隔4", 3, 26},
    {"拡大文字", 1, 27},
    {"縦倍角", 2, 28},
    {"横倍角", 2, 29},
    {"4倍角", 2, 30},
    {"通常文字", 2, 31},
    {"改行幅", 1, 32},
    {"回転", 1, 33},
    {"90度回転", 2, 34},
    {"180度回転", 2, 35},
    {"270度回転", 2, 36},
    {"通常文字", 2, 37},
    {"色設定", 1, 38},

    {"拡張コード", 0, -1},
    {"テキスト", 1, E + 1},
    {"角度付テキスト", 2, E + 2},
    {"中央配置テキスト", 2, E + 3},
    {"矩形配置テキスト", 2, E + 23},
    {"均等配置テキスト", 2, E + 24},
    {"図形", 1, -1},
    {"直線", 2, E + 4},
    {"矩形", 2, E + 5},
    {"楕円", 2, E + 6},
    {"角の丸い矩形", 2, E + 7},
    {"円弧", 2, E + 8},
    {"扇形", 2, E + 9},
    {"バーコード", 1, E + 10},
    {"JAN/EAN/UPC", 2, E + 11},
    {"NW-7", 2, E + 12},
    {"ITF", 2, E + 13},
    {"CODE39", 2, E + 14},
    {"JAN8", 2, E + 15},
    {"UPC-E", 2, E + 16},
    {"POST", 2, E + 17},
    {"CODE128", 2, E + 27},
    {"EAN-128", 2, E + 28},
    {"QR", 2, E + 29},
    {"画像", 1, E + 18},
    {"ファイル挿入", 1, E + 19},
    {"移動", 1, E + 20},
    {"壁紙指定", 1, E + 21},
    {"エイリアス", 1, E + 22},
    {"色指定", 1, -1},
    {"描画色指定", 2, E + 25},
    {"背景色指定", 2, E + 26},
};

// --- control-code entries: one text each

std::string controlDescription(int number) {
  switch (number) {
    case 1: return "ボールド体(太字)にします。";
    case 2: return "ボールド体(太字)指定を解除します。";
    case 3: return "アンダーライン(下線)を付けます。";
    case 4: return "アンダーライン(下線)指定を解除します。";
    case 5: return "イタリック体(斜体)にします。";
    case 6: return "イタリック体(斜体)指定を解除します。";
    case 7: return "網掛け指定をします。\n%1:網掛け濃度(1～5)";
    case 8: return "網掛け指定を解除します。";
    case 14: return "フォントをパイカ書体に変更します。";
    case 15: return "フォントを半角書体に変更します。\n%1:文字間隔(0～4)";
    case 16: return "フォントを縮小書体に変更します。\n%1:文字間隔(0～4)";
    case 27: return "文字を縦横任意の倍率で拡大します。\n%1:縦倍率\n%2:横倍率";
    case 28: return "縦倍角文字にします。";
    case 29: return "横倍角文字にします。";
    case 30: return "4倍角文字にします。";
    case 31: return "通常文字に戻します。";
    case 32: return "改行幅を指定します。\n%1:改行幅\n\n改行幅は1/120インチ単位で指定します。";
    case 33:
      return "文字を回転させます。\n%1:回転種別(0～3)\n\n回転種別:\n  0: 通常文字\n  1: 90度回転\n  2: 180度回転\n"
             "  3: 270度回転";
    case 34: return "90度回転した文字にします。";
    case 35: return "180度回転した文字にします。";
    case 36: return "270度回転した文字にします。";
    case 37: return "通常文字に戻します。";
    case 38: return "色を変更します。\n%1:赤要素(00～FF)\n%2:緑要素(00～FF)\n%3:青要素(00～FF)";
    default: break;
  }
  // The five densities follow one another, so the number is the offset from 8: entry 11 gives
  // density 3.
  if (number >= 9 && number <= 13) return "網掛けを濃度" + std::to_string(number - 8) + "で指定します。";
  // Spacing counts from 0 here: entry 17 gives 0 and entry 21 gives 4.
  if (number >= 17 && number <= 21)
    return "フォントを半角書体に変更し、文字間隔を" + std::to_string(number - 17) + "に指定します。";
  // The same pattern for the condensed font: entry 24 gives spacing 2.
  if (number >= 22 && number <= 26)
    return "フォントを縮小書体に変更し、文字間隔を" + std::to_string(number - 22) + "に指定します。";
  // Empty tells systemEntryDescription() to use its fallback text.
  return {};
}

// --- extension entries: a sentence, the arguments, then the blocks

constexpr const char* kScaleNote = "     (スケール値)";

// Lines of a description; "" stands for an empty line.
class Description {
 public:
  // Starts the text with its sentence. The block methods return the object itself, so calls can be
  // chained on a temporary; text() copies the result out before that temporary is gone.
  explicit Description(const char* sentence) { lines_.emplace_back(sentence); }
  // "%n:" + name for each name; a name beginning with a blank is a note
  // line of its own and takes no number.
  Description& arguments(std::initializer_list<const char*> names) {
    // Numbering carries on from earlier calls, so a list may be split over several calls, for
    // example around kRectangle.
    for (const char* name : names) {
      // Only an ASCII blank in first place marks a note; blanks inside a name, as in "始点X座標
      // (スケール値)", do not affect the numbering.
      if (name[0] == ' ') {
        lines_.emplace_back(name);
      } else {
        // Incremented before use, so the first argument is %1.
        lines_.push_back("%" + std::to_string(++argument_) + ":" + name);
      }
    }
    return *this;
  }
  // A line "%n:" + text for the argument just listed (no new number).
  Description& again(const char* text) {
    // Must directly follow the arguments() call whose last numbered argument it explains, as
    // another argument would move the number on.
    lines_.push_back("%" + std::to_string(argument_) + ":" + text);
    return *this;
  }
  Description& line(const char* text) {
    lines_.emplace_back(text);
    return *this;
  }
  // Adds the choices without a heading or an empty line, so it belongs right after the line that
  // names the error correction level.
  Description& errorLevels() {
    for (const char* level : {"   0 = L(7%)", "   1 = M(15%)", "   2 = Q(25%)", "   3 = H(35%)"}) line(level);
    return *this;
  }
  // Begins with an empty line to set the block apart. The flag changes only the millimetre line,
  // from tenths to hundredths.
  Description& scale(bool hundredthMillimetre = false) {
    lines_.emplace_back();
    lines_.emplace_back("スケール値:");
    lines_.emplace_back("  (数値+.) 数値は1/10文字単位");
    lines_.emplace_back("  (数値+i) 数値は1/100インチ単位");
    lines_.emplace_back(hundredthMillimetre ? "  (数値+m) 数値は1/100ミリメートル単位" : "  (数値+m) 数値は1/10ミリメートル単位");
    return *this;
  }
  // `placement` adds the two options that choose which corner of the text the given point refers
  // to; only the plain text entry asks for them.
  Description& fontOptions(bool placement = false) {
    lines_.emplace_back();
    for (const char* l : {"フォントオプション:", " b: ボールド体(太字)", " u: 下線", " i: イタリック体(斜体)", " s: 打ち消し線"})
      lines_.emplace_back(l);
    if (placement) {
      lines_.emplace_back(" d: 指定座標をテキストの左下とする");
      lines_.emplace_back(" r: 指定座標をテキストの右上とする");
    }
    return *this;
  }
  Description& note(const char* text) {
    lines_.emplace_back();
    lines_.emplace_back(text);
    return *this;
  }
  // Newlines go between lines only, so the text has no trailing one and an empty element shows as
  // a blank line.
  std::string text() const {
    std::string out;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      if (i > 0) out += '\n';
      out += lines_[i];
    }
    return out;
  }

 private:
  // Texts are copied in, so a caller may pass a pointer to a temporary string, as aliasText()
  // does.
  std::vector<std::string> lines_;
  // The number of the last argument listed; 0 until there is one.
  int argument_ = 0;
};

// Shared by the entries that take a rectangle. At namespace scope the array behind the list lasts
// as long as the program, so the list can be passed on at any time.
constexpr std::initializer_list<const char*> kRectangle = {"矩形の左上隅のX座標", "矩形の左上隅のY座標",
                                                           "矩形の右下隅のX座標", "矩形の右下隅のY座標"};

// The text is %1, the corners are %2 to %5 and the font name is %6, because the scale note between
// them takes no number.
std::string rectangleText(const char* sentence, bool hundredthMillimetre) {
  return Description(sentence)
      .arguments({"テキスト"})
      .arguments(kRectangle)
      .arguments({kScaleNote, "フォント名", "フォントサイズ", "フォントオプション(任意)"})
      .scale(hundredthMillimetre)
      .fontOptions()
      .text();
}

// Position and size are %2 to %5 and the draw switch is %6; both indented lines are notes and are
// not counted.
std::string barcodeText(const char* sentence) {
  return Description(sentence)
      .arguments({"バーコードデータ", "始点Ｘ座標", "始点Ｙ座標", "横方向の大きさ", "縦方向の大きさ", kScaleNote,
                  "バーコードデータを描画するかどうか", "    (drawなら描画)"})
      .scale()
      .text();
}

// The corners are %1 to %4, the angles %5 and %6 and the width %7. A pie adds its density as %8,
// which has to be appended before the scale block to stay in the argument list.
std::string arcText(const char* sentence, bool pie) {
  Description d(sentence);
  d.arguments({"弧の境界矩形の左上隅のX座標", "弧の境界矩形の左上隅のY座標", "弧の境界矩形の右下隅のX座標",
               "弧の境界矩形の右下隅のY座標", kScaleNote, "弧の開始角(0～359)", "弧の終了角(0～359)", "弧の幅(数値)"});
  if (pie) d.arguments({"濃度(0～8)"});
  return d.scale().text();
}

std::string aliasText() {
  Description d("別名(エイリアス)の指定を行います。");
  d.arguments({"別名定義するキーワード", "置き換える文字列"})
      .note("指定したエイリアスは%ALIAS%のように%キーワード%の形で使用することができます。")
      .note("ただし次のようなキーワードは予め以下のように設定されています。")
      .line("");
  // A local table keeps keyword and meaning together, and the loop below lines them up in two
  // columns.
  struct Keyword {
    const char* keyword;
    const char* meaning;
  };
  static constexpr Keyword kKeywords[] = {
      {"PAGE", "現在のページ番号"},       {"TOTAL", "全ページ数"},        {"FORM", "文書名(またはファイル名)"},
      {"FONT", "使用フォント名"},         {"LINES", "設定行数"},          {"WORDS", "設定桁数"},
      {"TABS", "設定タブ数"},             {"PITCH", "設定改行幅"},        {"HMARGIN", "設定レフトマージン"},
      {"VMARGIN", "設定垂直タブ"},        {"0X～999X", "定義したX座標"},  {"0Y～999Y", "定義したY座標"},
  };
  for (const Keyword& k : kKeywords) {
    // Padded to 10 characters (a character, not a byte, for "～").
    std::string line = k.keyword;
    // "0X～999X" has 9 bytes but 7 characters, so it gets 3 blanks. The subtraction assumes that a
    // keyword holds the wave mark at most once and is otherwise ASCII.
    const std::size_t characters = std::string_view(k.keyword).find("～") == std::string_view::npos
                                       ? line.size()
                                       : line.size() - 2;  // "～" is three bytes, one character
    // The test keeps the unsigned subtraction from wrapping round for a keyword longer than the
    // column.
    line.append(characters < 10 ? 10 - characters : 0, ' ');
    line += k.meaning;
    d.line(line.c_str());
  }
  // At 13 characters this keyword overruns the column, so its meaning goes on a line of its own,
  // indented by the same 10.
  d.line("CSV000～CSV999").line("          読み込んだCSVデータ");
  return d.text();
}

// `number` is the slot less kExtensionSlotBase, the n of E + n in the tree. The cases are grouped
// by kind and not by number; a number without a case returns an empty text.
std::string extensionDescription(int number) {
  switch (number) {
    case 1:
      return Description("フォントを指定してテキストを描画します。")
          .arguments({"テキスト", "始点X座標  (スケール値)", "始点Y座標  (スケール値)", "フォント名", "フォントサイズ",
                      "フォントオプション(任意)"})
          .scale(true)
          .fontOptions(true)
          .text();
    case 2:
      return Description("フォントを指定してテキストを指定した角度で描画します。")
          .arguments({"テキスト", "始点X座標  (スケール値)", "始点Y座標  (スケール値)", "角度 (1/10度)", "フォント名",
                      "フォントサイズ", "フォントオプション(任意)"})
          .scale(true)
          .fontOptions()
          .text();
    // Of the rectangle texts, only this one describes millimetre values in hundredths, like the
    // two plain text entries above.
    case 3: return rectangleText("フォントを指定してテキストを指定した矩形の中央に描画します。", true);
    case 23: return rectangleText("フォントを指定してテキストを指定した矩形に流し込み描画します。", false);
    case 24: return rectangleText("フォントを指定してテキストを指定した矩形内に均等割付描画します。", false);
    case 4:
      return Description("直線を描画します。")
          .arguments({"始点X座標", "始点Y座標", "終点X座標", "終点Y座標", kScaleNote, "線幅(数値)"})
          .scale()
          .text();
    case 5:
      return Description("矩形を描画します。")
          .arguments(kRectangle)
          .arguments({kScaleNote, "枠線幅(数値)", "濃度(0～8)"})
          .scale()
          .text();
    case 6:
      return Description("楕円を描画します。")
          .arguments({"楕円の境界矩形の左上隅のX座標", "楕円の境界矩形の左上隅のY座標", "楕円の境界矩形の右下隅のX座標",
                      "楕円の境界矩形の右下隅のY座標", kScaleNote, "枠線幅(数値)", "濃度(0～8)"})
          .scale()
          .text();
    case 7:
      return Description("角の丸い矩形を描画します。")
          .arguments(kRectangle)
          .arguments({"丸い角を描く楕円の幅", "丸い角を描く楕円の高さ", kScaleNote, "枠線幅(数値)", "濃度(0～8)"})
          .scale()
          .text();
    case 8: return arcText("円弧を描画します。", false);
    case 9: return arcText("扇形を描画します。", true);
    // The general barcode entry takes the kind as %2, which moves the draw switch to %7; the line
    // added by again() gives that same number a second meaning for RQ.
    case 10:
      return Description("バーコードを描画します。")
          .arguments({"バーコードデータ", "バーコード種別", "始点Ｘ座標", "始点Ｙ座標", "横方向の大きさ", "縦方向の大きさ",
                      "   (スケール値)", "バーコードデータを描画するかどうか", "   (drawなら描画)"})
          .again("RQは、誤り訂正レベル")
          .errorLevels()
          .scale()
          .text();
    case 11: return barcodeText("JAN/EAN/UPC バーコードを描画します。");
    case 12: return barcodeText("NW7 バーコードを描画します。");
    case 13: return barcodeText("ITF バーコードを描画します。");
    case 14: return barcodeText("CODE39 バーコードを描画します。");
    case 15: return barcodeText("短縮JAN バーコードを描画します。");
    case 16: return barcodeText("UPC(Eバージョン) バーコードを描画します。");
    case 27: return barcodeText("CODE128 バーコードを描画します。");
    case 28: return barcodeText("EAN-128 バーコードを描画します。");
    // Here the error correction level is the last argument, %6, so its choices can follow it
    // directly.
    case 29:
      return Description("QR バーコードを描画します。")
          .arguments({"バーコードデータ", "始点Ｘ座標", "始点Ｙ座標", "横方向の大きさ", "縦方向の大きさ", kScaleNote,
                      "誤り訂正レベル"})
          .errorLevels()
          .scale()
          .text();
    // Unlike the other barcodes this one lists no size, only the data and the starting point.
    case 17:
      return Description("郵便カスタマバーコードを描画します。")
          .arguments({"バーコードデータ", "始点Ｘ座標", "始点Ｙ座標", kScaleNote})
          .scale()
          .text();
    case 18:
      return Description("ビットマップを描画します。")
          .arguments({"ビットマップファイル名", "始点Ｘ座標", "始点Ｙ座標", "横方向の大きさ", "縦方向の大きさ", kScaleNote})
          .scale()
          .text();
    case 19:
      return Description("ファイルを挿入します。")
          .arguments({"挿入するファイル名"})
          .note("ファイルの多重挿入(ネスティング)は9回まで可能です")
          .text();
    case 20:
      return Description("描画位置を変更します。")
          .arguments({"変更するX座標", "変更するY座標", "    (スケール値)"})
          .scale()
          .note("この命令以降、テキストの左端は設定したX座標の値となります")
          .text();
    case 21:
      return Description("壁紙を指定します。")
          .arguments({"ビットマップファイル名", "横方向の大きさ", "縦方向の大きさ", kScaleNote})
          .scale()
          .note("指定した画像は表示のみ行い、印刷は行われません")
          .text();
    case 22: return aliasText();
    case 25:
      return Description("図形を描くための色を指定します。")
          .arguments({"赤要素(0～255)", "緑要素(0～255)", "青要素(0～255)"})
          .text();
    case 26:
      return Description("図形を塗り潰すための色を指定します。")
          .arguments({"赤要素(0～255)", "緑要素(0～255)", "青要素(0～255)"})
          .text();
    default: break;
  }
  return {};
}

}  // namespace

const std::vector<SystemTreeItem>& systemTreeItems() { return kTree; }

// The two ranges exclude each other. Slot 0, the base slot itself, negative slots of folders and
// anything from kSystemSlotCount up match neither, so they end with kNoDescription, as does a slot
// that has no text of its own.
std::string systemEntryDescription(int slot) {
  std::string text;
  if (slot > 0 && slot < kExtensionSlotBase) text = controlDescription(slot);
  if (slot > kExtensionSlotBase && slot < kSystemSlotCount) text = extensionDescription(slot - kExtensionSlotBase);
  return text.empty() ? std::string(kNoDescription) : text;
}

}  // namespace tabulon::ui
