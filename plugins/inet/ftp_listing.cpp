/*
 * Turns the text of a directory listing into names with a directory flag. parseListing cuts the
 * body into lines and gives each to the MLSD or the LIST parser, as its caller says; a line the
 * parser does not recognise is dropped without failing the listing. Entries keep the server's
 * order.
 */
#include "plugins/inet/ftp_listing.h"

namespace netora {
namespace {

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Skips `count` blank-separated fields and the blanks after them; npos when
// the line has fewer.
std::size_t skipFields(std::string_view line, int count) {
  // Runs of blanks count as one separator, since LIST output is padded into columns. The result is
  // the offset of the field after the skipped ones.
  std::size_t pos = 0;
  for (int i = 0; i < count; ++i) {
    while (pos < line.size() && line[pos] == ' ') ++pos;
    if (pos >= line.size()) return std::string_view::npos;
    while (pos < line.size() && line[pos] != ' ') ++pos;
  }
  while (pos < line.size() && line[pos] == ' ') ++pos;
  return pos < line.size() ? pos : std::string_view::npos;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<ListingEntry> parseMlsdLine(std::string_view line) {
  const std::size_t space = line.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  std::string_view facts = line.substr(0, space);
  ListingEntry entry;
  // Everything after the first blank is the name, so further blanks, even leading ones, belong to
  // it.
  entry.name = std::string(line.substr(space + 1));
  std::string_view type;
  // Takes one fact per round: "type=dir;modify=1;" gives "type=dir", then "modify=1", then ends as
  // nothing is left. Without a type fact, type stays empty and the line is dropped below.
  while (!facts.empty()) {
    const std::size_t semi = facts.find(';');
    std::string_view fact = facts.substr(0, semi);
    facts = semi == std::string_view::npos ? std::string_view() : facts.substr(semi + 1);
    const std::size_t eq = fact.find('=');
    if (eq != std::string_view::npos && equalsNoCase(fact.substr(0, eq), "type")) {
      type = fact.substr(eq + 1);
    }
  }
  if (equalsNoCase(type, "file")) return entry;
  if (equalsNoCase(type, "dir")) {
    entry.directory = true;
    return entry;
  }
  return std::nullopt;  // cdir, pdir, links and devices
}

std::optional<ListingEntry> parseListLine(std::string_view line) {
  if (line.empty()) return std::nullopt;
  ListingEntry entry;
  const char kind = line[0];
  if (kind == '-' || kind == 'd' || kind == 'l') {
    // Unix: mode links owner group size month day time-or-year name
    const std::size_t start = skipFields(line, 8);
    // Only the start of the name is sought, so blanks inside it survive: "-rw-r--r-- 1 me grp 3
    // Jan 5 10:00 a b.txt" gives "a b.txt".
    if (start == std::string_view::npos) return std::nullopt;
    std::string_view name = line.substr(start);
    if (kind == 'l') {
      // A link is shown as "cur -> v2"; only "cur" is its name. It counts as a file even if it
      // points to a directory, so tree walks do not follow it.
      const std::size_t arrow = name.find(" -> ");
      if (arrow != std::string_view::npos) name = name.substr(0, arrow);
    }
    entry.name = std::string(name);
    entry.directory = kind == 'd';
    return entry;
  }
  // Two digits and a '-' mark a date such as "01-15-24  10:30AM  <DIR>  pub", where the third
  // field tells a directory from a file size.
  if (line.size() > 8 && isDigit(line[0]) && isDigit(line[1]) && line[2] == '-') {
    // DOS: date time <DIR>-or-size name
    const std::size_t third = skipFields(line, 2);
    if (third == std::string_view::npos) return std::nullopt;
    entry.directory = line.substr(third, 5) == "<DIR>";
    const std::size_t start = skipFields(line, 3);
    if (start == std::string_view::npos) return std::nullopt;
    entry.name = std::string(line.substr(start));
    return entry;
  }
  return std::nullopt;
}

std::vector<ListingEntry> parseListing(std::string_view body, bool mlsd) {
  std::vector<ListingEntry> entries;
  std::size_t pos = 0;
  while (pos < body.size()) {
    std::size_t end = body.find('\n', pos);
    if (end == std::string_view::npos) end = body.size();
    std::string_view line = body.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    auto entry = mlsd ? parseMlsdLine(line) : parseListLine(line);
    // The server's own "." and ".." lines would send a tree walk back into the same or the parent
    // directory.
    if (entry && entry->name != "." && entry->name != "..") entries.push_back(std::move(*entry));
    pos = end + 1;
  }
  return entries;
}

}  // namespace netora
