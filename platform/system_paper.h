// The paper size of the system, for printers that do not say theirs:
// $PAPERSIZE, the file $PAPERCONF or /etc/papersize, else the locale's
// LC_PAPER.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tabulon::platform {

struct SystemPaper {
  std::string media;     // PWG media name, e.g. "iso_a4_210x297mm"
  std::int32_t width;    // portrait, hundredths of a millimetre
  std::int32_t length;

  friend bool operator==(const SystemPaper&, const SystemPaper&) = default;
};

// A paper named as in /etc/papersize ("a4", "Letter", ...); nullopt for
// a name this table does not know.
std::optional<SystemPaper> paperOfName(std::string_view name);
// A paper as a print job or a PPD names it: a PWG name
// ("iso_a4_210x297mm", also one of a size this table does not know) or a
// name as above, a suffix such as ".Borderless" ignored. nullopt when it
// names no size.
std::optional<SystemPaper> paperOfMediaName(std::string_view name);
// A paper of the given size in hundredths of a millimetre: its PWG name
// when it is within a millimetre of a known size, else a custom one.
SystemPaper paperOfSize(std::int32_t width, std::int32_t length);
// The first name in the text of a papersize file (comments skipped).
std::string paperNameInFile(std::string_view text);

// The system's paper; A4 when nothing says otherwise.
SystemPaper systemPaper();

}  // namespace tabulon::platform
