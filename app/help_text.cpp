#include "app/help_text.h"

#include "app/startup_options.h"
#include "app/tabulon_app.h"

#ifndef TABULON_VERSION
#define TABULON_VERSION "0"
#endif

namespace tabulon::app {

namespace {

constexpr size_t kTextColumn = 22;
constexpr size_t kLineWidth = 79;

// One entry: the option at two spaces, its text from kTextColumn, wrapped
// at word boundaries.
void addEntry(std::string& out, const std::string& option, std::string_view text) {
  std::string line = "  " + option;
  if (line.size() + 2 > kTextColumn) {
    out += line + "\n";
    line.clear();
  }
  line.resize(kTextColumn, ' ');
  size_t at = 0;
  bool first = true;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(at, end - at);
    if (!first && line.size() + 1 + word.size() > kLineWidth) {
      out += line + "\n";
      line.assign(kTextColumn, ' ');
      first = true;
    }
    if (!first) line += ' ';
    line += word;
    first = false;
    at = end + 1;
  }
  out += line + "\n";
}

}  // namespace

std::string helpText() {
  std::string out =
      "Usage: tabulon [SWITCH...] [FILE]\n"
      "  or:  tabulon [SWITCH...] --dump-pages FILE\n"
      "Turns line-printer print data (Shift-JIS text with control sequences and\n"
      "extension commands) into finished forms: shows them in a window, prints them\n"
      "through CUPS, or writes PDF or PNG files.\n"
      "\n"
      "A switch begins with \"-\", or with \"/\" when the argument holds no further \"/\"\n"
      "and names no existing file; its letters compare without regard to case. Only\n"
      "the first FILE counts; \"-\" reads the print data from standard input (with -p\n"
      "and --dump-pages). A FILE alone opens it in a window.\n"
      "\n"
      "Switches:\n";
  for (const SwitchSpec& s : switchTable()) addEntry(out, "-" + std::string(s.name) + std::string(s.argument), s.help);
  out += "\nOptions:\n";
  for (const LongOptionSpec& o : longOptionTable()) {
    std::string option(o.name);
    if (!o.argument.empty()) option += " " + std::string(o.argument);
    addEntry(out, option, o.help);
  }
  out += "\nExit status:\n";
  addEntry(out, std::to_string(kExitOk), "success");
  addEntry(out, std::to_string(kExitFailed), "the file could not be opened or read, or the print job failed");
  addEntry(out, std::to_string(kExitUsage), "the command line could not be used");
  addEntry(out, std::to_string(kExitNotAvailable), "the run mode needs windows and there is no display");
  out += "\nEnvironment:\n";
  addEntry(out, "TABULON_PROFILE",
           "the settings database; default ${XDG_CONFIG_HOME:-~/.config}/NORVEX/Tabulon/profile.db");
  addEntry(out, "CUPS_SERVER", "the print server whose queues are the printers");
  out += "\nExamples:\n";
  addEntry(out, "tabulon -p -eOUT.pdf DATA.TXT", "print DATA.TXT with its form setting into OUT.pdf");
  addEntry(out, "tabulon -p2,4 -cURIAGE DATA.TXT", "print pages 2 to 4 with the form setting URIAGE");
  addEntry(out, "app | tabulon -p -", "print the data a program writes");
  return out;
}

std::string versionText() {
  return "tabulon " TABULON_VERSION "\n";
}

}  // namespace tabulon::app
