/*
 * Takes host paths and names apart and builds target names from wildcard patterns, working by
 * CP932 characters so that the second byte of one is not mistaken for a separator or dot. A
 * pattern is split once into base and extension; targetName() then applies each half to the
 * matching half of a source name and joins the results.
 */
#include "plugins/fileops/path_split.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

#include "text/cp932.h"

namespace filwright {
namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// npos is the largest value of its type, so it must be ruled out before taking the maximum.
std::size_t findLastSeparator(std::string_view s) {
  const std::size_t back = tabulon::text::cp932FindLast(s, '\\');
  const std::size_t slash = tabulon::text::cp932FindLast(s, '/');
  if (back == std::string_view::npos) return slash;
  if (slash == std::string_view::npos) return back;
  return std::max(back, slash);
}

// Position after the next `.` of s at or after i, i.e. the `.` itself or s's end.
std::size_t nextDot(std::string_view s, std::size_t i) {
  const std::size_t dot = tabulon::text::cp932Find(s, '.', i);
  return dot == std::string_view::npos ? s.size() : dot;
}

}  // namespace

PathParts splitPath(std::string_view path, std::string_view currentDirectory) {
  // A leading double separator is not a place to cut: "\\server" has no other one, so it is
  // returned whole as a name in the current directory.
  const std::size_t skip = (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) ? 2 : 0;
  std::size_t cut = findLastSeparator(path.substr(skip));
  if (cut != std::string_view::npos) {
    cut += skip;
  } else {
    // Without a separator the drive colon divides the path: "C:a.txt" gives "C:" and "a.txt". The
    // directory part keeps its final character in either case.
    cut = tabulon::text::cp932FindLast(path, ':');
  }
  if (cut == std::string_view::npos) return {std::string(currentDirectory), std::string(path)};
  return {std::string(path.substr(0, cut + 1)), std::string(path.substr(cut + 1))};
}

std::string currentDirectoryText() {
  std::vector<char> buffer(4096);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    // Only a buffer that is too small is worth another try; other errors, or a buffer already
    // beyond 1 MiB, give the relative form.
    if (errno != ERANGE || buffer.size() > (1u << 20)) return ".\\";
    buffer.resize(buffer.size() * 2);
  }
  std::string native(buffer.data());
  std::string text = tabulon::text::utf8ToCp932OrUnchanged(native);
  // The host writes the current directory followed by `\`; the root
  // already ends in a separator (a trail byte 0x5C is none).
  const std::size_t last = findLastSeparator(text);
  if (last == std::string::npos || last + 1 != text.size()) text += '\\';
  return text;
}

// Divides at the last dot, which stays with the extension: "a.tar.gz" gives "a.tar" and ".gz".
// Both parts are views into name and must not outlive it.
NameParts splitName(std::string_view name) {
  const std::size_t dot = tabulon::text::cp932FindLast(name, '.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot)};
}

TargetPattern splitTargetPattern(std::string_view pattern) {
  TargetPattern out;
  if (pattern.empty()) {
    out.empty = true;
    return out;
  }
  std::string full(pattern);
  // Lets a trailing star cover the extension too: "new*" becomes "new*.*" and keeps the source's
  // extension, while plain "new" has no extension pattern and drops it.
  if (tabulon::text::cp932FindLast(full, '.') == std::string::npos && full.back() == '*') full += ".*";
  const NameParts parts = splitName(full);
  out.base = std::string(parts.base);
  out.extension = std::string(parts.extension);
  return out;
}

// Walks pattern p and source s together and stops when either runs out, so an empty source part
// gives an empty result. "report" with "x*" gives "xeport": x takes the place of r, and the star
// copies the rest.
std::string deriveName(std::string_view s, std::string_view p) {
  std::string out;
  std::size_t i = 0;
  std::size_t j = 0;
  while (j < p.size() && i < s.size()) {
    const char c = p[j];
    std::size_t jNext = j + tabulon::text::cp932CharLength(p, j);
    if (c == '.') {
      // Source characters before the next dot are dropped. If there is no further dot, the source
      // is used up and the loop ends after this one is written.
      i = nextDot(s, i);
      out += '.';
      if (i < s.size()) i += 1;
    } else if (c == '?') {
      const std::size_t n = tabulon::text::cp932CharLength(s, i);
      out.append(s.substr(i, n));
      i += n;
    } else if (c == '*') {
      // With a later dot in the pattern the star stops at the source's next dot: "one.two" with
      // "*.x" gives "one.x". Pattern characters between the star and that dot are skipped.
      const std::size_t patternDot = tabulon::text::cp932Find(p, '.', j + 1);
      if (patternDot != std::string_view::npos) {
        const std::size_t stop = nextDot(s, i);
        out.append(s.substr(i, stop - i));
        i = stop;
        jNext = patternDot;  // the `.` of the pattern comes next
      } else {
        out.append(s.substr(i));
        i = s.size();
        jNext = p.size();
      }
    } else {
      // Any other character stands for itself; the source advances only
      // while more of its current part follows.
      out.append(p.substr(j, jNext - j));
      // Staying on the last character keeps the loop alive for a longer pattern: "ab" with "wxyz"
      // gives all of "wxyz".
      const std::size_t after = i + tabulon::text::cp932CharLength(s, i);
      if (after < s.size() && s[after] != '.') i = after;
    }
    j = jNext;
  }
  return out;
}

std::string targetName(std::string_view sourceName, const TargetPattern& pattern, bool keepCaretExtension) {
  if (pattern.empty) return std::string(sourceName);
  const NameParts parts = splitName(sourceName);
  std::string name = deriveName(parts.base, pattern.base);
  // Index 0 is the dot, so this tests the first character after it. With the flag set, "a.^xy" and
  // pattern "*.bak" give "a.^xy"; without it, "a.bak".
  if (keepCaretExtension && parts.extension.size() >= 2 && parts.extension[1] == '^') {
    name += parts.extension;
  } else {
    name += deriveName(parts.extension, pattern.extension);
  }
  return name;
}

}  // namespace filwright
