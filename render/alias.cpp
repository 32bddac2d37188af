/*
 * Replaces "%NAME%" references in a line of CP932 text. expandAliases finds each pair of percent
 * signs, normalises the name between them and asks aliasValue, which tries the page's own aliases
 * first, then the fixed names and last the registered coordinates. An empty optional means an
 * unknown name and leaves the text as it is, while an empty string is a real value and removes the
 * reference. The table that defineAlias fills has to be in the context before the lines that use
 * it are expanded.
 */
#include "render/alias.h"

#include <cstdio>

#include "text/cp932.h"

namespace tabulon::render {
namespace {

std::string number(long long v) { return std::to_string(v); }

bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string_view trimSpaces(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

const char* unitSuffix(document::CoordinateUnit unit) {
  switch (unit) {
    case document::CoordinateUnit::Inch: return "i";
    case document::CoordinateUnit::Millimetre: return "m";
    default: return ".";
  }
}

// "nX" / "nY": registered coordinate n, "%d%s" with its unit suffix.
std::optional<std::string> registeredCoordinate(std::string_view name, const RenderContext& ctx) {
  if (name.size() < 2) return std::nullopt;
  const char axis = name.back();
  if (axis != 'X' && axis != 'Y') return std::nullopt;
  // "3Y" splits into the digits "3" and the axis Y; if slot 3 has y 40 in millimetres, the result
  // is "40m".
  const std::string_view digits = name.substr(0, name.size() - 1);
  if (!allDigits(digits)) return std::nullopt;
  long long n = 0;
  // The limit is tested after each digit, so a long run of digits cannot overflow n. Leading zeros
  // do no harm.
  for (char c : digits) {
    n = n * 10 + (c - '0');
    if (n >= document::kRegisteredCoordinateCount) return std::nullopt;  // no such slot: unreplaced
  }
  const document::RegisteredCoordinate& slot = ctx.form.RegPos[static_cast<std::size_t>(n)];
  if (axis == 'X') return number(slot.x) + unitSuffix(slot.xUnit);
  return number(slot.y) + unitSuffix(slot.yUnit);
}

std::tm localNow(const RenderContext& ctx) {
  // A time of 0 in the context stands for the current clock, read anew on each call; a set time
  // gives repeatable output.
  const std::time_t t = ctx.now != 0 ? ctx.now : std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

}  // namespace

// CP932 trail bytes can have the values of ASCII letters: in 0x83 0x61 the second byte equals "a"
// but must stay. The length never changes, which equalsIgnoreAsciiCase relies on when it compares
// sizes first.
std::string upperAscii(std::string_view s) {
  std::string out(s);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto b = static_cast<unsigned char>(out[i]);
    if (text::cp932IsLeadByte(b)) {
      ++i;  // a trail byte is not a letter
    } else if (b >= 'a' && b <= 'z') {
      out[i] = static_cast<char>(b - 'a' + 'A');
    }
  }
  return out;
}

bool equalsIgnoreAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && upperAscii(a) == upperAscii(b);
}

std::string shortDate(const std::tm& t) {
  char b[32];
  // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 print as 2026/12.
  std::snprintf(b, sizeof b, "%04d/%02d/%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
  return b;
}

std::string shortTime(const std::tm& t) {
  char b[32];
  std::snprintf(b, sizeof b, "%d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
  return b;
}

// Keeps one entry per name. Redefining changes only the text; the spelling of the first definition
// stays.
void defineAlias(AliasTable& table, std::string_view name, std::string_view text) {
  for (Alias& a : table) {
    if (equalsIgnoreAsciiCase(a.name, name)) {
      a.text = std::string(text);
      return;
    }
  }
  table.push_back({std::string(name), std::string(text)});
}

std::optional<std::string> aliasValue(std::string_view name, const RenderContext& ctx) {
  for (const Alias& a : ctx.aliases)
    if (equalsIgnoreAsciiCase(a.name, name)) return a.text;

  const document::FormSetting& f = ctx.form;
  if (name == "PAGE") return number(ctx.page);
  if (name == "TOTAL") return number(ctx.pageCount);
  // A form without a name goes by the setting name of its source.
  if (name == "FORM") return f.FormName.empty() ? ctx.source.settingName() : f.FormName;
  if (name == "FONT") return f.FontName;
  if (name == "LINES") return number(f.FormLines);
  if (name == "WORDS") return number(f.FormWords);
  if (name == "TABS") return number(f.Tabs);
  if (name == "PITCH") return number(f.YPitch);
  if (name == "HMARGIN") return number(f.LeftMargin);
  if (name == "VMARGIN") return number(f.UpMargin);
  if (name == "DATEEX") return shortDate(localNow(ctx));
  if (name == "TIMEEX") return shortTime(localNow(ctx));
  // CSV fields that the page did not define read as empty.
  if (name.size() > 3 && name.substr(0, 3) == "CSV" && name.size() >= 6 &&
      allDigits(name.substr(name.size() - 3)))
    return std::string();
  return registeredCoordinate(name, ctx);
}

std::string expandAliases(std::string_view line, const RenderContext& ctx) {
  std::string out(line);
  if (out.find('%') == std::string::npos) return out;
  std::size_t from = 0;
  while (true) {
    // A plain byte search is enough, because "%" (0x25) lies below the range of CP932 trail bytes,
    // which starts at 0x40.
    const std::size_t open = out.find('%', from);
    if (open == std::string::npos) break;
    const std::size_t close = out.find('%', open + 1);
    if (close == std::string::npos) break;
    const std::string name = upperAscii(trimSpaces(std::string_view(out).substr(open + 1, close - open - 1)));
    std::optional<std::string> value;
    if (!name.empty()) value = aliasValue(name, ctx);
    if (value) {
      out.replace(open, close - open + 1, *value);
      from = open + value->size();
    } else {
      // In "50% of %PAGE%" the first pair encloses "OF"; when that is unknown, the search resumes
      // after the first sign and still finds PAGE, giving "50% of 2" on page 2.
      from = open + 1;  // the closing "%" may open the next reference
    }
  }
  return out;
}

}  // namespace tabulon::render
