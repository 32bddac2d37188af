// The names of the settings list and the rules for new ones: the texts of
// the list operations' input dialogs and refusals, and the check of a name
// typed for add, rename or copy.
//
// Texts are UTF-8; setting names are CP932.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tabulon::ui {

enum class ListOperation { Add, Rename, Copy, Delete };

struct ListOperationTexts {
  const char* title;            // input dialog title (empty for Delete)
  const char* prompt;           // input dialog prompt
  const char* defaultRefusal;   // message when the default setting is chosen; null when allowed
  const char* refusalCaption;   // caption of that message
  const char* duplicateCaption; // caption of "この帳票の設定はすでに存在しています"
};
const ListOperationTexts& listOperationTexts(ListOperation operation);

inline constexpr const char* kDuplicateNameMessage = "この帳票の設定はすでに存在しています";
inline constexpr const char* kDeleteQuestion = "この帳票の設定を削除します";
inline constexpr const char* kDeleteCaption = "設定の削除";

// A message the dialog shows instead of carrying out an operation.
struct Refusal {
  std::string message;
  std::string caption;
  friend bool operator==(const Refusal&, const Refusal&) = default;
};

// Whether `operation` may start on the entry named `selected`: rename and
// delete are refused for the default setting.
std::optional<Refusal> refusalToStart(ListOperation operation, std::string_view selected);

// Longest name accepted, in bytes of its file name on disk (UTF-8): a
// setting serves the data file of that name.
inline constexpr std::size_t kMaxSettingNameBytes = 255;

// Checks a typed name (UTF-8) for add, rename or copy against the list
// (CP932), without regard to ASCII case: a listed name (the entry's own
// name included) is a duplicate. A name that cannot be a file name (a "\\"
// or "/" in it, too long) or has characters CP932 lacks is refused too.
// Returns the CP932 name, or why it is refused.
struct NameCheck {
  std::string name;                // CP932, when accepted
  std::optional<Refusal> refusal;  // set when refused
};
NameCheck checkNewName(ListOperation operation, std::string_view typedUtf8,
                       const std::vector<std::string>& listed);

}  // namespace tabulon::ui
