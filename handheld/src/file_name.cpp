/*
 * Checks names against the 8.3 rules and splits paths. Header names and names given in two parts
 * go through the same part check, which also turns them into capitals, so checked names can be
 * compared directly. Splitting a path checks nothing and keeps its letter case. Case is changed
 * for ASCII letters only, whatever the locale.
 */
#include "file_name.h"

namespace revadedi {

NameChar classifyNameChar(uint8_t c) {
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
    return NameChar::Start;
  // The ranges cover ! # $ % & ' ( ) @ ^ _ ` { | } and ~. The double quote, 0x22, falls between
  // two of them and is invalid.
  if (c == 0x21 || (c >= 0x23 && c <= 0x29) || c == 0x40 || (c >= 0x5E && c <= 0x60) ||
      (c >= 0x7B && c <= 0x7E))
    return NameChar::Start;
  if (c == '-') return NameChar::Continue;
  return NameChar::Invalid;
}

std::optional<std::string> checkNamePart(std::string_view part, size_t maxLength) {
  std::string out;
  size_t i = 0;
  for (; i < part.size() && part[i] != ' '; ++i) {
    uint8_t c = static_cast<uint8_t>(part[i]);
    NameChar cls = classifyNameChar(c);
    if (cls == NameChar::Invalid) return std::nullopt;
    if (cls == NameChar::Continue && out.empty()) return std::nullopt;
    // Tested before the character is added, so a part of exactly maxLength characters passes.
    if (out.size() == maxLength) return std::nullopt;
    out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c));
  }
  // After the first space only spaces may follow.
  for (; i < part.size(); ++i)
    if (part[i] != ' ') return std::nullopt;
  // An empty or all-space part gives an empty string, not a failure. checkName() refuses that for
  // the base but accepts it for the extension.
  return out;
}

std::optional<CheckedName> checkName(std::string_view base, std::string_view extension) {
  auto b = checkNamePart(base, 8);
  if (!b || b->empty()) return std::nullopt;
  auto e = checkNamePart(extension, 3);
  if (!e) return std::nullopt;
  return CheckedName{*b, *e};
}

std::optional<CheckedName> parseHeaderName(const uint8_t field[12]) {
  std::string_view text(reinterpret_cast<const char*>(field), 12);
  // The base ends at the first dot. A second dot lands in the extension, where it is an invalid
  // character, so "A.B.C" is refused.
  size_t dot = text.find('.');
  std::string_view base = text.substr(0, dot);
  std::string_view extension = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  // Spaces may pad only the end of the whole field, not the base before a dot.
  if (dot != std::string_view::npos && base.find(' ') != std::string_view::npos) return std::nullopt;
  return checkName(base, extension);
}

FileKind kindOfExtension(std::string_view extension) {
  if (equalsIgnoringCase(extension, "PD3")) return FileKind::Pd3;
  if (equalsIgnoringCase(extension, "EX3")) return FileKind::Ex3;
  if (equalsIgnoringCase(extension, "FN3")) return FileKind::Fn3;
  // Any other extension, an empty one included, means a field file.
  return FileKind::Field;
}

PathParts splitPath(std::string_view path) {
  PathParts parts;
  if (path.size() >= 2 && path[1] == ':' &&
      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
    parts.drive = std::string(path.substr(0, 2));
    path.remove_prefix(2);
  }
  size_t slash = path.find_last_of("\\/");
  std::string_view name = path;
  if (slash != std::string_view::npos) {
    parts.directory = std::string(path.substr(0, slash + 1));
    name = path.substr(slash + 1);
  }
  // The last dot counts here, so "A.B.TXT" has the base "A.B". "NAME." has an empty extension but
  // sets hasDot, which lets callers rebuild the name with its dot.
  size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos) {
    parts.base = std::string(name);
  } else {
    parts.base = std::string(name.substr(0, dot));
    parts.extension = std::string(name.substr(dot + 1));
    parts.hasDot = true;
  }
  return parts;
}

std::string localDirectory(const PathParts& parts) {
  std::string dir = parts.directory;
  for (char& c : dir)
    if (c == '\\') c = '/';
  // The result ends in a separator, since splitPath() keeps it, so a file name can be appended
  // directly.
  return dir.empty() ? std::string("./") : dir;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

}  // namespace revadedi
