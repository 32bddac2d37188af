// The name question's OK follows its edit; the export question starts on
// the selected setting; file filters reach Qt with patterns that match here.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "ui/file_dialogs.h"
#include "ui/small_dialogs.h"
#include "ui/tests/widget_access.h"

namespace tabulon::ui::testing {
namespace {

// The rows cross an empty or filled initial text with typing and no typing. The null check on
// typed keeps "nothing typed" apart from "typed an empty string": {"B.TXT", nullptr} expects OK
// enabled as the constructor leaves it, while {"B.TXT", ""} expects clearing the edit to disable
// it again.
TEST(NameInput, OkIsEnabledOnlyWhileTheEditHoldsText) {
  struct Case {
    const char* initial;
    const char* typed;  // nullptr: nothing typed
    bool enabled;
  };
  const Case cases[] = {{"", nullptr, false}, {"", "A.TXT", true}, {"B.TXT", nullptr, true}, {"B.TXT", "", false}};
  for (const Case& c : cases) {
    NameInputDialog d(QStringLiteral("帳票設定の追加"), QStringLiteral("新しい帳票ファイル名を入力して下さい"),
                      QString::fromUtf8(c.initial));
    if (c.typed != nullptr) type(d.edit(), c.typed);
    EXPECT_EQ(d.okButton()->isEnabled(), c.enabled) << c.initial << " / " << (c.typed ? c.typed : "-");
    EXPECT_EQ(d.windowTitle(), QStringLiteral("帳票設定の追加"));
    EXPECT_EQ(d.findChild<QLabel*>()->text(), QStringLiteral("新しい帳票ファイル名を入力して下さい"));
  }
}

TEST(ExportKindQuestion, StartsOnTheSelectedSettingOnly) {
  ExportKindDialog d;
  EXPECT_EQ(d.windowTitle(), QStringLiteral("エクスポートするデータ"));
  EXPECT_EQ(d.kind(), ExportKind::Selected);
  // The radio button is found by its label, so a changed label leaves the loop without a click and
  // kind() stays at Selected, which the next expectation then reports.
  for (QRadioButton* b : d.findChildren<QRadioButton*>())
    if (b->text() == QStringLiteral("すべての設定")) b->click();
  EXPECT_EQ(d.kind(), ExportKind::All);
  QStringList buttons;
  for (QPushButton* b : d.findChildren<QPushButton*>()) buttons << b->text();
  EXPECT_TRUE(buttons.contains(QStringLiteral("ｷｬﾝｾﾙ")));
}

TEST(FileFilters, OneQtFilterPerDescription) {
  // List comparison is ordered, so the sequence of the filters is fixed here as well as their
  // patterns.
  EXPECT_EQ(qtNameFilters(kProgramFilesFilter),
            (QStringList{QStringLiteral("実行ファイル (*.exe)"), QStringLiteral("すべてのファイル (*)")}));
  EXPECT_EQ(qtNameFilters(kSettingsFilesFilter), QStringList{QStringLiteral("設定ファイル (*.ini)")});
}

}  // namespace
}  // namespace tabulon::ui::testing
