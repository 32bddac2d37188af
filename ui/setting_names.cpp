/*
 * Supplies the texts for each list operation and decides whether it may start and whether a typed
 * name is acceptable. Both checks take their captions from the same table, so an operation's
 * refusals stay consistent. A typed name is tested as UTF-8 first, then converted to CP932 and
 * compared with the list.
 */
#include "ui/setting_names.h"

#include "text/cp932.h"
#include "document/form_setting.h"

namespace tabulon::ui {
namespace {

constexpr ListOperationTexts kAdd{"帳票設定の追加", "新しい帳票ファイル名を入力して下さい", nullptr, "", "設定の重複"};
constexpr ListOperationTexts kRename{"帳票設定名の変更", "変更後の帳票ファイル名を入力して下さい",
                                     "この設定名は変更できません", "設定名の変更", "設定名の変更"};
constexpr ListOperationTexts kCopy{"帳票設定の複製", "複写先の帳票ファイル名を入力して下さい", nullptr, "",
                                   "設定の重複"};
constexpr ListOperationTexts kDelete{"", "", "この設定は削除できません", kDeleteCaption, ""};

constexpr const char* kSeparatorMessage = "帳票ファイル名に「\\」「/」は使用できません";
constexpr const char* kTooLongMessage = "帳票ファイル名が長すぎます";
constexpr const char* kUnencodableMessage = "帳票ファイル名に使用できない文字が含まれています";

}  // namespace

const ListOperationTexts& listOperationTexts(ListOperation operation) {
  switch (operation) {
    case ListOperation::Add: return kAdd;
    case ListOperation::Rename: return kRename;
    case ListOperation::Copy: return kCopy;
    case ListOperation::Delete: break;
  }
  return kDelete;
}

// A null defaultRefusal lets the operation start on any entry, the default setting included.
std::optional<Refusal> refusalToStart(ListOperation operation, std::string_view selected) {
  const ListOperationTexts& texts = listOperationTexts(operation);
  if (texts.defaultRefusal != nullptr && selected == document::kDefaultSettingName)
    return Refusal{texts.defaultRefusal, texts.refusalCaption};
  return std::nullopt;
}

NameCheck checkNewName(ListOperation operation, std::string_view typed, const std::vector<std::string>& listed) {
  const ListOperationTexts& texts = listOperationTexts(operation);
  NameCheck check;
  auto refuse = [&](const char* message) {
    check.refusal = Refusal{message, texts.duplicateCaption};
    return check;
  };
  // Searched before the conversion: in CP932 the second byte of a character such as "表" is the
  // same as a backslash.
  if (typed.find('\\') != std::string_view::npos || typed.find('/') != std::string_view::npos)
    return refuse(kSeparatorMessage);
  // Counts UTF-8 bytes, so 85 kana of three bytes each just fit.
  if (typed.size() > kMaxSettingNameBytes) return refuse(kTooLongMessage);
  std::optional<std::string> name = text::utf8ToCp932(typed);
  // An empty name gets this message too, as does one with an embedded NUL.
  if (!name || name->empty() || name->find('\0') != std::string::npos) return refuse(kUnencodableMessage);
  for (const std::string& entry : listed)
    if (text::cp932EqualsIgnoreAsciiCase(entry, *name)) return refuse(kDuplicateNameMessage);
  check.name = std::move(*name);
  return check;
}

}  // namespace tabulon::ui
