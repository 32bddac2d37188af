// The file lists of the FTP calls: items separated by '|', each a single
// file, a pattern ('*' or '?') or a whole directory (ending in '/').
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace netora {

enum class ItemKind { File, Pattern, Directory };

struct FtpItem {
  std::string text;    // with '/' separators
  ItemKind kind = ItemKind::File;
  std::string prefix;  // up to and including its last '/' (a final '/' not counted)
  std::string name;    // the rest: the file name, the pattern or the directory's name
};

FtpItem parseItem(std::string_view text);

// Splits at '|' and turns '\' into '/'; empty items are left out.
std::vector<FtpItem> splitItems(std::string_view list);

// A directory argument with '/' separators and a final '/'; "" for none
// (an empty argument or a lone '/').
std::string prepareDirectory(std::string_view dir);

// '*' any run of characters, '?' any one; ASCII letters match in either case,
// since host patterns were written for file systems that ignore case.
bool wildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace netora
