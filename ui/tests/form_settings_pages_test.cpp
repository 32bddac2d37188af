// The pages of the form settings dialog: what each control shows and what
// it stores, slider and edit pairs, captions, enabling rules, the
// coordinate page.
#include <gtest/gtest.h>

#include <QTabWidget>

#include "document/form_setting.h"
#include "document/settings_scope.h"
#include "ui/form_settings_dialog.h"
#include "ui/tests/settings_fixture.h"
#include "ui/tests/widget_access.h"

namespace tabulon::ui::testing {
namespace {

using document::CoordinateUnit;
using document::FormSetting;

// kBase and kForm together pick the one settings section that SetUp fills, open() edits and
// stored() reads back. All three must use the same pair, or a test would compare against a section
// the dialog never touched.
const std::string kBase = "Config";
const std::string kForm = "FORM.TXT";

// Each test starts from a setting already in the profile, opens one or more dialogs on it and
// judges them by what stored() reads afterwards. File and font questions go to the services of
// dialogs_, where a test queues the answers beforehand, so no real dialog has to be operated.
class FormPages : public SettingsTest {
 protected:
  // FontKind 1 and XPitch 3 are starting values that later tests count on: the spacing is enabled
  // at kind 1, and 3 is the value that must survive a switch to kind 0. A failed ASSERT here makes
  // gtest skip the test body, so no test runs on a half-prepared profile.
  void SetUp() override {
    SettingsTest::SetUp();
    FormSetting s;
    s.FormName = sj("請求書");
    s.FontKind = 1;
    s.XPitch = 3;
    ASSERT_TRUE(document::writeFormSetting(profile(), document::settingSection(kBase, kForm), s));
  }
  // Every call gives a new dialog that loads from the profile, so a loop that opens one per case
  // sees what earlier cases stored. The parent is null, which leaves the returned pointer as the
  // sole owner.
  std::unique_ptr<FormSettingsDialog> open() {
    return std::make_unique<FormSettingsDialog>(profile(), kBase, kForm, nullptr, dialogs_.services());
  }
  // Reads the profile anew on each call, so it shows what accept() wrote and not what the controls
  // of an open dialog hold.
  FormSetting stored() { return document::readFormSetting(profile(), document::settingSection(kBase, kForm)); }
};

// SetUp does not set FormWords, so the 80 in the edit and on the slider is the value a default
// FormSetting carries through the profile.
TEST_F(FormPages, TabsInOrderAndTheDocumentsSettingShown) {
  auto d = open();
  auto* tabs = child<QTabWidget>(d.get(), "Pages");
  QStringList titles;
  for (int i = 0; i < tabs->count(); ++i) titles << tabs->tabText(i);
  EXPECT_EQ(titles.join(u','), QStringLiteral("基本設定,帳票設計,フォント,拡張制御,印刷,座標定義"));
  EXPECT_EQ(tabs->currentIndex(), 0);
  EXPECT_EQ(d->windowTitle(), QStringLiteral("設定"));
  EXPECT_EQ(lineEdit(d.get(), "FormName")->text(), QStringLiteral("請求書"));
  EXPECT_EQ(lineEdit(d.get(), "FormWords")->text(), QStringLiteral("80"));
  EXPECT_EQ(slider(d.get(), "FormWordsSlider")->value(), 80);
}

// Typing moves the slider, which stops at the ends of its range, while the edit may hold a number
// outside it. Only accept() brings the stored value into range. The cases share one profile, which
// does no harm because each pass checks just the field it typed into.
TEST_F(FormPages, SlidersAndEditsFollowEachOtherAndRangesApplyWhenStored) {
  struct Case {
    const char* key;
    const char* typed;
    int slider;  // where the slider ends up
    // A pointer to member lets one loop read a different field per row, through stored().*c.field.
    std::int32_t FormSetting::* field;
    std::int32_t stored;
  };
  // FormLines 150 is cut to 99 and FormWords 1 is raised to 2, while 499 passes unchanged.
  // 99999999999 does not fit in 32 bits, so it has to end at the upper limit of 200 instead of
  // wrapping or counting as unreadable. An empty edit counts as 0.
  const Case cases[] = {
      {"FormLines", "150", 99, &FormSetting::FormLines, 99},
      {"FormWords", "1", 2, &FormSetting::FormWords, 2},
      {"FormWords", "499", 499, &FormSetting::FormWords, 499},
      {"Tabs", "12", 9, &FormSetting::Tabs, 9},
      {"YPitch", "30", 30, &FormSetting::YPitch, 30},
      {"LeftMargin", "99999999999", 200, &FormSetting::LeftMargin, 200},
      {"UpMargin", "", 0, &FormSetting::UpMargin, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.typed);
    auto d = open();
    QLineEdit* edit = lineEdit(d.get(), c.key);
    type(edit, c.typed);
    EXPECT_EQ(edit->text(), QString::fromUtf8(c.typed)) << "the edit keeps what was typed";
    // For a typed 150 the slider stands at 99 while the edit still reads 150, so a slider moved by
    // typing must not write its position back into the edit.
    EXPECT_EQ(slider(d.get(), (std::string(c.key) + "Slider").c_str())->value(), c.slider);
    d->accept();
    EXPECT_EQ(stored().*c.field, c.stored);
  }
}

// Covers the other direction of the pair: a slider moved by itself overwrites the edit. The letter
// and the minus sign are dropped one by one, so "4a-5" leaves 45 instead of being refused as a
// whole.
TEST_F(FormPages, EditsTakeDigitsOnlyAndSlidersWriteTheirPosition) {
  auto d = open();
  QLineEdit* edit = lineEdit(d.get(), "Tabs");
  type(edit, "4a-5");
  EXPECT_EQ(edit->text(), QStringLiteral("45"));
  // The typed 45 has pushed the slider away from 3, so this is a real change of position. A
  // QSlider announces nothing when it is set to the value it already has.
  slider(d.get(), "TabsSlider")->setValue(3);
  EXPECT_EQ(edit->text(), QStringLiteral("3"));
}

// The caption names the state the button is in, not what a click would do. Each row uses a field
// of its own, so a value stored by one case does not alter the starting state of the next.
TEST_F(FormPages, PushLikeButtonsToggleValueAndCaption) {
  struct Case {
    const char* key;
    const char* on;
    const char* off;
    std::int32_t FormSetting::* field;
    std::int32_t initial;
  };
  // The last column is the value each field has when SetUp leaves it alone: two start at 0 and
  // show the "off" caption, UsePrtMng starts at 1 and shows the "on" caption.
  const Case cases[] = {
      {"FontBaseLine", "フォントを上線に合わせる", "フォントを下線に合わせる", &FormSetting::FontBaseLine, 0},
      {"LineConnect", "罫線補完処理を行う", "罫線補完処理をしない", &FormSetting::LineConnect, 0},
      {"UsePrtMng", "プリントマネージャを使用する", "プリントマネージャを使用しない", &FormSetting::UsePrtMng, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    auto d = open();
    QAbstractButton* b = button(d.get(), c.key);
    EXPECT_EQ(b->text(), QString::fromUtf8(c.initial ? c.on : c.off));
    b->click();
    EXPECT_EQ(b->text(), QString::fromUtf8(c.initial ? c.off : c.on));
    d->accept();
    // The fields hold 0 or 1, so one click turns 0 into 1 and 1 into 0.
    EXPECT_EQ(stored().*c.field, 1 - c.initial);
  }
}

// The edit and its slider are disabled together, but the number stays visible and is stored on OK.
// If accept() skipped disabled controls or cleared them, going back to another font kind would
// lose the user's spacing.
TEST_F(FormPages, PicaDisablesTheSpacingButKeepsItsValue) {
  auto d = open();
  QLineEdit* spacing = lineEdit(d.get(), "XPitch");
  EXPECT_TRUE(spacing->isEnabled());
  // The list index is also the stored FontKind: SetUp's 1 becomes 0 here, and 0 is what the
  // profile must hold after OK.
  combo(d.get(), "FontKind")->setCurrentIndex(0);
  EXPECT_FALSE(spacing->isEnabled());
  EXPECT_FALSE(slider(d.get(), "XPitchSlider")->isEnabled());
  EXPECT_EQ(spacing->text(), QStringLiteral("3"));
  d->accept();
  EXPECT_EQ(stored().FontKind, 0);
  EXPECT_EQ(stored().XPitch, 3);
}

// With UsePrtMng at 1 the printer setup button is available and the print command is not; one
// click swaps the two. The commands before and after printing stay available in both states.
TEST_F(FormPages, SpoolerSwitchesBetweenPrinterSetUpAndPrintProgram) {
  auto d = open();
  struct State {
    bool setup, printCommand, before, after;
  };
  // Reads the controls at the moment of the call, so it can be taken before and after the click. A
  // true for a command means that its edit and its browse button are both enabled.
  auto state = [&] {
    return State{button(d.get(), "PrinterSetup")->isEnabled(),
                 lineEdit(d.get(), "PrtCmd")->isEnabled() && button(d.get(), "PrtCmdBrowse")->isEnabled(),
                 lineEdit(d.get(), "PrtBfrCmd")->isEnabled() && button(d.get(), "PrtBfrCmdBrowse")->isEnabled(),
                 lineEdit(d.get(), "PrtAftCmd")->isEnabled() && button(d.get(), "PrtAftCmdBrowse")->isEnabled()};
  };
  State on = state();  // UsePrtMng 1
  EXPECT_TRUE(on.setup);
  EXPECT_FALSE(on.printCommand);
  EXPECT_TRUE(on.before && on.after);
  button(d.get(), "UsePrtMng")->click();
  State off = state();
  EXPECT_FALSE(off.setup);
  EXPECT_TRUE(off.printCommand && off.before && off.after);
}

// Each button is pressed twice, first with a cancelled answer and then with a chosen file. The
// filter must reach the dialog unchanged, including the closing double bar.
TEST_F(FormPages, BrowseButtonsAskWithTheirFiltersAndFillTheirField) {
  struct Case {
    const char* button;
    const char* field;
    const char* filter;
  };
  const Case cases[] = {
      {"HeaderFileBrowse", "HeaderFile", "すべてのファイル (*.*)|*.*||"},
      {"FooterFileBrowse", "FooterFile", "すべてのファイル (*.*)|*.*||"},
      {"PrtBfrCmdBrowse", "PrtBfrCmd", "実行ファイル (*.exe)|*.exe|すべてのファイル (*.*)|*.*||"},
      {"PrtAftCmdBrowse", "PrtAftCmd", "実行ファイル (*.exe)|*.exe|すべてのファイル (*.*)|*.*||"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    auto d = open();
    type(lineEdit(d.get(), c.field), "C:\\forms\\old.txt");
    // Answers are used in order: nullopt stands for Cancel on the first click, the path belongs to
    // the second. Assigning the whole queue gives every case the same two answers.
    dialogs_.files = {std::nullopt, std::string("/srv/forms/ヘッダ.txt")};
    button(d.get(), c.button)->click();  // cancelled: the field stays
    EXPECT_EQ(lineEdit(d.get(), c.field)->text(), QStringLiteral("C:\\forms\\old.txt"));
    button(d.get(), c.button)->click();
    EXPECT_EQ(lineEdit(d.get(), c.field)->text(), QStringLiteral("/srv/forms/ヘッダ.txt"));
    // ASSERT and not EXPECT, because the entries are indexed right below.
    ASSERT_EQ(dialogs_.fileQuestions.size(), 2u);
    // The dialog starts from the path in the field, with its backslashes turned into slashes:
    // C:\forms\old.txt is asked for as C:/forms/old.txt.
    EXPECT_EQ(dialogs_.fileQuestions[0].first, "C:/forms/old.txt");
    EXPECT_EQ(dialogs_.fileQuestions[0].second, c.filter);
    // Without this the next case would count four questions and look at the first one of this
    // case.
    dialogs_.fileQuestions.clear();
    d->accept();
  }
  EXPECT_EQ(stored().PrtAftCmd, sj("/srv/forms/ヘッダ.txt"));
}

// The face queued here is the only thing OK may change: FontKind must still be the 1 from SetUp.
// The name edit is read-only, so the user picks a face through the button.
TEST_F(FormPages, FontDialogTakesOverTheFaceNameOnly) {
  auto d = open();
  dialogs_.faces = {std::string("IPAGothic")};
  button(d.get(), "FontBrowse")->click();
  EXPECT_TRUE(lineEdit(d.get(), "FontName")->isReadOnly());
  d->accept();
  EXPECT_EQ(stored().FontName, "IPAGothic");
  EXPECT_EQ(stored().FontKind, 1);
}

// The focus is put on widgets that could use the key themselves: a toggle, a browse button, the
// coordinate list and plain edits. In each case the key must close the dialog instead, with OK
// storing the pending edit and Cancel dropping it.
TEST_F(FormPages, EnterAndEscapeOnAPageAreOkAndCancel) {
  struct Case {
    int tab;
    const char* focus;
    Qt::Key key;
    int result;
  };
  const Case cases[] = {
      {1, "FormLines", Qt::Key_Return, QDialog::Accepted},   {1, "FormLines", Qt::Key_Escape, QDialog::Rejected},
      {3, "LineConnect", Qt::Key_Return, QDialog::Accepted}, {0, "HeaderFileBrowse", Qt::Key_Enter, QDialog::Accepted},
      {5, "Coordinates", Qt::Key_Return, QDialog::Accepted}, {4, "PrtBfrCmd", Qt::Key_Escape, QDialog::Rejected},
  };
  // Counts up by one per case, so the typed number differs from the stored one and a wrong store
  // or a wrong discard shows. The first case stores 31; the second types 32, is cancelled and must
  // leave 31. The last number, 36, is still below the limit of 99.
  int typed = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.focus);
    // Read anew for each case, since the accepted ones change it.
    const std::int32_t before = stored().FormLines;
    auto d = open();
    d->show();
    child<QTabWidget>(d.get(), "Pages")->setCurrentIndex(c.tab);
    QWidget* focus = child<QWidget>(d.get(), c.focus);
    focus->setFocus();
    // FormLines is edited whichever page is open, so there is a pending change for the key to
    // store or drop.
    type(lineEdit(d.get(), "FormLines"), QString::number(++typed));
    QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
    // Sent straight to the chosen widget and handled before the call returns, so the checks below
    // need no event loop.
    QApplication::sendEvent(focus, &press);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), c.result);
    EXPECT_EQ(stored().FormLines, c.result == QDialog::Accepted ? typed : before);
    EXPECT_EQ(stored().LineConnect, 0) << "Enter on the toggle did not toggle it";
    // The section named Temporary must be gone after OK and after Cancel alike.
    EXPECT_FALSE(profile().sectionExists("Temporary"));
  }
}

// Turning such bytes into text and back would not give the same bytes, so a field nobody edited
// has to be written from its original value. The 0x5C inside the file name is also the code of a
// backslash, so handling the path byte by byte could take it for a separator.
TEST_F(FormPages, FieldsThatDoNotDecodeKeepTheirBytesUnlessEdited) {
  FormSetting s;
  s.FormName = "\x82\xA0\xFF\x82";  // あ, then bytes that are no characters
  s.HeaderFile = "\x95\x5C.TXT";     // 表.TXT: a trail byte 0x5C
  ASSERT_TRUE(document::writeFormSetting(profile(), document::settingSection(kBase, kForm), s));
  auto d = open();
  d->accept();
  EXPECT_EQ(stored().FormName, s.FormName);
  EXPECT_EQ(stored().HeaderFile, s.HeaderFile);
}

// --- the coordinate page

class CoordinatePageTest : public FormPages {
 protected:
  // Changing the current row is what loads a line into the edits and units, so tests go through
  // here instead of setting the controls for a row directly.
  void selectRow(FormSettingsDialog* d, int row) { list(d, "Coordinates")->setCurrentRow(row); }
  QString line(FormSettingsDialog* d, int row) { return list(d, "Coordinates")->item(row)->text(); }
};

// One line per slot, 1000 in all. The number is padded to three places and each value to five: 120
// appears as "  120", while 99999 fills its column. An empty slot shows its number alone.
TEST_F(CoordinatePageTest, LinesShowEverySlotInAFixedPitchFont) {
  FormSetting s;
  s.RegPos[0] = {120, CoordinateUnit::Inch, 45, CoordinateUnit::Millimetre};
  s.RegPos[999] = {7, CoordinateUnit::Char, 99999, CoordinateUnit::Char};
  ASSERT_TRUE(document::writeFormSetting(profile(), document::settingSection(kBase, kForm), s));
  auto d = open();
  QListWidget* l = list(d.get(), "Coordinates");
  ASSERT_EQ(l->count(), 1000);
  EXPECT_EQ(line(d.get(), 0), QStringLiteral("  0: 横座標  120(inch) 縦座標   45( mm )"));
  EXPECT_EQ(line(d.get(), 1), QStringLiteral("  1: "));
  EXPECT_EQ(line(d.get(), 999), QStringLiteral("999: 横座標    7(char) 縦座標99999(char)"));
  // The columns line up: a full-width character is two half-width ones.
  const QFontMetrics metrics(l->font());
  EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("横")), 2 * metrics.horizontalAdvance(QStringLiteral("0")));
  EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("(inch)")), metrics.horizontalAdvance(QStringLiteral("( mm )")));
  // No row has been selected yet, so the edit is blank instead of 0 and the unit box has no
  // choice, which Qt reports as index -1.
  EXPECT_EQ(lineEdit(d.get(), "CoordinateX")->text(), QString());
  EXPECT_EQ(combo(d.get(), "CoordinateXUnit")->currentIndex(), -1);
}

// The font kind and pitch are read from the controls of the font page as they stand, without OK
// having been pressed. No dialog here is accepted, so the cases leave nothing behind for each
// other.
TEST_F(CoordinatePageTest, ChangingAUnitConvertsTheValueRoundedHalfUp) {
  struct Case {
    int fontKind;  // on the font page
    int xPitch;
    const char* edit;
    int from;  // -1: no unit chosen yet
    int to;
    const char* value;
    const char* expected;
  };
  // Units are 0 for tenths of a column or line, 1 for hundredths of an inch, 2 for tenths of a
  // millimetre. 100 tenths of a pica column are 10 columns, one inch, so 100 or 254. On the y axis
  // 10 tenths are one line, 16.67 hundredths, so 17. 99999 hundredths would be 253997 in
  // millimetre units and is held at 99999.
  const Case cases[] = {
      {0, 0, "CoordinateX", 0, 1, "100", "100"},  // a tenth of a pica column is 1/100 inch
      {0, 0, "CoordinateX", 0, 2, "100", "254"},
      {0, 0, "CoordinateX", 2, 1, "100", "39"},    // 39.37
      {0, 0, "CoordinateX", 2, 0, "5", "2"},       // 1.97
      {1, 0, "CoordinateX", 0, 1, "100", "75"},    // half-width: 3/40 inch a column
      {2, 1, "CoordinateX", 1, 0, "100", "178"},   // 177.5 rounds up
      {0, 0, "CoordinateY", 0, 1, "10", "17"},     // a line is 1/6 inch: 16.67
      {0, 0, "CoordinateY", 1, 0, "100", "60"},
      {0, 0, "CoordinateX", -1, 2, "123", "123"},  // no unit before: kept
      {0, 0, "CoordinateX", 1, 2, "99999", "99999"},  // stays within five digits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.edit) + " " + c.value + " " + std::to_string(c.from) + "->" + std::to_string(c.to));
    auto d = open();
    combo(d.get(), "FontKind")->setCurrentIndex(c.fontKind);
    type(lineEdit(d.get(), "XPitch"), QString::number(c.xPitch));
    selectRow(d.get(), 5);
    const std::string unitBox = std::string(c.edit) + "Unit";
    // The starting unit is chosen before the value is typed. The other way round, this change
    // would already convert the number under test.
    if (c.from >= 0) combo(d.get(), unitBox.c_str())->setCurrentIndex(c.from);
    type(lineEdit(d.get(), c.edit), c.value);
    combo(d.get(), unitBox.c_str())->setCurrentIndex(c.to);
    EXPECT_EQ(lineEdit(d.get(), c.edit)->text().toStdString(), c.expected);
  }
}

// Follows a coordinate from the edits to its line, back into the edits, and from there to the
// profile. A slot counts as filled only when both axes have a unit.
TEST_F(CoordinatePageTest, EditsGoBackIntoTheirLineAndAreStored) {
  auto d = open();
  selectRow(d.get(), 3);
  type(lineEdit(d.get(), "CoordinateX"), "250");
  combo(d.get(), "CoordinateXUnit")->setCurrentIndex(1);
  type(lineEdit(d.get(), "CoordinateY"), "40");
  combo(d.get(), "CoordinateYUnit")->setCurrentIndex(0);
  selectRow(d.get(), 4);  // only x has a unit: the line stays empty
  type(lineEdit(d.get(), "CoordinateX"), "1");
  combo(d.get(), "CoordinateXUnit")->setCurrentIndex(2);
  // Row 4 is left before it is checked, so anything written on leaving a row has happened by then.
  selectRow(d.get(), 7);
  EXPECT_EQ(line(d.get(), 3), QStringLiteral("  3: 横座標  250(inch) 縦座標   40(char)"));
  EXPECT_EQ(line(d.get(), 4), QStringLiteral("  4: "));

  selectRow(d.get(), 3);  // read back from the line
  EXPECT_EQ(lineEdit(d.get(), "CoordinateX")->text(), QStringLiteral("250"));
  EXPECT_EQ(combo(d.get(), "CoordinateYUnit")->currentIndex(), 0);

  selectRow(d.get(), 8);  // typed into the selected line and stored at once
  type(lineEdit(d.get(), "CoordinateX"), "9");
  combo(d.get(), "CoordinateXUnit")->setCurrentIndex(1);
  type(lineEdit(d.get(), "CoordinateY"), "8");
  combo(d.get(), "CoordinateYUnit")->setCurrentIndex(2);
  // Row 8 is still selected here: OK must store it without the user moving to another row first.
  d->accept();
  const auto saved = stored().RegPos;
  EXPECT_EQ(saved[3], (document::RegisteredCoordinate{250, CoordinateUnit::Inch, 40, CoordinateUnit::Char}));
  EXPECT_TRUE(saved[4].empty());
  EXPECT_EQ(saved[8], (document::RegisteredCoordinate{9, CoordinateUnit::Inch, 8, CoordinateUnit::Millimetre}));
}

// Delete resets the controls as well as the line. Slot 6 holds a unit code the box cannot show, so
// selecting it and moving on must not write the box's state back over it.
TEST_F(CoordinatePageTest, DeleteEmptiesTheSelectedSlot) {
  FormSetting s;
  s.RegPos[2] = {10, CoordinateUnit::Inch, 20, CoordinateUnit::Inch};
  s.RegPos[6] = {30, static_cast<CoordinateUnit>(7), 40, CoordinateUnit::Inch};  // a code the dialog does not list
  ASSERT_TRUE(document::writeFormSetting(profile(), document::settingSection(kBase, kForm), s));
  auto d = open();
  selectRow(d.get(), 6);  // looked at, not changed
  selectRow(d.get(), 2);
  button(d.get(), "CoordinateDelete")->click();
  EXPECT_EQ(lineEdit(d.get(), "CoordinateX")->text(), QStringLiteral("0"));
  EXPECT_EQ(lineEdit(d.get(), "CoordinateY")->text(), QStringLiteral("0"));
  EXPECT_EQ(combo(d.get(), "CoordinateXUnit")->currentIndex(), -1);
  EXPECT_EQ(line(d.get(), 2), QStringLiteral("  2: "));
  // Leaving the emptied row must not turn its two zeros without units into a new entry.
  selectRow(d.get(), 3);
  d->accept();
  EXPECT_TRUE(stored().RegPos[2].empty());
  EXPECT_EQ(stored().RegPos[6], s.RegPos[6]);
}

}  // namespace
}  // namespace tabulon::ui::testing
