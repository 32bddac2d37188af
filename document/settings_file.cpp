#include "document/settings_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "document/profile.h"
#include "document/settings_scope.h"
#include "text/cp932.h"

namespace tabulon::document {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
// applyLine relies on its length of 5 and the export's format string spells the same word out, so
// they have to change together.
constexpr std::string_view kPdataPrefix = "Pdata";

const FormSettingField* fieldOfFileKey(std::string_view key) {
  // Keys match exactly, case included; an unknown key gives null, and applyLine ignores it.
  for (const FormSettingField& f : kFormSettingFields)
    if (key == f.fileKey) return &f;
  return nullptr;
}

// A value as it can stand on one line: cut at the first line break.
std::string_view oneLine(std::string_view value) {
  // find gives npos, the largest value, for a missing break, so min picks the earlier break or
  // keeps the whole text. Without the cut, the rest of a value would be read back as separate
  // lines.
  return value.substr(0, std::min(value.find('\r'), value.find('\n')));
}

std::string_view trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Decimal value of the leading digits (after an optional sign), saturated.
std::int64_t leadingNumber(std::string_view s, std::int64_t limit) {
  bool negative = false;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  std::int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') break;
    // Saturating at each digit keeps v * 10 from overflowing however long the number is. "12ab"
    // gives 12, text without leading digits 0.
    v = std::min<std::int64_t>(v * 10 + (c - '0'), limit);
  }
  return negative ? -v : v;
}

std::int32_t leadingInt(std::string_view s) {
  // The limit is one above the int32 maximum so that -2147483648 survives; a positive 2147483648
  // is then clamped to 2147483647.
  const std::int64_t v = leadingNumber(s, std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// A hex digit of a printer-data line: below "A" its code minus "0", any
// other its code minus 55.
int pdataDigit(char c) {
  const int code = static_cast<unsigned char>(c);
  return code < 'A' ? code - '0' : code - 55;
}

// Hands out the lines of a file one by one: LF ends a line, a CR before
// it is dropped, and a line ends at a NUL byte as text read by a C program
// would.
class LineReader {
 public:
  explicit LineReader(std::string_view bytes) : rest_(bytes) {}
  bool next(std::string_view* line) {
    if (rest_.empty()) return false;
    const std::size_t lf = rest_.find('\n');
    std::string_view l = rest_.substr(0, lf);
    // The last line needs no LF: everything left is consumed and the next call returns false.
    rest_.remove_prefix(lf == std::string_view::npos ? rest_.size() : lf + 1);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    *line = l.substr(0, l.find('\0'));
    return true;
  }

 private:
  // What has not been handed out yet. Returned lines are views into the same bytes, which have to
  // outlive them.
  std::string_view rest_;
};

// Sets one field from a key and value of a section.
void applyLine(std::string_view key, std::string_view value, std::string_view section, FormSetting& s,
               std::vector<std::string>& warnings) {
  if (key.size() >= 6 && key.substr(0, 5) == kPdataPrefix && key[5] >= '0' && key[5] <= '9') {
    const std::int64_t line = leadingNumber(key.substr(5), std::int64_t{1} << 40);
    const std::size_t count = (value.size() + 1) / 3;
    for (std::size_t i = 0; i < count; ++i) {
      const std::int64_t offset = line * 16 + static_cast<std::int64_t>(i);
      if (offset >= static_cast<std::int64_t>(s.PRINTERDATA.size())) break;
      const int byte = pdataDigit(value[3 * i]) * 16 + pdataDigit(value[3 * i + 1]);
      s.PRINTERDATA[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(byte & 0xFF);
    }
    return;
  }
  const FormSettingField* f = fieldOfFileKey(key);
  if (!f) return;
  switch (f->kind) {
    case FieldKind::String:
    case FieldKind::Code:
      s.*f->text = std::string(value);
      break;
    case FieldKind::Integer:
      s.*f->number = leadingInt(value);
      break;
    case FieldKind::Flag:
      s.*f->number = leadingInt(value) != 0 ? 1 : 0;
      break;
    case FieldKind::PrinterDataSize: {
      std::int32_t size = leadingInt(value);
      if (size < 0 || size > kMaxPrinterDataSize) {
        warnings.push_back("[" + text::cp932ToUtf8Lossy(section) + "] PdataSize " + std::to_string(size) +
                           " is not a printer data size; the printer data is dropped");
        size = 0;
      }
      s.PDataSize = size;
      s.PRINTERDATA.assign(static_cast<std::size_t>(size), 0);
      break;
    }
    case FieldKind::Coordinates:
      s.RegPos = parseRegPos(value);
      break;
    case FieldKind::PrinterData:
      break;
  }
}

// Reads the lines of one section, up to and including the first line
// without "=". False when the section is rejected (its first line is not
// FormName, or it has no lines).
bool readSection(LineReader& lines, std::string_view name, FormSetting& s, std::vector<std::string>& warnings) {
  bool first = true;
  std::string_view line;
  while (lines.next(&line)) {
    const std::size_t eq = line.find('=');
    // The line that ends the section is already consumed, so the header search goes on with the
    // one after it.
    if (eq == std::string_view::npos) return !first;
    const std::string_view key = trim(line.substr(0, eq));
    const std::string_view value = trim(line.substr(eq + 1));
    if (first && key != "FormName") return false;
    first = false;
    applyLine(key, value, name, s, warnings);
  }
  return !first;
}

}  // namespace

std::string exportSettingsSection(std::string_view name, const FormSetting& s) {
  std::string out;
  auto line = [&](std::string_view key, std::string_view value) {
    out.append(key).append("=").append(oneLine(value)).append(kLineEnd);
  };
  out.append("[").append(oneLine(name)).append("]").append(kLineEnd);
  // The table's order becomes the file's order: readSection needs FormName first, and the Pdata
  // lines need PdataSize before them.
  for (const FormSettingField& f : kFormSettingFields) {
    switch (f.kind) {
      case FieldKind::String:
      case FieldKind::Code:
        line(f.fileKey, s.*f.text);
        break;
      case FieldKind::Integer:
      case FieldKind::PrinterDataSize:
        line(f.fileKey, std::to_string(s.*f.number));
        break;
      case FieldKind::Flag:
        line(f.fileKey, s.*f.number != 0 ? "1" : "0");
        break;
      case FieldKind::PrinterData: {
        // Bounded by the declared size and by the bytes held; a negative PDataSize gives no data
        // lines.
        const std::size_t size =
            s.PDataSize > 0 ? std::min(static_cast<std::size_t>(s.PDataSize), s.PRINTERDATA.size()) : 0;
        char key[32];
        char hex[4];
        // Twenty bytes give Pdata00 with 16 values and Pdata01 with 4.
        for (std::size_t at = 0; at < size; at += 16) {
          std::snprintf(key, sizeof key, "Pdata%02zu", at / 16);
          std::string value;
          for (std::size_t i = at; i < std::min(size, at + 16); ++i) {
            if (i > at) value.push_back(',');
            std::snprintf(hex, sizeof hex, "%02X", s.PRINTERDATA[i]);
            value.append(hex);
          }
          line(key, value);
        }
        break;
      }
      case FieldKind::Coordinates:
        line(f.fileKey, formatRegPos(s.RegPos));
        break;
    }
  }
  // readSection swallows the first line without an equals sign. This blank line takes that place;
  // otherwise the next section's header would be swallowed.
  out.append(kLineEnd);
  return out;
}

bool forEachSettingsSection(std::string_view bytes, const FormSetting& start, std::vector<std::string>& warnings,
                            const std::function<bool(const std::string& name, const FormSetting& setting)>& take) {
  LineReader lines(bytes);
  FormSetting running = start;
  FormSetting section;
  std::string_view line;
  while (lines.next(&line)) {
    if (line.size() < 3 || line[0] != '[') continue;
    const std::size_t close = text::cp932Find(line, ']', 1);
    if (close == std::string_view::npos) continue;
    std::string name(line.substr(1, close - 1));

    section = running;
    if (!readSection(lines, name, section, warnings)) continue;
    std::swap(running, section);
    if (name.empty()) {
      warnings.push_back("a section without a name is not imported");
      continue;
    }
    if (name == kLegacyDefaultSettingName) name = std::string(kDefaultSettingName);
    if (!take(name, running)) return false;
  }
  return true;
}

SettingsFileContents parseSettingsFile(std::string_view bytes, const FormSetting& start) {
  SettingsFileContents contents;
  forEachSettingsSection(bytes, start, contents.warnings, [&](const std::string& name, const FormSetting& setting) {
    contents.sections.push_back({name, setting});
    return true;
  });
  return contents;
}

ImportResult importSettings(Profile& profile, std::string_view base, std::string_view bytes,
                            const FormSetting& start) {
  ImportResult result;
  result.ok = true;
  // One transaction for the whole file: other processes see all of it or
  // none, and the profile is synced once. Sections are written as they are
  // read, so a large file is never held as settings in memory.
  const bool written = profile.transaction([&] {
    return forEachSettingsSection(bytes, start, result.warnings, [&](const std::string& name, const FormSetting& setting) {
      if (!profile.deleteSection(workingCopySection(name)) ||
          !writeFormSetting(profile, settingSection(base, name), setting)) {
        result.error = "[" + text::cp932ToUtf8Lossy(name) + "] " + profile.lastError();
        return false;
      }
      result.imported.push_back(name);
      return true;
    });
  });
  if (!written) {
    result.ok = false;
    result.imported.clear();
    if (result.error.empty()) result.error = profile.lastError();
  }
  return result;
}

bool writeSettingsFile(const std::string& path, std::string_view bytes, std::string* error) {
  // Written beside the target and renamed over it, so that a failed export
  // never leaves a half-written file in place of the old one.
  const std::string temporary = path + ".part";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  bool ok = file != nullptr;
  if (ok) {
    ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first in the expression so that the file is closed even after a short write;
    // its result counts because buffered bytes may fail only then.
    ok = std::fclose(file) == 0 && ok;
  }
  ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    // The message is built before std::remove, which may change errno.
    if (error) *error = std::string("cannot write ") + path + ": " + std::strerror(errno);
    std::remove(temporary.c_str());
  }
  return ok;
}

ImportResult importSettingsFile(Profile& profile, std::string_view base, const std::string& path,
                                const FormSetting& start) {
  ImportResult result;
  result.error = kImportOpenFailedMessage;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return result;
  std::string bytes;
  char buffer[65536];
  bool tooLarge = false;
  bool failed = false;
  for (;;) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, file);
    bytes.append(buffer, n);
    if (bytes.size() > kMaxSettingsFileSize) {
      tooLarge = true;
      break;
    }
    if (n < sizeof buffer) {
      failed = std::ferror(file) != 0;
      break;
    }
  }
  std::fclose(file);
  if (tooLarge || failed) {
    // The file opened: what went wrong is its size or its reading.
    result.error = tooLarge ? path + " is larger than " + std::to_string(kMaxSettingsFileSize >> 20) +
                                  " MiB, too large for a settings file"
                            : path + " cannot be read";
    return result;
  }
  return importSettings(profile, base, bytes, start);
}

}  // namespace tabulon::document
