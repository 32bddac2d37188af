/*
 * Parses the item lists of the FTP calls and compares names with patterns. splitItems cuts a list
 * at the bars and hands each piece to parseItem, which unifies the separators before it classifies
 * and splits the text.
 */
#include "plugins/inet/ftp_items.h"

#include "plugins/inet/local_path.h"

namespace netora {
namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

FtpItem parseItem(std::string_view text) {
  FtpItem item;
  item.text = withSlashes(text);
  std::string_view body = item.text;
  if (!body.empty() && body.back() == '/') {
    item.kind = ItemKind::Directory;
    body.remove_suffix(1);
  } else if (body.find_first_of("*?") != std::string_view::npos) {
    item.kind = ItemKind::Pattern;
  }
  const std::size_t slash = body.rfind('/');
  if (slash != std::string_view::npos) {
    item.prefix = std::string(body.substr(0, slash + 1));
    item.name = std::string(body.substr(slash + 1));
  } else {
    item.name = std::string(body);
  }
  return item;
}

std::vector<FtpItem> splitItems(std::string_view list) {
  std::vector<FtpItem> items;
  std::size_t pos = 0;
  while (pos <= list.size()) {
    std::size_t bar = list.find('|', pos);
    if (bar == std::string_view::npos) bar = list.size();
    if (bar > pos) items.push_back(parseItem(list.substr(pos, bar - pos)));
    pos = bar + 1;
  }
  return items;
}

std::string prepareDirectory(std::string_view dir) {
  std::string out = withSlashes(dir);
  if (out.empty() || out == "/") return std::string();
  if (out.back() != '/') out += '/';
  return out;
}

bool wildcardMatch(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0;
  std::size_t starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      // The latest star takes one more character and matching resumes behind it. For "*ab" and
      // "aab", 'b' fails on the second 'a', so starN becomes 1 and "ab" then fits the rest.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace netora
