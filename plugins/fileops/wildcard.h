// Matching file names against the host's wildcard patterns: `*` any run of
// characters, `?` one character, ASCII letters without regard to case. As
// on the host's file system, a pattern ending in ".*" also matches names
// without a dot ("*.*" matches every name) and one ending in a lone "."
// matches only names without a dot. An empty pattern matches nothing.
#pragma once

#include <string_view>

namespace filwright {

bool matchesPattern(std::string_view name, std::string_view pattern);

}  // namespace filwright
