// The system settings dialog: its tree and descriptions, the value field
// stored as the selection moves, restoring defaults, the 100-line file
// both ways, and that only OK writes the profile.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include "document/code_table.h"
#include "ui/system_settings_dialog.h"
#include "ui/system_settings_entries.h"
#include "ui/tests/settings_fixture.h"
#include "ui/tests/widget_access.h"

namespace tabulon::ui::testing {
namespace {

using platform::MessageAnswer;

class SystemSettings : public SettingsTest {
 protected:
  // The services object is a temporary, but its openFile closure holds the fixture's dialogs_ by
  // pointer. A test can therefore queue file answers after the dialog is open, and the dialog has
  // to be destroyed before the fixture.
  std::unique_ptr<SystemSettingsDialog> open() {
    return std::make_unique<SystemSettingsDialog>(profile(), nullptr, dialogs_.services().openFile);
  }
  // The tree item at a path of labels, "制御コード/網掛け/設定".
  static QTreeWidgetItem* item(SystemSettingsDialog* d, const QString& path) {
    // Walks one level per label. While `at` is null the top-level items are searched, afterwards
    // the children of `at`. The full path is needed because a label such as "設定" occurs under
    // several groups. An unknown label at any level gives null.
    QTreeWidget* tree = child<QTreeWidget>(d, "Entries");
    QTreeWidgetItem* at = nullptr;
    for (const QString& label : path.split(u'/')) {
      QTreeWidgetItem* next = nullptr;
      const int count = at != nullptr ? at->childCount() : tree->topLevelItemCount();
      for (int i = 0; i < count && next == nullptr; ++i) {
        QTreeWidgetItem* c = at != nullptr ? at->child(i) : tree->topLevelItem(i);
        if (c->text(0) == label) next = c;
      }
      if (next == nullptr) return nullptr;
      at = next;
    }
    return at;
  }
  // Moving the current item is also what makes the dialog store the field of the entry being left,
  // so a call here can change the working set.
  void select(SystemSettingsDialog* d, const char* path) {
    QTreeWidgetItem* i = item(d, QString::fromUtf8(path));
    // A fatal assertion leaves this helper but not the calling test, which goes on with the
    // previous selection. The path in the message tells which step failed when later expectations
    // fail too.
    ASSERT_NE(i, nullptr) << path;
    child<QTreeWidget>(d, "Entries")->setCurrentItem(i);
  }
  QString value(SystemSettingsDialog* d) { return lineEdit(d, "Value")->text(); }
  std::string description(SystemSettingsDialog* d) {
    return child<QPlainTextEdit>(d, "Description")->toPlainText().toStdString();
  }
  // The fallback text separates an absent entry from one stored as empty: after OK, entry 49 reads
  // "" while entry 50 reads "<missing>".
  std::string entry(const char* section, int number) {
    return profile().readString(section, document::codeTableEntryName(number), "<missing>");
  }
};

TEST_F(SystemSettings, TreeItemsShowTheirEntryAndDescription) {
  struct Case {
    const char* path;
    const char* value;  // "" and disabled for a group
    const char* descriptionStart;
  };
  const Case cases[] = {
      {"制御コード", "", "情報無し"},
      {"制御コード/ボールド体", "", "情報無し"},
      {"制御コード/ボールド体/設定", "!", "ボールド体(太字)にします。"},
      {"制御コード/網掛け/設定", "M%1d", "網掛け指定をします。\n%1:網掛け濃度(1～5)"},
      {"制御コード/網掛け/設定/濃度3", "M3", "網掛けを濃度3で指定します。"},
      {"制御コード/フォント/半角/文字間隔4", "ｶDH4 ", "フォントを半角書体に変更し、文字間隔を4に指定します。"},
      {"制御コード/フォント/縮小", "ｶDI%1d ", "フォントを縮小書体に変更します。\n%1:文字間隔(0～4)"},
      {"制御コード/拡大文字/4倍角", "e22", "4倍角文字にします。"},
      {"制御コード/回転", "R%1d", "文字を回転させます。\n%1:回転種別(0～3)\n\n回転種別:\n  0: 通常文字\n  1: 90度回転\n"},
      {"制御コード/色設定", "C%1X%2X%3X", "色を変更します。\n%1:赤要素(00～FF)\n%2:緑要素(00～FF)\n%3:青要素(00～FF)"},
      {"拡張コード", "", "情報無し"},
      {"拡張コード/図形", "", "情報無し"},
      {"拡張コード/テキスト/均等配置テキスト", "DTEXT=%1,%2,%3,%4,%5,%6,%7,%8",
       "フォントを指定してテキストを指定した矩形内に均等割付描画します。\n%1:テキスト\n%2:矩形の左上隅のX座標"},
      {"拡張コード/バーコード/QR", "BARCODE-QR=%1,%2,%3,%4,%5,%6",
       "QR バーコードを描画します。\n%1:バーコードデータ\n%2:始点Ｘ座標\n%3:始点Ｙ座標\n%4:横方向の大きさ\n"
       "%5:縦方向の大きさ\n     (スケール値)\n%6:誤り訂正レベル\n"},
      {"拡張コード/色指定/背景色指定", "BCOLOR=%1,%2,%3",
       "図形を塗り潰すための色を指定します。\n%1:赤要素(0～255)\n%2:緑要素(0～255)\n%3:青要素(0～255)"},
  };
  // One dialog serves all rows, so each step also stores the entry being left. A field text stored
  // under the wrong entry could show up in a later row.
  auto d = open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    select(d.get(), c.path);
    EXPECT_EQ(value(d.get()), QString::fromUtf8(c.value));
    EXPECT_EQ(lineEdit(d.get(), "Value")->isEnabled(), *c.value != '\0');
    // Compares just the opening of the description, so a row may stop before the longer blocks. A
    // description shorter than the expected start is returned whole by substr and fails the
    // comparison.
    EXPECT_EQ(description(d.get()).substr(0, std::string(c.descriptionStart).size()), c.descriptionStart);
  }
}

TEST_F(SystemSettings, EveryEntryHasItsDescriptionAndEveryTableEntryAnItem) {
  std::vector<int> slots_seen;
  // Items with a negative slot carry no entry and are left out. Sorting makes the comparison
  // independent of the tree's order, yet a slot used by two items still fails, because the
  // duplicate stays in the vector.
  for (const SystemTreeItem& i : systemTreeItems())
    if (i.slot >= 0) slots_seen.push_back(i.slot);
  std::sort(slots_seen.begin(), slots_seen.end());
  std::vector<int> expected;
  for (int k = 1; k <= 38; ++k) expected.push_back(k);
  for (int k = 1; k <= 29; ++k) expected.push_back(kExtensionSlotBase + k);
  EXPECT_EQ(slots_seen, expected);
  for (int slot : expected) EXPECT_NE(systemEntryDescription(slot), kNoDescription) << slot;
  // The slots just outside the two ranges: one past the 38 control entries, and the extension base
  // itself, since extension entries start at base + 1.
  EXPECT_EQ(systemEntryDescription(39), kNoDescription);
  EXPECT_EQ(systemEntryDescription(kExtensionSlotBase), kNoDescription);
}

TEST_F(SystemSettings, DescriptionsWithTheirBlocks) {
  EXPECT_EQ(systemEntryDescription(kExtensionSlotBase + 1),
            "フォントを指定してテキストを描画します。\n"
            "%1:テキスト\n%2:始点X座標  (スケール値)\n%3:始点Y座標  (スケール値)\n%4:フォント名\n%5:フォントサイズ\n"
            "%6:フォントオプション(任意)\n\n"
            "スケール値:\n  (数値+.) 数値は1/10文字単位\n  (数値+i) 数値は1/100インチ単位\n"
            "  (数値+m) 数値は1/100ミリメートル単位\n\n"
            "フォントオプション:\n b: ボールド体(太字)\n u: 下線\n i: イタリック体(斜体)\n s: 打ち消し線\n"
            " d: 指定座標をテキストの左下とする\n r: 指定座標をテキストの右上とする");
  EXPECT_EQ(systemEntryDescription(kExtensionSlotBase + 20),
            "描画位置を変更します。\n%1:変更するX座標\n%2:変更するY座標\n    (スケール値)\n\n"
            "スケール値:\n  (数値+.) 数値は1/10文字単位\n  (数値+i) 数値は1/100インチ単位\n"
            "  (数値+m) 数値は1/10ミリメートル単位\n\nこの命令以降、テキストの左端は設定したX座標の値となります");
  // This long text is checked by fragments. The newline at the front of the keyword fragments is
  // part of the check: it proves that the keyword starts a line of its own.
  const std::string alias = systemEntryDescription(kExtensionSlotBase + 22);
  for (const char* line : {"\n\n指定したエイリアスは%ALIAS%のように%キーワード%の形で使用することができます。\n\n",
                           "\nPAGE      現在のページ番号\n", "\nHMARGIN   設定レフトマージン\n",
                           "\n0X～999X   定義したX座標\n", "\nCSV000～CSV999\n          読み込んだCSVデータ"})
    EXPECT_NE(alias.find(line), std::string::npos) << line;
  const std::string barcode = systemEntryDescription(kExtensionSlotBase + 10);
  EXPECT_NE(barcode.find("%7:バーコードデータを描画するかどうか\n   (drawなら描画)\n%7:RQは、誤り訂正レベル\n"),
            std::string::npos);
  EXPECT_NE(barcode.find("0 = L(7%)"), std::string::npos);
}

TEST_F(SystemSettings, TheAliasKeywordsLineUpInTheDescriptionField) {
  auto d = open();
  select(d.get(), "拡張コード/エイリアス");
  const QFontMetrics metrics(child<QPlainTextEdit>(d.get(), "Description")->font());
  // The strings compared are ten characters long: "PAGE" with six spaces, "TOTAL" with five,
  // "HMARGIN" with three, and ten plain spaces for a continuation line. Their widths agree when
  // the field's font gives letters and spaces the same advance; a proportional font would break
  // the columns.
  const int page = metrics.horizontalAdvance(QStringLiteral("PAGE      "));
  for (const char* padded : {"TOTAL     ", "HMARGIN   ", "          "})
    EXPECT_EQ(metrics.horizontalAdvance(QString::fromUtf8(padded)), page) << padded;
}

TEST_F(SystemSettings, TheValueFieldIsStoredWhenTheSelectionLeavesAndOnlyOkWrites) {
  {
    // The rejected dialog lives in its own block so that it is gone before the next one reads the
    // profile. "G" reached slot 1 of its working set, and the later "!" in entry 1 shows that the
    // text was dropped with it.
    auto d = open();
    select(d.get(), "制御コード/ボールド体/設定");
    type(lineEdit(d.get(), "Value"), "G");
    select(d.get(), "制御コード/ボールド体");  // a group: the entry's text is kept
    EXPECT_EQ(d->workingSet()[1], "G");
    d->reject();
  }
  EXPECT_FALSE(profile().hasEntry(document::kControlSection, "001"));
  auto d = open();
  select(d.get(), "拡張コード/移動");
  type(lineEdit(d.get(), "Value"), "GOTO=%1,%2");
  d->accept();  // stored from the field itself
  EXPECT_EQ(entry(document::kExtensionSection, 20), "GOTO=%1,%2");
  EXPECT_EQ(entry(document::kControlSection, 1), "!");
  // The built-in control table ends at 38, so this slot had no text to start with. The empty
  // string shows that OK wrote the entry anyway; an unwritten one would read "<missing>".
  EXPECT_EQ(entry(document::kControlSection, 49), "") << "all 49 of each table are written";
  EXPECT_EQ(entry(document::kExtensionSection, 49), "");
  EXPECT_EQ(entry(document::kControlSection, 50), "<missing>");
  EXPECT_EQ(entry(document::kControlSection, 0), "<missing>") << "\"000\" is never written";
}

TEST_F(SystemSettings, ExportThenImportGivesTheSame100Slots) {
  // Writes past the built-in length on purpose: c1 to c38 are taken into the working set, c39 to
  // c49 are not.
  for (int k = 1; k <= 49; ++k)
    profile().writeString(document::kControlSection, document::codeTableEntryName(k), "c" + std::to_string(k));
  profile().writeString(document::kControlSection, "000", "zero");
  // 0x81 begins a two-byte CP932 character and has no second byte here. A conversion to Unicode
  // and back could not keep it, so this value shows that export, import and OK carry the bytes
  // unchanged.
  profile().writeString(document::kExtensionSection, "007", sj("罫線") + "\x81");  // not a whole character at the end
  auto d = open();
  const SystemSettingsSet::Slots before = d->workingSet().all();
  EXPECT_EQ(before[0], "zero");
  EXPECT_EQ(before[39], "") << "read only up to the built-in tables' length";
  // One Cancel is queued for the first click. The second click finds the queue empty and gets the
  // question's default answer, which lets the export go ahead.
  messages_.answers = {MessageAnswer::Cancel};
  button(d.get(), "Export")->click();
  EXPECT_FALSE(std::filesystem::exists(file("TabulonSystem.ini")));
  button(d.get(), "Export")->click();
  ASSERT_EQ(messages_.seen().size(), 2u);
  EXPECT_EQ(messages_.seen()[1], "設定情報の保存: すべての設定をファイルにエクスポートします");
  const std::string text = readFile(file("TabulonSystem.ini"));
  EXPECT_EQ(text, d->workingSet().fileText());
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 100);
  // A slot's number is its line's index, counted from 0: slot 0 gives "zero", slot 1 "c1", slot 2
  // "c2". With their CR LF these take 6 + 4 + 4 = 14 bytes.
  EXPECT_EQ(text.substr(0, 14), "zero\r\nc1\r\nc2\r\n");

  // Moves the working set away from the exported state first. Without this the comparison after
  // the import would hold even if the import did nothing.
  button(d.get(), "RestoreDefaults")->click();
  EXPECT_NE(d->workingSet().all(), before);
  dialogs_.files = {file("TabulonSystem.ini")};
  button(d.get(), "Import")->click();
  ASSERT_EQ(dialogs_.fileQuestions.size(), 1u);
  EXPECT_EQ(dialogs_.fileQuestions[0].first, "TabulonSystem.ini");
  EXPECT_EQ(dialogs_.fileQuestions[0].second, "設定ファイル (*.ini)|*.ini||");
  EXPECT_EQ(d->workingSet().all(), before);
  d->accept();
  EXPECT_EQ(entry(document::kExtensionSection, 7), sj("罫線") + "\x81");
}

TEST_F(SystemSettings, AShortImportLeavesEmptySlotsThatOkWritesAsEmptyEntries) {
  std::string ten;
  for (int i = 0; i < 10; ++i) ten += "L" + std::to_string(i) + "\n";  // LF alone is a line end too
  writeFile(file("ten.ini"), ten);
  auto d = open();
  // An entry is selected before the import so that the jump back to the first root can be seen in
  // the value field.
  select(d.get(), "制御コード/改行幅");
  dialogs_.files = {file("ten.ini")};
  button(d.get(), "Import")->click();
  EXPECT_EQ(value(d.get()), QString()) << "the first root is selected";
  EXPECT_EQ(d->workingSet()[9], "L9");
  // Slots beyond the end of the file are emptied; they keep neither their former text nor a
  // default.
  for (int slot = 10; slot < 100; ++slot) EXPECT_EQ(d->workingSet()[static_cast<std::size_t>(slot)], "") << slot;
  d->accept();
  EXPECT_EQ(entry(document::kControlSection, 1), "L1");
  EXPECT_EQ(entry(document::kControlSection, 32), "");
  // A document reads the empty entries as they are, not as defaults.
  const document::CodeTables tables = document::readCodeTables(
      [&](std::string_view s, std::string_view e, std::string_view f) { return profile().readString(s, e, f); });
  // The tables count from 0 and the entry names from 1, so control[31] is entry 32 and control[0]
  // is entry 1.
  EXPECT_EQ(tables.control[31], "");
  EXPECT_EQ(tables.control[0], "L1");
}

TEST_F(SystemSettings, ImportReadsOnlyTheFirstHundredLines) {
  std::string many;
  for (int i = 0; i < 150; ++i) many += "x" + std::to_string(i) + "\r\n";
  writeFile(file("many.ini"), many);
  auto d = open();
  dialogs_.files = {file("many.ini")};
  button(d.get(), "Import")->click();
  // Of x0 to x149 the lines up to x99 fill the slots and the rest is ignored. The CR of the line
  // end is not part of the value.
  EXPECT_EQ(d->workingSet()[99], "x99");
  EXPECT_EQ(d->workingSet()[0], "x0");
}

TEST_F(SystemSettings, RestoreDefaultsAsksAndCancelWritesNothing) {
  // Gives slot 3 three distinct texts to tell apart: "U" in the profile, "UU" typed into the field
  // and "X" as the default.
  profile().writeString(document::kControlSection, "003", "U");
  auto d = open();
  select(d.get(), "制御コード/アンダーライン/設定");
  type(lineEdit(d.get(), "Value"), "UU");
  messages_.answers = {MessageAnswer::Cancel};
  button(d.get(), "RestoreDefaults")->click();
  // A cancelled question must leave the typed text in the field, although it has not been stored
  // yet.
  EXPECT_EQ(value(d.get()), QStringLiteral("UU"));
  button(d.get(), "RestoreDefaults")->click();
  ASSERT_EQ(messages_.seen().size(), 2u);
  EXPECT_EQ(messages_.seen()[1], "設定情報の復帰: すべての設定を初期値に戻します");
  EXPECT_EQ(messages_.events[1].buttons, platform::MessageButtons::OkCancel);
  // Restoring moves the selection to the first root, and leaving an entry normally stores its
  // field. "X" shows that the pending "UU" was not stored over the restored default.
  EXPECT_EQ(d->workingSet()[3], "X");
  EXPECT_FALSE(lineEdit(d.get(), "Value")->isEnabled()) << "the first root is selected";
  d->reject();
  EXPECT_EQ(entry(document::kControlSection, 3), "U");
  // OK writes entries 1 to 49 of a table, so the absence of entry 4 shows that reject() wrote
  // nothing, not merely that entry 3 kept its text.
  EXPECT_EQ(entry(document::kControlSection, 4), "<missing>");
}

TEST_F(SystemSettings, FilesThatCannotBeReadOrWritten) {
  auto d = open();
  const SystemSettingsSet::Slots before = d->workingSet().all();
  dialogs_.files = {file("absent.ini")};
  button(d.get(), "Import")->click();
  ASSERT_EQ(messages_.seen().size(), 1u);
  EXPECT_NE(messages_.seen()[0].find("absent.ini"), std::string::npos);
  EXPECT_EQ(d->workingSet().all(), before);

  // A directory under the export's name cannot be replaced by a regular file, which makes the
  // export fail whatever rights the test runs with.
  std::filesystem::create_directory(file("TabulonSystem.ini"));  // in the way of the export
  button(d.get(), "Export")->click();
  // One message comes from the failed import, one is the export's question, answered by its
  // default, and the last reports the failed export. The absence of the ".part" file shows that a
  // failed export leaves no partial file behind.
  ASSERT_EQ(messages_.seen().size(), 3u);
  EXPECT_EQ(messages_.seen()[2], "Tabulon: ファイルの作成に失敗しました");
  EXPECT_FALSE(std::filesystem::exists(file("TabulonSystem.ini.part")));
}

}  // namespace
}  // namespace tabulon::ui::testing
