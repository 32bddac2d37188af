#include "plugins/fileops/switches.h"

#include "plugins/fileops/path_split.h"
#include "text/cp932.h"

namespace filwright {
namespace {

bool has(std::string_view options, std::string_view text) { return options.find(text) != std::string_view::npos; }

}  // namespace

std::vector<std::string> parseExclusionList(std::string_view options, std::string_view switchText) {
  std::vector<std::string> items;
  const std::size_t at = options.find(switchText);
  if (at == std::string_view::npos) return items;
  const std::size_t start = at + switchText.size();
  std::size_t end = options.find('/', start);
  if (end == std::string_view::npos) end = options.size();
  std::size_t pos = start;
  while (true) {
    const std::size_t open = options.find('"', pos);
    if (open == std::string_view::npos || open >= end) break;
    const std::size_t close = options.find('"', open + 1);
    if (close == std::string_view::npos || close >= end) break;
    const std::string_view item = options.substr(open + 1, close - open - 1);
    items.emplace_back(tabulon::text::cp932Truncate(item, kMaxExclusionItem));
    pos = close + 1;
  }
  return items;
}

Switches parseSwitches(std::string_view options) {
  Switches s;
  s.noProgress = has(options, "/ND");
  s.noMessage = has(options, "/NM");
  s.ignoreErrors = has(options, "/IE");
  s.overwrite = has(options, "/OR");
  s.recurse = has(options, "/S");
  constexpr std::string_view kLog = "/LOG=\"";
  if (const std::size_t at = options.find(kLog); at != std::string_view::npos) {
    const std::size_t start = at + kLog.size();
    const std::size_t close = options.find('"', start);
    if (close != std::string_view::npos) {
      s.logPath = std::string(tabulon::text::cp932Truncate(options.substr(start, close - start), kMaxLogPath));
    }
  }
  s.excludedNames = parseExclusionList(options, "/IF=");
  s.excludedExtensions = parseExclusionList(options, "/IX=");
  return s;
}

bool isExcluded(const Switches& switches, std::string_view fileName) {
  for (const std::string& item : switches.excludedNames) {
    if (tabulon::text::cp932StartsWithIgnoreAsciiCase(fileName, item)) return true;
  }
  if (!switches.excludedExtensions.empty()) {
    std::string_view extension = splitName(fileName).extension;
    if (!extension.empty()) extension.remove_prefix(1);  // without the dot
    for (const std::string& item : switches.excludedExtensions) {
      if (tabulon::text::cp932StartsWithIgnoreAsciiCase(extension, item)) return true;
    }
  }
  return false;
}

}  // namespace filwright
