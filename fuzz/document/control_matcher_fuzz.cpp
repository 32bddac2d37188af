// The control-code matcher: an entry and data from the input.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "document/code_table.h"
#include "document/control_matcher.h"

using namespace tabulon::document;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  // The first byte is the length of the entry, cut to what is there. With 3 and ten bytes, three
  // form the entry and seven the text; with 200 all ten form the entry and the text is empty.
  const size_t split = std::min<size_t>(data[0], bytes.size());
  const std::string_view entry = bytes.substr(0, split);
  const std::string_view text = bytes.substr(split);

  const ControlMatch m = matchControlCode(text, entry);
  if (m.matched && m.used > text.size()) std::abort();

  std::vector<std::string> entries = builtinControlTable();
  // Added last, so the built-in entries are tried before it.
  entries.emplace_back(entry);
  const ControlTable table(entries);
  ControlMatch first;
  const int index = table.firstMatch(text, &first);
  if (index >= 0 && (!first.matched || first.used > text.size())) std::abort();
  // Matching the reported entry alone must agree with the search through the table.
  if (index >= 0 && !table.match(static_cast<size_t>(index), text).matched) std::abort();
  return 0;
}
