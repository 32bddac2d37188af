// An internal command record as the commands read it: the arguments that
// document::parseCommandRecord splits off, cut to their limit, with the
// number and unit suffix each command takes from them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tabulon::render {

// Arguments hold at most this many bytes; longer texts are cut at a
// character boundary.
inline constexpr std::size_t kArgumentLimit = 255;

struct CommandArgument {
  std::string text;
  int value = 0;     // leading, optionally signed decimal number (0 if none), saturated
  char suffix = 0;   // last byte of the text; 0 when empty
  bool empty() const { return text.empty(); }
};

struct CommandRecord {
  int command = -1;
  std::array<CommandArgument, 8> args;  // [0] is argument 1; the ninth is never read
  const CommandArgument& arg(int n) const { return args[static_cast<std::size_t>(n - 1)]; }
};

// Nothing when the line is not a record (no record mark first, or too short).
std::optional<CommandRecord> parseCommandRecord(std::string_view line);

CommandArgument makeArgument(std::string_view text);

// The leading, optionally signed decimal number of a text (after leading
// blanks), saturated to the int range; 0 if none.
int leadingNumber(std::string_view text);

}  // namespace tabulon::render
