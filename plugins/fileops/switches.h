// The option string of every Filwright function: switches found by a
// case-sensitive substring test, the log file and the exclusion lists.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace filwright {

struct Switches {
  bool noProgress = false;    // /ND
  bool noMessage = false;     // /NM
  bool ignoreErrors = false;  // /IE
  bool overwrite = false;     // /OR
  bool recurse = false;       // /S
  std::optional<std::string> logPath;       // /LOG="..." (CP932)
  std::vector<std::string> excludedNames;   // /IF="..." items
  std::vector<std::string> excludedExtensions;  // /IX="..." items
};

// Longest exclusion item and log file name kept, in bytes.
constexpr std::size_t kMaxExclusionItem = 260;
constexpr std::size_t kMaxLogPath = 263;

Switches parseSwitches(std::string_view options);

// The quoted items after `switchText` up to the next `/` that follows it.
std::vector<std::string> parseExclusionList(std::string_view options, std::string_view switchText);

// True when a name (with extension, no directory) is excluded by the lists.
bool isExcluded(const Switches& switches, std::string_view fileName);

}  // namespace filwright
