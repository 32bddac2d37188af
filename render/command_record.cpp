/*
 * Turns a record line into a command number and eight arguments. Each argument is cut to its limit
 * first, so its number and suffix come from the cut text.
 */
#include "render/command_record.h"

#include <climits>

#include "document/command_record.h"
#include "text/cp932.h"

namespace tabulon::render {

int leadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    v = v * 10 + (text[i] - '0');
    // Capping at 2147483648 after each digit prevents overflow yet still lets INT_MIN come out
    // exactly; a positive value drops to INT_MAX below.
    if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) v = -v;
  if (v > INT_MAX) v = INT_MAX;
  return static_cast<int>(v);
}

CommandArgument makeArgument(std::string_view text) {
  CommandArgument a;
  a.text = std::string(text::cp932Truncate(text, kArgumentLimit));
  a.value = leadingNumber(a.text);
  // The suffix may be a digit: "12z" gives 12 and 'z', but "12" gives 12 and '2'.
  a.suffix = a.text.empty() ? 0 : a.text.back();
  return a;
}

std::optional<CommandRecord> parseCommandRecord(std::string_view line) {
  if (line.size() < 2 || !document::isCommandRecord(line)) return std::nullopt;
  const document::CommandRecordView view = document::parseCommandRecord(line);
  CommandRecord r;
  r.command = view.command;
  for (std::size_t n = 0; n < r.args.size(); ++n) r.args[n] = makeArgument(view.args[n]);
  return r;
}

}  // namespace tabulon::render
