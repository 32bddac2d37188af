/*
 * Turns the argument list into a StartupOptions by walking two tables, one of short switches and
 * one of long options, whose rows each carry a function that stores the result. parseCommandLine
 * sends arguments beginning with "--" to the long table, lets switchText tell the other switches
 * from file names, and matches switches against the short table in order. Bad long options add a
 * message to the problems list and parsing goes on; unknown switches are dropped silently. The
 * help text is made from the same tables.
 */
#include "app/startup_options.h"

#include "app/translation.h"

#include <sys/stat.h>

#include <array>
#include <climits>

namespace tabulon::app {

namespace {

// Changes ASCII letters only, so bytes of multibyte names stay as they are and the result has the
// same length as the input. parseCommandLine relies on that when it matches on the lowered text
// but cuts the original.
std::string asciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Leading decimal digits; 0 without any.
int32_t leadingDigits(std::string_view text) {
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    // Clamping at each digit keeps the next multiplication well inside 64 bits. "12a" gives 12,
    // "-5" gives 0 and "99999999999" gives 2147483647.
    if (value > INT32_MAX) value = INT32_MAX;
  }
  return static_cast<int32_t>(value);
}

bool existingFile(const std::string& path) {
  struct stat st {};
  // Succeeds for anything of that name, directories included.
  return ::stat(path.c_str(), &st) == 0;
}

// The switch text without its sign, or false for a file name. "-" alone
// is a file name: standard input.
bool switchText(const std::string& arg, const FileExists& fileExists, std::string_view& text) {
  if (arg.empty() || arg == "-") return false;
  if (arg[0] == '-') {
    text = std::string_view(arg).substr(1);
    return true;
  }
  if (arg[0] == '/') {
    // A second slash marks a path: "/home/a.txt" is a file name, while "/p" is a switch unless
    // something called /p exists.
    if (arg.find('/', 1) != std::string::npos) return false;
    // A caller's own check, when given, replaces the look at the disk.
    if (fileExists ? fileExists(arg) : existingFile(arg)) return false;
    // The view points into arg, which must outlive it.
    text = std::string_view(arg).substr(1);
    return true;
  }
  return false;
}

void setPrint(StartupOptions& o, std::string_view rest) {
  o.runMode = RunMode::Print;
  if (rest.empty()) {
    // The page numbers are left alone here, so printAll has to be looked at before them. When -p
    // is given twice, the later one decides.
    o.printAll = true;
    return;
  }
  const PageRange range = parsePageRange(rest);
  o.printAll = false;
  o.firstPage = range.first;
  o.lastPage = range.last;
}

// In the order they are tested: a prefix switch would otherwise take an
// exact one that begins with its letter.
constexpr std::array kSwitches{
    SwitchRule{"v", false, "", QT_TRANSLATE_NOOP("tabulon", "browse the pages full screen (browse mode)"),
               [](StartupOptions& o, std::string_view) { o.runMode = RunMode::Browse; }},
    SwitchRule{"p", true, "[RANGE]",
               QT_TRANSLATE_NOOP("tabulon", "print without showing a window: all pages, or RANGE as N, N,M, ,M or N, (to the last page)"),
               setPrint},
    SwitchRule{"o", false, "", QT_TRANSLATE_NOOP("tabulon", "choose a file from the list of files opened before"),
               [](StartupOptions& o, std::string_view) { o.runMode = RunMode::List; }},
    SwitchRule{"f", false, "", QT_TRANSLATE_NOOP("tabulon", "keep the main window above all other windows"),
               [](StartupOptions& o, std::string_view) { o.topmost = true; }},
    SwitchRule{"t0", false, "", QT_TRANSLATE_NOOP("tabulon", "run mode shows no bar"),
               [](StartupOptions& o, std::string_view) { o.barKind = 2; }},
    SwitchRule{"t1", false, "", QT_TRANSLATE_NOOP("tabulon", "run mode shows the dialog bar"),
               [](StartupOptions& o, std::string_view) { o.barKind = 0; }},
    SwitchRule{"t2", false, "", QT_TRANSLATE_NOOP("tabulon", "run mode shows the toolbar"),
               [](StartupOptions& o, std::string_view) { o.barKind = 1; }},
    SwitchRule{"@", true, "FILE",
               QT_TRANSLATE_NOOP("tabulon", "import the settings file FILE; its file name becomes the settings base unless -! is given"),
               [](StartupOptions& o, std::string_view rest) {
                 // The flag is stored apart from the text because "-@" alone is accepted and
                 // leaves the name empty.
                 o.importFlag = true;
                 o.importFile = std::string(rest);
               }},
    SwitchRule{"!", true, "BASE", QT_TRANSLATE_NOOP("tabulon", "look for form settings under BASE instead of \"Config\""),
               [](StartupOptions& o, std::string_view rest) {
                 o.baseFlag = true;
                 o.baseName = std::string(rest);
               }},
    SwitchRule{"r", false, "", QT_TRANSLATE_NOOP("tabulon", "turn rotated characters the other way on the screen"),
               [](StartupOptions& o, std::string_view) { o.reverseRotation = true; }},
    SwitchRule{"c", true, "NAME", QT_TRANSLATE_NOOP("tabulon", "format every file with the form setting NAME"),
               [](StartupOptions& o, std::string_view rest) {
                 o.formFlag = true;
                 o.formName = std::string(rest);
               }},
    SwitchRule{"e", true, "FILE",
               QT_TRANSLATE_NOOP("tabulon", "print into FILE instead of the printer: FILE.pdf a PDF, FILE.png one PNG per page "
               "(FILE-N.png), any other name the printer's PDF job"),
               [](StartupOptions& o, std::string_view rest) {
                 o.outputFlag = true;
                 o.outputFile = std::string(rest);
               }},
    SwitchRule{"h", false, "", QT_TRANSLATE_NOOP("tabulon", "do not show the printing progress"),
               [](StartupOptions& o, std::string_view) { o.showPrintProgress = false; }},
};

constexpr uint64_t kGiB = uint64_t{1} << 30;

// A size in bytes with an optional K, M or G (binary) suffix; 0 when unreadable.
uint64_t parseSize(std::string_view text) {
  uint64_t value = 0;
  size_t i = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // The largest value for which ten times it plus 9 still fits in 64 bits; beyond it the size
    // counts as unreadable.
    if (value > (UINT64_MAX - 9) / 10) return 0;
    value = value * 10 + static_cast<uint64_t>(text[i] - '0');
  }
  // A suffix needs a number before it: "K" alone is unreadable.
  if (i == 0) return 0;
  const std::string suffix = asciiLower(text.substr(i));
  int shift = 0;
  if (suffix == "k" || suffix == "kib") {
    shift = 10;
  } else if (suffix == "m" || suffix == "mib") {
    shift = 20;
  } else if (suffix == "g" || suffix == "gib") {
    shift = 30;
  } else if (!suffix.empty()) {
    // Text after the digits must be exactly one of the suffixes, so "5x" is refused rather than
    // read as 5.
    return 0;
  }
  // Refuses sizes whose top bits the shift would push out. "512K" passes and gives 512 << 10 =
  // 524288.
  if (value > (UINT64_MAX >> shift)) return 0;
  return value << shift;
}

constexpr std::array kLongOptions{
    LongOptionRule{"--dump-pages", "FILE",
                   QT_TRANSLATE_NOOP("tabulon", "print the pages of FILE as JSON on standard output (after -!, -c and -@)"),
                   [](StartupOptions& o, const std::string& value) -> std::string {
                     o.dumpPages = true;
                     // Kept apart from fileName, so this option's file does not turn the run mode
                     // into Open.
                     o.dumpFile = value;
                     return {};
                   }},
    LongOptionRule{"--dpi", "N", QT_TRANSLATE_NOOP("tabulon", "resolution of PNG output, 1 to 4800 (default 300)"),
                   [](StartupOptions& o, const std::string& value) -> std::string {
                     const int32_t dpi = leadingDigits(value);
                     // Text without leading digits reads as 0 and a huge number as INT32_MAX, so
                     // the range test catches both.
                     if (dpi <= 0 || dpi > 4800) return translate("tabulon", "--dpi needs a resolution from 1 to 4800");
                     o.dpi = dpi;
                     return {};
                   }},
    LongOptionRule{"--jobs", "N",
                   QT_TRANSLATE_NOOP("tabulon", "draw at most N pages at once when printing (default: one per processor core)"),
                   [](StartupOptions& o, const std::string& value) -> std::string {
                     const int32_t jobs = leadingDigits(value);
                     if (jobs <= 0 || jobs > 1024) return translate("tabulon", "--jobs needs a number of threads from 1 to 1024");
                     o.jobs = jobs;
                     return {};
                   }},
    LongOptionRule{"--max-input", "SIZE",
                   QT_TRANSLATE_NOOP("tabulon", "read at most SIZE bytes (K, M, G suffixes) of data from a pipe or standard input "
                   "(default 2G); more is refused"),
                   [](StartupOptions& o, const std::string& value) -> std::string {
                     const uint64_t size = parseSize(value);
                     // Zero stands for an unreadable size, so a plain "0" is refused with the same
                     // message.
                     if (size == 0) return translate("tabulon", "--max-input needs a size in bytes, such as 65536, 512K or 2G");
                     o.maxInput = size;
                     return {};
                   }},
    LongOptionRule{"--verbose", "", QT_TRANSLATE_NOOP("tabulon", "say on standard error which printer and paper a print used"),
                   [](StartupOptions& o, const std::string&) -> std::string {
                     o.verbose = true;
                     return {};
                   }},
    LongOptionRule{"--help", "", QT_TRANSLATE_NOOP("tabulon", "show this help and end"),
                   [](StartupOptions& o, const std::string&) -> std::string {
                     o.help = true;
                     return {};
                   }},
    LongOptionRule{"--version", "", QT_TRANSLATE_NOOP("tabulon", "show the version and end"),
                   [](StartupOptions& o, const std::string&) -> std::string {
                     o.version = true;
                     return {};
                   }},
};

// Reads one long option at args[i] (moving i past its value); false when
// the argument is no option of the table.
bool takeLongOption(const std::vector<std::string>& args, size_t& i, StartupOptions& o) {
  const std::string& arg = args[i];
  for (const LongOptionRule& rule : kLongOptions) {
    if (arg.rfind(rule.name, 0) != 0) continue;
    const bool exact = arg.size() == rule.name.size();
    // Only "=" may follow the name: "--dpi=600" matches, "--dpix" goes on to the next rule and
    // ends up unknown.
    if (!exact && arg[rule.name.size()] != '=') continue;
    std::string value;
    if (!rule.argument.empty()) {
      if (!exact) {
        value = arg.substr(rule.name.size() + 1);
      } else if (i + 1 < args.size()) {
        // Takes the next argument whatever it looks like, even one that begins with "-". Moving i
        // keeps the caller from reading it again as a switch or file name.
        value = args[++i];
      } else {
        o.problems.push_back(std::string(rule.name) + " " + translate("tabulon", "needs a value") + ": " +
                             std::string(rule.argument));
        return true;
      }
    } else if (!exact) {
      o.problems.push_back(std::string(rule.name) + " " + translate("tabulon", "takes no value"));
      return true;
    }
    // An empty string from apply means the value was accepted; otherwise it is the message to
    // report.
    if (std::string problem = rule.apply(o, value); !problem.empty()) o.problems.push_back(std::move(problem));
    return true;
  }
  return false;
}

}  // namespace

// The tables are constants that last for the whole run, so callers may keep the span.
std::span<const SwitchRule> switchTable() { return kSwitches; }
std::span<const LongOptionRule> longOptionTable() { return kLongOptions; }
uint64_t defaultMaxInput() { return 2 * kGiB; }

// Reads the four forms: "5" is 5 to 5, ",4" is 1 to 4, "3," is 3 to 99999 and "2,4" is 2 to 4. The
// number before a comma needs no cutting, as leadingDigits stops there. The ends are neither
// ordered nor checked against the document: "5,2" comes back as it stands, and text without digits
// gives 0.
PageRange parsePageRange(std::string_view text) {
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) return {leadingDigits(text), leadingDigits(text)};
  if (comma == 0) return {1, leadingDigits(text.substr(1))};
  if (comma + 1 == text.size()) return {leadingDigits(text), 99999};
  return {leadingDigits(text), leadingDigits(text.substr(comma + 1))};
}

StartupOptions parseCommandLine(const std::vector<std::string>& args, const FileExists& fileExists) {
  StartupOptions o;
  // Set before the loop, so that --max-input can replace it.
  o.maxInput = defaultMaxInput();
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Has to come before switchText, which would accept "--help" as a switch with the text
    // "-help".
    if (arg.rfind("--", 0) == 0) {
      // Any other "--" argument is an unknown switch: ignored.
      takeLongOption(args, i, o);
      continue;
    }
    std::string_view text;
    if (!switchText(arg, fileExists, text)) {
      // The first non-empty name wins. An empty argument also arrives here, but leaves the place
      // free for the next name.
      if (o.fileName.empty()) o.fileName = arg;
      continue;
    }
    if (text.empty()) continue;
    const std::string lower = asciiLower(text);
    for (const SwitchRule& rule : kSwitches) {
      // Switches that take a rest match by prefix, the others only as a whole: "-p2,4" reaches
      // setPrint with "2,4", while "-vx" matches nothing.
      if (rule.takesRest ? lower.rfind(rule.name, 0) == 0 : lower == rule.name) {
        // Cut from the original text, not the lowered copy, so file and setting names keep their
        // case.
        rule.apply(o, text.substr(rule.name.size()));
        break;
      }
    }
    // Anything else is an unknown switch: ignored.
  }
  // Runs after the loop because a mode switch may follow the file name; a mode chosen by a switch
  // is kept.
  if (o.runMode == RunMode::Nothing && !o.fileName.empty()) o.runMode = RunMode::Open;
  return o;
}

}  // namespace tabulon::app
