// The settings list of the form settings dialog: which names it lists and
// selects, the working copies behind every edit, the list operations with
// their prompts and refusals, OK and Cancel.
#include <gtest/gtest.h>

#include "document/form_setting.h"
#include "document/settings_scope.h"
#include "document/tabulon_doc.h"
#include "ui/setting_names.h"
#include "ui/form_settings_dialog.h"
#include "ui/tests/settings_fixture.h"
#include "ui/tests/widget_access.h"

namespace tabulon::ui::testing {
namespace {

using document::FormSetting;
using platform::MessageAnswer;

// Must be the base that the dialogs are opened with, since the helpers below build their section
// names from it.
const std::string kBase = "Config";
const std::string kDefault(document::kDefaultSettingName);

// The line count alone marks a setting in these tests: 60 is the default, 11 is B.TXT and 12 is
// a.txt, so one edit field shows whose values are on screen.
FormSetting withLines(std::int32_t lines) {
  FormSetting s;
  s.FormLines = lines;
  return s;
}

// Starts each test from the same three settings and one bare section, and offers short helpers for
// the two sides being compared: what the dialog shows and what the profile holds.
class SettingsList : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    reset();
  }
  // The settings every test starts with.
  void reset() {
    // Removing the whole base section also removes what earlier rounds added or renamed, so
    // reset() can be called again within a test. A failed ASSERT leaves only this function, not
    // the test that called it.
    ASSERT_TRUE(profile().deleteSection(kBase));
    store(kDefault, withLines(60));
    // B.TXT is stored before a.txt, and plain byte order would also put it first. The expected
    // lists have a.txt in front, so the order must ignore letter case.
    store("B.TXT", withLines(11));
    store("a.txt", withLines(12));
    // Left behind by a lookup of a document without a setting.
    ASSERT_TRUE(profile().createSection(document::settingSection(kBase, "EMPTY.TXT")));
  }
  void store(const std::string& name, const FormSetting& s) {
    ASSERT_TRUE(document::writeFormSetting(profile(), document::settingSection(kBase, name), s));
  }
  std::unique_ptr<FormSettingsDialog> open(const std::string& active = {}) {
    return std::make_unique<FormSettingsDialog>(profile(), kBase, active, nullptr, dialogs_.services());
  }
  // Stricter than sectionExists: the bare EMPTY.TXT section exists but does not count as a
  // setting.
  bool isSetting(const std::string& section) { return document::sectionIsSetting(profile(), section); }
  // Reads the stored value below the base section, so edits held under Temporary stay invisible
  // until OK.
  std::int32_t storedLines(const std::string& name) {
    return document::readFormSetting(profile(), document::settingSection(kBase, name)).FormLines;
  }
  QStringList listed(FormSettingsDialog* d) { return items(list(d, "Settings")); }
  int selectedRow(FormSettingsDialog* d) { return list(d, "Settings")->currentRow(); }
  // Changing the row works as a user's click would: the dialog saves the values of the row being
  // left as a working copy and loads those of the new one.
  void select(FormSettingsDialog* d, int row) { list(d, "Settings")->setCurrentRow(row); }
  QLineEdit* lines(FormSettingsDialog* d) { return lineEdit(d, "FormLines"); }
};

// EMPTY.TXT is absent from the first three lists because a bare section is no setting; only being
// the active document brings it in. Such a name takes row 3, behind the default and the two stored
// settings.
TEST_F(SettingsList, ListsTheDefaultFirstThenSettingsAndTheActiveDocumentsName) {
  struct Case {
    const char* active;
    const char* listed;
    int selected;
    const char* shownLines;
  };
  const Case cases[] = {
      {"", "デフォルト,a.txt,B.TXT", 0, "60"},
      {"B.TXT", "デフォルト,a.txt,B.TXT", 2, "11"},
      {"b.txt", "デフォルト,a.txt,B.TXT", 2, "11"},       // names ignore case
      {"EMPTY.TXT", "デフォルト,a.txt,B.TXT,EMPTY.TXT", 3, "60"},  // the default's values
      {"NEW.TXT", "デフォルト,a.txt,B.TXT,NEW.TXT", 3, "60"},     // not even a section yet
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.active);
    auto d = open(c.active);
    EXPECT_EQ(listed(d.get()).join(u','), QString::fromUtf8(c.listed));
    EXPECT_EQ(selectedRow(d.get()), c.selected);
    EXPECT_EQ(lines(d.get())->text(), QString::fromUtf8(c.shownLines));
    d->reject();
  }
}

// OK stores the shown values even though nothing was edited. The default's 60 lines become the
// document's own, and the bare section turns into a setting.
TEST_F(SettingsList, ADocumentWithoutASettingIsStoredUnderItsOwnNameOnOk) {
  auto d = open("EMPTY.TXT");
  d->accept();
  EXPECT_TRUE(isSetting(document::settingSection(kBase, "EMPTY.TXT")));
  EXPECT_EQ(storedLines("EMPTY.TXT"), 60);
  EXPECT_FALSE(profile().sectionExists("Temporary"));
}

TEST_F(SettingsList, OpensWithTheActiveDocumentOfACTabulonDoc) {
  const std::string data = file("SLIP.TXT");
  writeFile(data, "x\r\n");
  document::SettingsScope scope;
  document::DocumentEnvironment env;
  env.profile = &profile();
  env.scope = &scope;
  env.changeDirectory = false;
  // The document works with pointers to scope and profile, and the dialog gets a pointer to the
  // document. Declared in this order they are destroyed in reverse, so nothing outlives what it
  // points to.
  document::CTabulonDoc doc(env);
  ASSERT_TRUE(doc.open(data)) << doc.error();
  FormSettingsDialog d(profile(), kBase, &doc, nullptr, dialogs_.services());
  EXPECT_EQ(items(list(&d, "Settings")).last(), QStringLiteral("SLIP.TXT"));
  EXPECT_EQ(list(&d, "Settings")->currentRow(), 3);
  d.accept();
  // The document had no setting of its own, so OK gives it the default's 60 lines under its file
  // name without the folder.
  EXPECT_EQ(storedLines("SLIP.TXT"), 60);
}

TEST_F(SettingsList, SwitchingSavesTheWorkingCopyAndCancelStoresNothing) {
  auto d = open();
  select(d.get(), 1);  // a.txt
  type(lines(d.get()), "21");
  select(d.get(), 2);  // B.TXT
  // Leaving row 1 has written 21 to the working copy while the stored value is still 12. A
  // backslash joins the levels of a section name, here Temporary and the setting's name.
  EXPECT_EQ(document::readFormSetting(profile(), "Temporary\\a.txt").FormLines, 21);
  EXPECT_EQ(storedLines("a.txt"), 12);
  type(lines(d.get()), "22");
  select(d.get(), 1);
  EXPECT_EQ(lines(d.get())->text(), QStringLiteral("21")) << "read from the working copy";
  d->reject();
  EXPECT_EQ(storedLines("a.txt"), 12);
  EXPECT_EQ(storedLines("B.TXT"), 11);
  EXPECT_FALSE(profile().sectionExists("Temporary"));
}

// One edit was saved by changing rows and the other is still on screen, so OK has to collect both.
// The default was shown first and must come through unchanged.
TEST_F(SettingsList, OkStoresEveryWorkingCopyAndRemovesTemporary) {
  auto d = open();
  select(d.get(), 1);
  type(lines(d.get()), "31");
  select(d.get(), 2);
  type(lines(d.get()), "32");  // still on screen: saved by OK
  d->accept();
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(storedLines("a.txt"), 31);
  EXPECT_EQ(storedLines("B.TXT"), 32);
  EXPECT_EQ(storedLines(kDefault), 60);
  EXPECT_FALSE(profile().sectionExists("Temporary"));
}

TEST_F(SettingsList, ClosingWithoutOkOrCancelDropsTheWorkingCopies) {
  {
    auto d = open();
    select(d.get(), 1);
    select(d.get(), 2);
    // Confirms that working copies exist at this point; without it, the check after the block
    // would also pass if none had ever been made. The block's end destroys the dialog without
    // accept() or reject().
    EXPECT_TRUE(profile().sectionExists("Temporary"));
  }
  EXPECT_FALSE(profile().sectionExists("Temporary"));
}

// Each case clicks one button with one queued answer and compares the question asked, the message
// shown and the resulting list. Refused and cancelled operations must leave the list as it was.
TEST_F(SettingsList, NameQuestionsAndRefusals) {
  struct Case {
    const char* label;
    const char* button;
    int row;                      // selected before the click
    std::optional<std::string> typed;  // the name given; nullopt: cancelled
    const char* title;           // of the name question; "" when none is asked
    const char* initial;
    const char* message;         // "caption: text" shown; "" for none
    const char* listedAfter;
  };
  // Clashes ignore letter case, so A.TXT collides with a.txt and b.txt with B.TXT, and the
  // default's displayed name is taken too. A renamed entry keeps its row: C.TXT stands where a.txt
  // was, ahead of B.TXT.
  const Case cases[] = {
      {"add", "AddSetting", 1, "NEW.TXT", "帳票設定の追加", "", "", "デフォルト,a.txt,B.TXT,NEW.TXT"},
      {"add cancelled", "AddSetting", 1, std::nullopt, "帳票設定の追加", "", "", "デフォルト,a.txt,B.TXT"},
      {"add duplicate", "AddSetting", 1, "A.TXT", "帳票設定の追加", "", "設定の重複: この帳票の設定はすでに存在しています",
       "デフォルト,a.txt,B.TXT"},
      {"add with a separator", "AddSetting", 1, "x\\y.txt", "帳票設定の追加", "",
       "設定の重複: 帳票ファイル名に「\\」「/」は使用できません", "デフォルト,a.txt,B.TXT"},
      {"add a name too long", "AddSetting", 1, std::string(300, 'n'), "帳票設定の追加", "",
       "設定の重複: 帳票ファイル名が長すぎます", "デフォルト,a.txt,B.TXT"},
      {"rename", "RenameSetting", 1, "C.TXT", "帳票設定名の変更", "a.txt", "", "デフォルト,C.TXT,B.TXT"},
      {"rename to itself", "RenameSetting", 1, "a.txt", "帳票設定名の変更", "a.txt",
       "設定名の変更: この帳票の設定はすでに存在しています", "デフォルト,a.txt,B.TXT"},
      {"rename to another case", "RenameSetting", 1, "b.txt", "帳票設定名の変更", "a.txt",
       "設定名の変更: この帳票の設定はすでに存在しています", "デフォルト,a.txt,B.TXT"},
      {"rename the default", "RenameSetting", 0, "X", "", "", "設定名の変更: この設定名は変更できません",
       "デフォルト,a.txt,B.TXT"},
      {"copy", "CopySetting", 2, "D.TXT", "帳票設定の複製", "B.TXT", "", "デフォルト,a.txt,B.TXT,D.TXT"},
      {"copy the default", "CopySetting", 0, "E.TXT", "帳票設定の複製", "デフォルト", "", "デフォルト,a.txt,B.TXT,E.TXT"},
      {"copy duplicate", "CopySetting", 2, "デフォルト", "帳票設定の複製", "B.TXT",
       "設定の重複: この帳票の設定はすでに存在しています", "デフォルト,a.txt,B.TXT"},
      {"delete the default", "DeleteSetting", 0, std::nullopt, "", "", "設定の削除: この設定は削除できません",
       "デフォルト,a.txt,B.TXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Needed in every round, because a rename changes the profile at once and the reject() at the
    // end does not undo it.
    reset();
    messages_.events.clear();
    dialogs_.nameQuestions.clear();
    dialogs_.names = {c.typed};
    auto d = open();
    select(d.get(), c.row);
    button(d.get(), c.button)->click();
    // An empty title marks the cases refused before any name is asked for. The X queued for
    // renaming the default is therefore left unused.
    if (*c.title) {
      ASSERT_EQ(dialogs_.nameQuestions.size(), 1u);
      EXPECT_EQ(dialogs_.nameQuestions[0].title, c.title);
      EXPECT_EQ(dialogs_.nameQuestions[0].initial, c.initial);
    } else {
      EXPECT_TRUE(dialogs_.nameQuestions.empty());
    }
    const auto seen = messages_.seen();
    EXPECT_EQ(seen.empty() ? std::string() : seen[0], c.message);
    EXPECT_EQ(listed(d.get()).join(u',').toStdString(), c.listedAfter);
    d->reject();
  }
  // The loop compares only titles and initial names, so the prompts are checked here from the text
  // table itself.
  EXPECT_EQ(listOperationTexts(ListOperation::Add).prompt, std::string("新しい帳票ファイル名を入力して下さい"));
  EXPECT_EQ(listOperationTexts(ListOperation::Rename).prompt, std::string("変更後の帳票ファイル名を入力して下さい"));
  EXPECT_EQ(listOperationTexts(ListOperation::Copy).prompt, std::string("複写先の帳票ファイル名を入力して下さい"));
}

TEST_F(SettingsList, AddStoresNothingUntilSelectedAwayOrOk) {
  auto d = open();
  dialogs_.names = {std::string("NEW.TXT")};
  button(d.get(), "AddSetting")->click();
  EXPECT_EQ(selectedRow(d.get()), 0) << "an added name is not selected";
  EXPECT_FALSE(profile().sectionExists(document::settingSection(kBase, "NEW.TXT")));
  // Row 3 is the added name, after the default and two settings. Selecting it is what first loads
  // values for it, and these are the default's, as nothing is stored under the name.
  select(d.get(), 3);
  EXPECT_EQ(lines(d.get())->text(), QStringLiteral("60")) << "reads as the default";
  type(lines(d.get()), "44");
  d->accept();
  EXPECT_EQ(storedLines("NEW.TXT"), 44);
}

// The copy takes the typed 55 and not the stored 11. Until OK both the copy and the edit are only
// working copies, so reject() drops them together.
TEST_F(SettingsList, CopyTakesTheValuesOnScreenAndSelectsTheCopy) {
  auto d = open();
  select(d.get(), 2);  // B.TXT
  type(lines(d.get()), "55");
  dialogs_.names = {std::string("COPY.TXT")};
  button(d.get(), "CopySetting")->click();
  EXPECT_EQ(selectedRow(d.get()), 3);
  EXPECT_EQ(lines(d.get())->text(), QStringLiteral("55"));
  d->reject();
  EXPECT_FALSE(isSetting(document::settingSection(kBase, "COPY.TXT")));
  EXPECT_EQ(storedLines("B.TXT"), 11);
}

// The edits and the list operations behave differently: typed values wait for OK, whereas renaming
// and deleting change the profile immediately and survive Cancel.
TEST_F(SettingsList, RenameAndDeleteActAtOnceEvenWhenCancelled) {
  auto d = open();
  select(d.get(), 1);  // a.txt
  type(lines(d.get()), "66");
  dialogs_.names = {std::string("R.TXT")};
  button(d.get(), "RenameSetting")->click();
  // The old section is gone before OK, while the typed 66 moves along with the entry and is still
  // shown at the same row.
  EXPECT_FALSE(profile().sectionExists(document::settingSection(kBase, "a.txt")));
  EXPECT_EQ(selectedRow(d.get()), 1);
  EXPECT_EQ(lines(d.get())->text(), QStringLiteral("66"));

  select(d.get(), 2);  // B.TXT
  // One Cancel is queued for the first question only, so the second click gets the default answer
  // and deletes.
  messages_.answers = {MessageAnswer::Cancel};
  button(d.get(), "DeleteSetting")->click();
  EXPECT_TRUE(isSetting(document::settingSection(kBase, "B.TXT"))) << "only OK deletes";
  button(d.get(), "DeleteSetting")->click();  // the default answer, OK
  // Guards the indexing below: events[0] is the question that was cancelled and events[1] the one
  // that was confirmed.
  ASSERT_GE(messages_.events.size(), 2u);
  EXPECT_EQ(messages_.events[1].caption + ": " + messages_.events[1].text, "設定の削除: この帳票の設定を削除します");
  EXPECT_EQ(messages_.events[1].buttons, platform::MessageButtons::OkCancel);
  EXPECT_FALSE(profile().sectionExists(document::settingSection(kBase, "B.TXT")));
  EXPECT_EQ(listed(d.get()).join(u','), QStringLiteral("デフォルト,R.TXT"));
  EXPECT_EQ(selectedRow(d.get()), 1) << "the entry above is selected";
  // The 66 was saved as a working copy under the new name when row 1 was left, and it is read back
  // now that the deletion returns the selection there.
  EXPECT_EQ(lines(d.get())->text(), QStringLiteral("66"));

  d->reject();
  // Cancel: the rename and the deletion stay; the renamed setting's edits
  // lived in its working copy only.
  EXPECT_FALSE(profile().sectionExists(document::settingSection(kBase, "a.txt")));
  EXPECT_FALSE(profile().sectionExists(document::settingSection(kBase, "B.TXT")));
  EXPECT_FALSE(isSetting(document::settingSection(kBase, "R.TXT")));
  EXPECT_EQ(storedLines(kDefault), 60);
  EXPECT_FALSE(profile().sectionExists("Temporary"));
}

TEST_F(SettingsList, RenameThenOkStoresUnderTheNewName) {
  auto d = open();
  select(d.get(), 2);
  dialogs_.names = {std::string("Z.TXT")};
  button(d.get(), "RenameSetting")->click();
  d->accept();
  EXPECT_EQ(storedLines("Z.TXT"), 11);
  EXPECT_FALSE(profile().sectionExists(document::settingSection(kBase, "B.TXT")));
}

}  // namespace
}  // namespace tabulon::ui::testing
