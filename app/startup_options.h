// The start-up options: what the command line asks the program to do.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tabulon::app {

enum class RunMode { Nothing, Open, Print, Browse, List };

struct StartupOptions {
  RunMode runMode = RunMode::Nothing;
  std::string fileName;  // first argument that is not a switch (UTF-8)

  int32_t barKind = -1;  // -1: not given
  bool topmost = false;
  bool importFlag = false;
  std::string importFile;  // UTF-8 path
  bool baseFlag = false;
  std::string baseName;  // as written (UTF-8)
  bool printAll = false;
  int32_t firstPage = 0;
  int32_t lastPage = 0;
  bool reverseRotation = false;
  bool formFlag = false;
  std::string formName;  // as written (UTF-8)
  bool outputFlag = false;
  std::string outputFile;  // UTF-8 path
  bool showPrintProgress = true;

  // Linux additions, written with "--".
  bool dumpPages = false;
  std::string dumpFile;  // the file --dump-pages shows
  int32_t dpi = 300;     // resolution of PNG output
  int32_t jobs = 0;      // threads drawing printed pages; 0: one per core
  uint64_t maxInput = 0;  // bytes read at most from a pipe or standard input
  bool verbose = false;   // say which printer and paper a print used
  bool help = false;
  bool version = false;
  std::vector<std::string> problems;  // long options used wrongly (UTF-8 messages)
};

// Page range of the print switch, from the text after its letter:
// "3" -> 3..3, ",5" -> 1..5, "3," -> 3..99999, "3,5" -> 3..5. Numbers are
// their leading decimal digits; text without digits reads as 0.
struct PageRange {
  int32_t first = 0;
  int32_t last = 0;
};
PageRange parsePageRange(std::string_view text);

// One switch of the command line: its letters without the sign (lower
// case), whether the rest of the argument is its value, and what it does.
// The parser and the help are made from the same table.
struct SwitchRule {
  std::string_view name;
  bool takesRest;
  std::string_view argument;  // the rest as the help shows it; "" for none
  std::string_view help;
  void (*apply)(StartupOptions& options, std::string_view rest);
};
std::span<const SwitchRule> switchTable();

// One "--" option: "--name VALUE" or "--name=VALUE" when it has an
// argument. apply returns a message when the value cannot be used.
struct LongOptionRule {
  std::string_view name;
  std::string_view argument;  // "" for none
  std::string_view help;
  std::string (*apply)(StartupOptions& options, const std::string& value);
};
std::span<const LongOptionRule> longOptionTable();

// --max-input when it is not given.
uint64_t defaultMaxInput();

// Whether a path names an existing file (decides whether "/x" is a switch).
using FileExists = std::function<bool(const std::string& path)>;

// Reads the arguments (without the program name). "-" is the switch sign;
// "/" is one only for an argument that has no further "/" and does not
// name an existing file; "-" alone is a file name (standard input).
// Switches compare without regard to case; a later run mode wins; only
// the first file name counts.
StartupOptions parseCommandLine(const std::vector<std::string>& args, const FileExists& fileExists = {});

}  // namespace tabulon::app
