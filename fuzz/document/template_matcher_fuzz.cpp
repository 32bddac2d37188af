// The template matcher and the command record built from its arguments.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "document/code_table.h"
#include "document/command_record.h"
#include "document/template_matcher.h"

using namespace tabulon::document;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  // The first byte gives the template's length, cut to what follows: a value of 5 with only 3
  // bytes left gives a 3-byte template and an empty line.
  const size_t split = std::min<size_t>(data[0], bytes.size());
  const std::string_view tmpl = bytes.substr(0, split);
  const std::string_view line = bytes.substr(split);

  auto check = [](const TemplateMatch& m) {
    if (!m.matched) return;
    for (const TemplateArgument& a : m.args) {
      if (a.text.size() > kArgumentTextLimit) std::abort();
      // A non-empty argument text has to end in its own suffix; an empty text has no last
      // character to compare.
      if (!a.text.empty() && a.suffix != a.text.back()) std::abort();
    }
    // Arguments that matched must build a record that parses back to the same command.
    const std::string record = makeCommandRecord(kCommandText, m.args);
    if (parseCommandRecord(record).command != kCommandText) std::abort();
  };
  check(matchTemplate(line, tmpl));
  for (const std::string& t : builtinExtensionTable()) check(matchTemplate(line, t));
  return 0;
}
