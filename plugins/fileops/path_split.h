// Splitting the host's paths and deriving target names from patterns.
#pragma once

#include <string>
#include <string_view>

namespace filwright {

// A path's directory part (ending in a separator or `:`) and its name part.
struct PathParts {
  std::string directory;
  std::string name;
};

// `\` and `/` both separate. A path beginning with two separators (a
// network path) has those ignored when looking for the last one. Without a
// separator, the directory part runs to the last `:`; without either it is
// `currentDirectory`, which must end in a separator.
PathParts splitPath(std::string_view path, std::string_view currentDirectory);

// The process's current directory in CP932 followed by `\`.
std::string currentDirectoryText();

// A name's base and extension (from its last `.`, dot included, or empty).
struct NameParts {
  std::string_view base;
  std::string_view extension;
};
NameParts splitName(std::string_view name);

// The destination's name part split for deriving target names. A pattern
// that is not empty, has no `.` and ends in `*` gets ".*" appended first.
struct TargetPattern {
  std::string base;
  std::string extension;
  bool empty = false;  // the destination named no pattern at all
};
TargetPattern splitTargetPattern(std::string_view pattern);

// Derives a target text from a source text and a pattern (applied to base
// and extension separately).
std::string deriveName(std::string_view source, std::string_view pattern);

// The target name for a source file name. An empty pattern keeps the
// source name. With `keepCaretExtension`, an extension beginning with `^`
// after its dot is kept as it is.
std::string targetName(std::string_view sourceName, const TargetPattern& pattern, bool keepCaretExtension = false);

}  // namespace filwright
