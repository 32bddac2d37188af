/*
 * Turns the text CUPS hands to a filter into values it can use: the option string into a map, the
 * map into a form, a base and a paper, a job title into a spool file name, and PPD text into its
 * default page size. Option parsing advances one index shared by the word reader and the pair
 * loop. Nothing here reports an error: unusable input ends in empty values, an unset paper or a
 * default name.
 */
#include "filter/job_options.h"

namespace tabulon::filter {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A word up to a blank (or '=' when `stopAtEquals`), with quotes and
// backslashes as the shell would read them.
std::string word(std::string_view text, size_t& at, bool stopAtEquals) {
  std::string out;
  char quote = 0;
  while (at < text.size()) {
    const char c = text[at];
    if (quote) {
      ++at;
      if (c == quote) {
        quote = 0;
      } else if (c == '\\' && at < text.size()) {
        out += text[at++];
      } else {
        out += c;
      }
      continue;
    }
    // The index stays on the delimiter, so parseJobOptions can tell a name followed by '=' from a
    // name standing alone.
    if (blank(c) || (stopAtEquals && c == '=')) break;
    ++at;
    if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '\\' && at < text.size()) {
      out += text[at++];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::map<std::string, std::string, std::less<>> parseJobOptions(std::string_view text) {
  std::map<std::string, std::string, std::less<>> options;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && blank(text[at])) ++at;
    if (at >= text.size()) break;
    std::string name = word(text, at, true);
    std::string value;
    if (at < text.size() && text[at] == '=') {
      ++at;
      value = word(text, at, false);
    }
    // A pair without a name, such as "=x", is consumed but dropped; when a name is repeated, the
    // last value wins.
    if (!name.empty()) options[std::move(name)] = std::move(value);
  }
  return options;
}

FilterJob filterJobOf(const std::map<std::string, std::string, std::less<>>& options) {
  FilterJob job;
  if (auto it = options.find("tabulon-form"); it != options.end()) job.form = it->second;
  if (auto it = options.find("tabulon-base"); it != options.end()) job.base = it->second;
  for (const char* name : {"media", "PageSize", "media-size-name"}) {
    auto it = options.find(name);
    if (it == options.end()) continue;
    // "media" may list a size beside a source or type ("A4,Tray1").
    std::string_view value = it->second;
    // Tries the comma-separated parts from left to right and stops at the first one known as a
    // paper, so "Tray1,A4" still finds A4.
    while (!value.empty() && !job.paper) {
      const size_t comma = value.find(',');
      job.paper = platform::paperOfMediaName(value.substr(0, comma));
      value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
    }
    if (job.paper) break;
  }
  return job;
}

std::string dataFileName(std::string_view title) {
  const size_t cut = title.find_last_of("/\\");
  std::string name(cut == std::string_view::npos ? title : title.substr(cut + 1));
  if (name.empty() || name == "." || name == "..") return "DATA.TXT";
  constexpr size_t kMaxName = 200;  // bytes; file systems allow 255
  if (name.size() > kMaxName) {
    const size_t dot = name.rfind('.');
    // The ten bytes include the dot. A 300-byte title ending in ".csv" becomes DATA.csv; a longer
    // tail gives DATA.TXT.
    const bool shortExtension = dot != std::string::npos && name.size() - dot <= 10;
    name = "DATA" + (shortExtension ? name.substr(dot) : std::string(".TXT"));
  }
  return name;
}

std::string ppdDefaultPageSize(std::string_view ppd) {
  static constexpr std::string_view key = "*DefaultPageSize:";
  size_t at = 0;
  while ((at = ppd.find(key, at)) != std::string_view::npos) {
    // The key counts only at the start of a line, so a mention inside a comment or value is passed
    // over.
    if (at == 0 || ppd[at - 1] == '\n') {
      size_t start = at + key.size();
      while (start < ppd.size() && (ppd[start] == ' ' || ppd[start] == '\t')) ++start;
      size_t end = start;
      while (end < ppd.size() && !blank(ppd[end])) ++end;
      return std::string(ppd.substr(start, end - start));
    }
    at += key.size();
  }
  return {};
}

}  // namespace tabulon::filter
