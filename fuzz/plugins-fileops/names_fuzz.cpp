// Feeds arbitrary bytes to the option parser, path splitting, wildcard
// matching and target-name derivation. Input: option string, a NUL, then
// a path and a destination pattern separated by another NUL.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "plugins/fileops/path_split.h"
#include "plugins/fileops/switches.h"
#include "plugins/fileops/wildcard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t first = input.find('\0');
  const std::string_view options = input.substr(0, first);
  const std::string_view rest = first == std::string_view::npos ? std::string_view() : input.substr(first + 1);
  const std::size_t second = rest.find('\0');
  const std::string_view path = rest.substr(0, second);
  const std::string_view pattern = second == std::string_view::npos ? std::string_view() : rest.substr(second + 1);

  const filwright::Switches switches = filwright::parseSwitches(options);
  const filwright::PathParts parts = filwright::splitPath(path, "cwd/");
  const filwright::TargetPattern target = filwright::splitTargetPattern(pattern);
  (void)filwright::matchesPattern(parts.name, pattern);
  (void)filwright::isExcluded(switches, parts.name);
  (void)filwright::targetName(parts.name, target, true);
  (void)filwright::deriveName(path, pattern);
  return 0;
}
