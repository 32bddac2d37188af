// Byte algorithms on the host's CP932 strings that step over double-byte
// characters, so that a trail byte equal to `\`, `:` or `.` is never taken
// for a separator.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace filwright {

// Length in bytes of the character that starts at `i` (1 or 2; 1 for a lead
// byte cut off at the end).
std::size_t charLength(std::string_view s, std::size_t i);

// Position of the last character equal to `c` (a single-byte character), or npos.
std::size_t findLast(std::string_view s, char c);
// Position of the first character equal to `c` at or after `from`, or npos.
std::size_t findNext(std::string_view s, char c, std::size_t from = 0);

// The string with every single-byte `from` character replaced by `to`.
std::string replaceChar(std::string_view s, char from, char to);

// ASCII letters compared without regard to case; double-byte characters exactly.
bool equalsIgnoreCase(std::string_view a, std::string_view b);
bool startsWithIgnoreCase(std::string_view s, std::string_view prefix);

// At most `n` bytes of `s`, never ending inside a double-byte character.
std::string_view headBytes(std::string_view s, std::size_t n);

}  // namespace filwright
