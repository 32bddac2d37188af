/*
 * Builds the help text section by section: translated headings, then entries laid out in two
 * columns. Switches and options come from the same tables that the command-line parser walks, so a
 * new table row shows up here without further work. Exit codes, environment variables and examples
 * are written out by hand and must be kept in step with the program.
 */
#include "app/help_text.h"

#include "app/startup_options.h"
#include "app/tabulon_app.h"
#include "app/translation.h"

#ifndef TABULON_VERSION
// Has to be a string literal, since versionText joins it to its neighbours at compile time.
#define TABULON_VERSION "0"
#endif

namespace tabulon::app {

namespace {

// Both widths count terminal columns, from 0; the text column includes the two-space indent.
constexpr size_t kTextColumn = 22;
constexpr size_t kLineWidth = 79;

// Columns a UTF-8 text takes on a terminal: a character of three or more
// bytes (kana, kanji) takes two.
size_t columns(std::string_view text) {
  size_t n = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    // Continuation bytes add nothing, so each character is counted once, at its lead byte. A kanji
    // followed by "A" gives 2 + 1 = 3.
    if ((b & 0xC0) == 0x80) continue;
    n += b >= 0xE0 ? 2 : 1;
  }
  return n;
}

// One entry: the option at two spaces, its text from kTextColumn, wrapped
// at word boundaries.
void addEntry(std::string& out, const std::string& option, std::string_view text) {
  std::string line = "  " + option;
  // Keeps at least two spaces between option and text. An option of 18 bytes still fits (2 + 18 +
  // 2 = 22); one of 19 gets a line of its own, with the text starting on the next. The size is in
  // bytes, which equals columns only for ASCII options.
  if (line.size() + 2 > kTextColumn) {
    out += line + "\n";
    line.clear();
  }
  // Pads after the option, or makes a blank indent when the option has already been written out.
  line.resize(kTextColumn, ' ');
  size_t at = 0;
  bool first = true;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(at, end - at);
    // A line may fill exactly 79 columns. The first word on a line is placed whatever its width,
    // so an overlong word does not leave a blank line before it.
    if (!first && columns(line) + 1 + columns(word) > kLineWidth) {
      out += line + "\n";
      line.assign(kTextColumn, ' ');
      first = true;
    }
    if (!first) line += ' ';
    line += word;
    first = false;
    // Steps over the space; after the last word this passes the end of the text and stops the
    // loop.
    at = end + 1;
  }
  out += line + "\n";
}

}  // namespace

std::string helpText() {
  // The whole usage text is one message, and the catalogue finds messages by exact comparison, so
  // changing a single character here loses its translation until the catalogue entry is changed
  // too.
  std::string out = translate("tabulon",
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
      "\n");
  out += translate("tabulon", "Switches:") + "\n";
  // A switch and its argument are joined without a space, as they are typed: "-p[RANGE]". The help
  // text is handed over as a bare pointer, so table entries must be NUL-terminated literals.
  for (const SwitchRule& s : switchTable())
    addEntry(out, "-" + std::string(s.name) + std::string(s.argument), translate("tabulon", s.help.data()));
  out += "\n" + translate("tabulon", "Options:") + "\n";
  for (const LongOptionRule& o : longOptionTable()) {
    std::string option(o.name);
    // Long options show a space before their value, as in "--dpi N".
    if (!o.argument.empty()) option += " " + std::string(o.argument);
    addEntry(out, option, translate("tabulon", o.help.data()));
  }
  out += "\n" + translate("tabulon", "Exit status:") + "\n";
  addEntry(out, std::to_string(kExitOk), translate("tabulon", "success"));
  addEntry(out, std::to_string(kExitFailed),
           translate("tabulon", "the file could not be opened or read, or the print job failed"));
  addEntry(out, std::to_string(kExitUsage), translate("tabulon", "the command line could not be used"));
  addEntry(out, std::to_string(kExitNotAvailable),
           translate("tabulon", "the run mode needs windows and there is no display"));
  out += "\n" + translate("tabulon", "Environment:") + "\n";
  addEntry(out, "TABULON_PROFILE",
           translate("tabulon", "the settings database; default ${XDG_CONFIG_HOME:-~/.config}/NORVEX/Tabulon/profile.db"));
  addEntry(out, "CUPS_SERVER", translate("tabulon", "the print server whose queues are the printers"));
  out += "\n" + translate("tabulon", "Examples:") + "\n";
  addEntry(out, "tabulon -p -eOUT.pdf DATA.TXT", translate("tabulon", "print DATA.TXT with its form setting into OUT.pdf"));
  addEntry(out, "tabulon -p2,4 -cURIAGE DATA.TXT",
           translate("tabulon", "print pages 2 to 4 with the form setting URIAGE"));
  addEntry(out, "app | tabulon -p -", translate("tabulon", "print the data a program writes"));
  return out;
}

std::string versionText() {
  return "tabulon " TABULON_VERSION "\n";
}

}  // namespace tabulon::app
