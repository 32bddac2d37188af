/*
 * Builds a message by converting its fixed pattern to CP932 and putting the arguments into the %s
 * slots from left to right. Arguments are inserted as they are, so they must already be in CP932.
 */
#include "plugins/fileops/messages.h"

#include <map>

#include "text/cp932.h"

namespace filwright {
namespace {

// The fixed texts never change, so each is converted once.
const std::string& inCp932(std::string_view utf8) {
  // Map nodes stay in place when others are added, so the returned reference remains valid.
  static std::map<std::string, std::string, std::less<>> converted;
  auto it = converted.find(utf8);
  if (it == converted.end()) {
    std::string value = tabulon::text::utf8ToCp932OrUnchanged(utf8);
    it = converted.emplace(std::string(utf8), std::move(value)).first;
  }
  return it->second;
}

}  // namespace

std::string message(std::string_view text, std::initializer_list<std::string_view> args) {
  const std::string& pattern = inCp932(text);
  std::string out;
  out.reserve(pattern.size() + 64);
  auto arg = args.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // Slots beyond the last argument stay as literal text and surplus arguments are ignored.
    // Inserted text is not scanned again, so a path containing "%s" appears unchanged.
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' && arg != args.end()) {
      out.append(*arg++);
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace filwright
