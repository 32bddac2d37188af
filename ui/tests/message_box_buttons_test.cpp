// Message boxes on a screen: the buttons of every question carry Japanese
// captions (Qt's own would be English) and the asked default is preset.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

#include <utility>
#include <vector>

#include "platform/qt/message_box.h"

namespace tabulon::ui::testing {
namespace {

using platform::MessageAnswer;
using platform::MessageButtons;

// The box is filled in and read back without being shown, so nothing has to answer it.
TEST(MessageBoxButtons, QuestionsShowJapaneseCaptionsAndTheirDefault) {
  struct Case {
    MessageButtons buttons;
    MessageAnswer defaultAnswer;
    std::vector<std::pair<QMessageBox::StandardButton, const char*>> captions;
    QMessageBox::StandardButton defaultButton;
  };
  // The last row presets No, the second button listed, so a default that merely followed the
  // listing order would fail there.
  const Case cases[] = {
      {MessageButtons::Ok, MessageAnswer::Ok, {{QMessageBox::Ok, "OK"}}, QMessageBox::Ok},
      {MessageButtons::OkCancel, MessageAnswer::Ok, {{QMessageBox::Ok, "OK"}, {QMessageBox::Cancel, "キャンセル"}},
       QMessageBox::Ok},
      {MessageButtons::YesNo, MessageAnswer::No, {{QMessageBox::Yes, "はい(&Y)"}, {QMessageBox::No, "いいえ(&N)"}},
       QMessageBox::No},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.buttons));
    QMessageBox box;
    platform::prepareMessageBox(box, {"この帳票の設定を削除します", "設定の削除", platform::MessageKind::Question,
                                      c.buttons, c.defaultAnswer, true});
    EXPECT_EQ(box.windowTitle(), QStringLiteral("設定の削除"));
    EXPECT_EQ(box.text(), QStringLiteral("この帳票の設定を削除します"));
    // The loop below looks up expected buttons only; this count is what catches an extra one, such
    // as a third button where OkCancel lists two.
    EXPECT_EQ(box.buttons().size(), static_cast<qsizetype>(c.captions.size()));
    for (const auto& [button, caption] : c.captions) {
      // A null button must end the test here, because the next line dereferences it.
      ASSERT_NE(box.button(button), nullptr);
      EXPECT_EQ(box.button(button)->text(), QString::fromUtf8(caption));
    }
    // Each row's default is also among its captions, so the right side is already known to be
    // non-null and a box without a default fails.
    EXPECT_EQ(static_cast<QAbstractButton*>(box.defaultButton()), box.button(c.defaultButton));
  }
}

}  // namespace
}  // namespace tabulon::ui::testing
