/*
 * Turns the argument list into a StartupOptions value without carrying anything out.
 * parseCommandLine goes through the arguments once, from left to right: "--" options first, then
 * switchText separates switches from file names, and a chain of comparisons sets the fields.
 * Unknown switches are dropped silently, while a misused long option adds a message to `problems`
 * for the caller to act on. The run mode for a bare file name is settled after the loop, so the
 * order of arguments does not affect it.
 */
#include "app/startup_options.h"

#include <sys/stat.h>

#include <climits>

namespace tabulon::app {

namespace {

// Changes ASCII letters alone, so UTF-8 bytes stay as they are and the result has the same length
// as the input.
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
    // Clamping at each digit keeps the next multiplication well inside 64 bits; a very long number
    // ends as INT32_MAX instead of wrapping.
    if (value > INT32_MAX) value = INT32_MAX;
  }
  return static_cast<int32_t>(value);
}

// True for whatever stat can reach, so a folder counts as well as a file.
bool existingFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// The switch text without its sign, or false for a file name.
bool switchText(const std::string& arg, const FileExists& fileExists, std::string_view& text) {
  if (arg.empty()) return false;
  if (arg[0] == '-') {
    // `text` points into `arg` and is valid just as long as that string is unchanged.
    text = std::string_view(arg).substr(1);
    return true;
  }
  if (arg[0] == '/') {
    // "/tmp/a.txt" is a path because of its second slash; "/p" gets as far as the file check
    // below.
    if (arg.find('/', 1) != std::string::npos) return false;
    if (fileExists ? fileExists(arg) : existingFile(arg)) return false;
    text = std::string_view(arg).substr(1);
    return true;
  }
  return false;
}

// "--name VALUE" or "--name=VALUE"; true when `arg` is that option.
bool longOption(const std::vector<std::string>& args, size_t& i, std::string_view name, std::string& value,
                bool& missing) {
  const std::string& arg = args[i];
  if (arg.rfind(name, 0) != 0) return false;
  if (arg.size() == name.size()) {
    if (i + 1 < args.size()) {
      // Moves the caller's index too, so the value is not read again as an argument. It is taken
      // even when it starts with "-".
      value = args[++i];
    } else {
      missing = true;
    }
    return true;
  }
  // A shared beginning is not enough: "--dpix" starts with "--dpi" but has neither an end nor "="
  // after it.
  if (arg[name.size()] == '=') {
    value = arg.substr(name.size() + 1);
    return true;
  }
  return false;
}

}  // namespace

PageRange parsePageRange(std::string_view text) {
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) return {leadingDigits(text), leadingDigits(text)};
  // Tested before the trailing comma, so a lone "," gives 1..0.
  if (comma == 0) return {1, leadingDigits(text.substr(1))};
  if (comma + 1 == text.size()) return {leadingDigits(text), 99999};
  return {leadingDigits(text), leadingDigits(text.substr(comma + 1))};
}

StartupOptions parseCommandLine(const std::vector<std::string>& args, const FileExists& fileExists) {
  StartupOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Has to precede switchText, which would accept the first "-" as the switch sign.
    if (arg.rfind("--", 0) == 0) {
      std::string value;
      bool missing = false;
      if (longOption(args, i, "--dump-pages", value, missing)) {
        if (missing) {
          o.problems.push_back("--dump-pages needs the file to show");
        } else {
          o.dumpPages = true;
          o.dumpFile = value;
        }
        continue;
      }
      if (longOption(args, i, "--dpi", value, missing)) {
        const int32_t dpi = leadingDigits(value);
        // "300x" is read as 300; "abc" gives 0 and is refused, and an oversized number is clamped
        // and fails the upper limit.
        if (missing || dpi <= 0 || dpi > 4800) {
          o.problems.push_back("--dpi needs a resolution from 1 to 4800");
        } else {
          o.dpi = dpi;
        }
        continue;
      }
      // Any other "--" argument is an unknown switch: ignored.
      continue;
    }
    std::string_view text;
    if (!switchText(arg, fileExists, text)) {
      if (o.fileName.empty()) o.fileName = arg;
      continue;
    }
    // Drops a lone "-" or "/" and guarantees that text[0] exists for the tests below.
    if (text.empty()) continue;
    const std::string lower = asciiLower(text);
    if (lower == "v") {
      o.runMode = RunMode::Browse;
    } else if (lower[0] == 'p') {
      o.runMode = RunMode::Print;
      if (text.size() == 1) {
        o.printAll = true;
      } else {
        const PageRange range = parsePageRange(text.substr(1));
        // Lets a later "-p3,5" replace an earlier plain "-p": the range becomes 3..5 and printAll
        // is cleared.
        o.printAll = false;
        o.firstPage = range.first;
        o.lastPage = range.last;
      }
    } else if (lower == "o") {
      o.runMode = RunMode::List;
    } else if (lower == "f") {
      o.topmost = true;
    } else if (lower == "t0") {
      o.barKind = 2;
    } else if (lower == "t1") {
      o.barKind = 0;
    } else if (lower == "t2") {
      o.barKind = 1;
    } else if (text[0] == '@') {
      o.importFlag = true;
      // Taken from `text`, not `lower`, so the file name keeps its case.
      o.importFile = std::string(text.substr(1));
    } else if (text[0] == '!') {
      o.baseFlag = true;
      o.baseName = std::string(text.substr(1));
    } else if (lower == "r") {
      o.reverseRotation = true;
    } else if (lower[0] == 'c') {
      o.formFlag = true;
      o.formName = std::string(text.substr(1));
    } else if (lower[0] == 'e') {
      o.outputFlag = true;
      o.outputFile = std::string(text.substr(1));
    } else if (lower == "h") {
      o.showPrintProgress = false;
    }
    // Anything else is an unknown switch: ignored.
  }
  if (o.runMode == RunMode::Nothing && !o.fileName.empty()) o.runMode = RunMode::Open;
  return o;
}

}  // namespace tabulon::app
