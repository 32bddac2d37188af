// Finding files whose names were written for a file system that ignores
// case: a component not found as written is looked up again without regard
// to ASCII case.
#pragma once

#include <string>

namespace revadedi {

// The directory as it exists on disk (with a trailing '/'), or the
// directory as written when a component cannot be found.
std::string resolveDirectory(const std::string& directory);

// The entry `name` in `directory` (which ends in '/'): the exact name when
// it exists, else an entry equal to it without regard to case, else the
// name as written.
std::string resolveEntry(const std::string& directory, const std::string& name);

}  // namespace revadedi
