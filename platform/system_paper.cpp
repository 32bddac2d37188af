/*
 * Finds a paper by name, by media name or by dimensions, using one table of known papers.
 * systemPaper() tries its sources in turn; one that is missing or names an unknown paper falls
 * through to the next, ending at A4. File contents go through paperNameInFile() and then
 * paperOfName(), while the locale's dimensions go through paperOfSize().
 */
#include "platform/system_paper.h"

#include <langinfo.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tabulon::platform {

namespace {

struct KnownPaper {
  std::string_view name;  // lower case
  std::string_view media;
  std::int32_t width;
  std::int32_t length;
};

// Sizes are hundredths of a millimetre: Letter's 8.5 in is 8.5 x 2540 = 21590. Names must be lower
// case to be found, and the a4 entry must stay because systemPaper() relies on it as its last
// resort.
constexpr std::array kPapers{
    KnownPaper{"a3", "iso_a3_297x420mm", 29700, 42000},
    KnownPaper{"a4", "iso_a4_210x297mm", 21000, 29700},
    KnownPaper{"a5", "iso_a5_148x210mm", 14800, 21000},
    KnownPaper{"b4", "iso_b4_250x353mm", 25000, 35300},
    KnownPaper{"b5", "iso_b5_176x250mm", 17600, 25000},
    KnownPaper{"jisb4", "jis_b4_257x364mm", 25700, 36400},
    KnownPaper{"jisb5", "jis_b5_182x257mm", 18200, 25700},
    KnownPaper{"letter", "na_letter_8.5x11in", 21590, 27940},
    KnownPaper{"legal", "na_legal_8.5x14in", 21590, 35560},
    KnownPaper{"executive", "na_executive_7.25x10.5in", 18415, 26670},
    KnownPaper{"tabloid", "na_ledger_11x17in", 27940, 43180},
    KnownPaper{"ledger", "na_ledger_11x17in", 27940, 43180},
};

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::optional<SystemPaper> paperInFile(const char* path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return paperOfName(paperNameInFile(text.str()));
}

}  // namespace

std::optional<SystemPaper> paperOfName(std::string_view name) {
  const std::string key = lower(name);
  for (const KnownPaper& p : kPapers)
    if (p.name == key) return SystemPaper{std::string(p.media), p.width, p.length};
  return std::nullopt;
}

std::optional<SystemPaper> paperOfMediaName(std::string_view name) {
  for (const KnownPaper& p : kPapers)
    if (p.media == name) return SystemPaper{std::string(p.media), p.width, p.length};
  // Cutting at the first dot turns "A4.Borderless" into "A4". A PWG name with a decimal size is
  // cut too, finds nothing here and is parsed whole below.
  if (auto paper = paperOfName(name.substr(0, name.find('.')))) return paper;
  // A self-describing PWG name ends in "_<width>x<length><unit>".
  const size_t cut = name.rfind('_');
  // At least five characters must follow the underscore, as in "1x1mm", so there is room to split
  // off the two-letter unit.
  if (cut == std::string_view::npos || name.size() < cut + 6) return std::nullopt;
  const std::string_view size = name.substr(cut + 1);
  const std::string_view unit = size.substr(size.size() - 2);
  if (unit != "mm" && unit != "in") return std::nullopt;
  const std::string dims(size.substr(0, size.size() - 2));
  char* end = nullptr;
  // strtod stops at the first character it cannot use: "100x150" gives 100 with `end` on the x,
  // then 150 with `end` on the closing zero. Text left over after the length rejects the name.
  const double width = std::strtod(dims.c_str(), &end);
  if (end == dims.c_str() || *end != 'x') return std::nullopt;
  const char* lengthText = end + 1;
  const double length = std::strtod(lengthText, &end);
  if (end == lengthText || *end != '\0' || width <= 0 || length <= 0 || width > 5000 || length > 5000)
    return std::nullopt;
  // Hundredths of a millimetre per unit: "4x6in" becomes 10160 x 15240. The limit of 5000 above
  // keeps the products well within 32 bits.
  const double scale = unit == "mm" ? 100.0 : 2540.0;
  return SystemPaper{std::string(name), static_cast<std::int32_t>(std::lround(width * scale)),
                     static_cast<std::int32_t>(std::lround(length * scale))};
}

SystemPaper paperOfSize(std::int32_t width, std::int32_t length) {
  // Within a millimetre: the locale gives whole millimetres (Letter is 216 x 279).
  for (const KnownPaper& p : kPapers) {
    // The locale's Letter arrives as 21600 x 27900, which is 10 and 40 off the table, and so gets
    // the exact size.
    if (std::abs(p.width - width) <= 100 && std::abs(p.length - length) <= 100)
      return SystemPaper{std::string(p.media), p.width, p.length};
  }
  // Only the name is cut to whole millimetres; the width and length fields keep the values given.
  const std::string w = std::to_string(width / 100), l = std::to_string(length / 100);
  return SystemPaper{"custom_" + w + "x" + l + "mm_" + w + "x" + l + "mm", width, length};
}

std::string paperNameInFile(std::string_view text) {
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    // The comment goes before blanks are skipped, so a line holding only a comment counts as empty
    // and the search moves on, while "a4 # tray" gives "a4".
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string_view::npos) continue;
    line = line.substr(start);
    return std::string(line.substr(0, line.find_first_of(" \t\r")));
  }
  return {};
}

SystemPaper systemPaper() {
  if (const char* name = std::getenv("PAPERSIZE"); name && *name) {
    if (auto paper = paperOfName(name)) return *paper;
  }
  if (const char* file = std::getenv("PAPERCONF"); file && *file) {
    if (auto paper = paperInFile(file)) return *paper;
  }
  if (auto paper = paperInFile("/etc/papersize")) return *paper;
  // glibc's LC_PAPER, in millimetres (the program has set its locale).
  const auto width = static_cast<int>(reinterpret_cast<std::intptr_t>(::nl_langinfo(_NL_PAPER_WIDTH)));
  const auto height = static_cast<int>(reinterpret_cast<std::intptr_t>(::nl_langinfo(_NL_PAPER_HEIGHT)));
  if (width > 0 && height > 0 && width < 2000 && height < 2000) return paperOfSize(width * 100, height * 100);
  return *paperOfName("a4");
}

}  // namespace tabulon::platform
