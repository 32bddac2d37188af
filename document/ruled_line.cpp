/*
 * Completes ruled lines in a page of text: where a horizontal run meets vertical pieces in the
 * lines above and below, the cell between them is replaced by the one that joins them. Neighbours
 * are compared by display column on plain forms of the lines, with control sequences dropped and
 * tabs expanded. The chosen cell is then written into the raw line, which keeps its control
 * sequences. All lookups use a copy of the page taken at the start, so a finished line never
 * influences the next. The document overload supplies tab width and control table, then stores the
 * page back.
 */
#include "document/ruled_line.h"

#include <algorithm>

#include "document/command_record.h"
#include "document/tabulon_doc.h"
#include "text/cp932.h"

namespace tabulon::document {
namespace {

using text::cp932IsLeadByte;

// A byte at a signed position; positions outside the text read as 0.
unsigned char byteAt(std::string_view s, long long i) {
  return (i >= 0 && static_cast<std::size_t>(i) < s.size()) ? static_cast<unsigned char>(s[static_cast<std::size_t>(i)]) : 0;
}

// The two bytes at i and i + 1 as one code, high byte first.
unsigned codeAt(std::string_view s, long long i) {
  // At the last byte the low half is 0, and a negative position reads as 0, so callers may look
  // past either end of a line.
  return (static_cast<unsigned>(byteAt(s, i)) << 8) | byteAt(s, i + 1);
}

// Arm weight: 0 none, 1 thin, 2 thick. Any code other than the two straight pieces gives 0, other
// ruled cells included.
int horizontalArm(unsigned code) {
  return code == kRuleHorizontalThin ? 1 : code == kRuleHorizontalThick ? 2 : 0;
}
int verticalArm(unsigned code) {
  return code == kRuleVerticalThin ? 1 : code == kRuleVerticalThick ? 2 : 0;
}
bool isVertical(unsigned code) { return verticalArm(code) != 0; }
bool isHorizontal(unsigned code) { return horizontalArm(code) != 0; }

// Columns a double-byte code takes: ruled cells and their neighbours in
// 0x8540-0x869E are half-width.
int doubleByteColumns(unsigned code) { return (code >= 0x8540 && code <= 0x869E) ? 1 : 2; }

// Length of the control sequence starting at `pos` (the ESC byte and the
// bytes its entry matched), 0 when there is none.
std::size_t controlSequenceAt(std::string_view line, std::size_t pos, const RuledLineSyntax& syntax) {
  const auto b = static_cast<unsigned char>(line[pos]);
  if (b != syntax.escByte && b != 0x1B) return 0;
  if (!syntax.matchControl) return 0;
  const std::optional<std::size_t> used = syntax.matchControl(line.substr(pos + 1));
  if (!used) return 0;
  // The matcher's count is capped at what is left of the line, so a caller that skips the sequence
  // cannot step past the end.
  return 1 + std::min(*used, line.size() - pos - 1);
}

// Blanks a tab stands for at display column `column`.
int tabWidth(int tabs, int column) { return tabs > 0 ? tabs - column % tabs : 1; }

// The four arms are the digits of a base-3 number, left first, giving 0 to 80. Thin left and right
// with a thick arm below is 27 + 0 + 3 + 2 = 32. Callers treat a result of 0 as "leave the cell
// alone".
unsigned completionCell(int left, int up, int right, int down) {
  return kCompletionTable[static_cast<std::size_t>(27 * left + 9 * up + 3 * right + down)];
}

// The neighbour cell in another plain line at display column `column`.
unsigned cellAtColumn(std::string_view plain, int column) {
  const std::optional<std::size_t> pos = positionOfColumn(plain, column);
  if (!pos) return 0;
  return codeAt(plain, static_cast<long long>(*pos));
}

bool holdsRuledCell(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (!cp932IsLeadByte(static_cast<unsigned char>(line[i]))) continue;
    if (isRuledCell(codeAt(line, static_cast<long long>(i)))) return true;
    // Steps over the trail byte, which could otherwise pass for a lead byte and pair with the
    // wrong neighbour.
    ++i;
  }
  return false;
}

// Passes each percentage on once.
class Percent {
 public:
  // The total must not be 0, because report() divides by it.
  Percent(ProgressReporter* progress, std::size_t total) : progress_(progress), total_(total) {}
  void report(std::size_t done) {
    if (!progress_) return;
    // The cap matters because the caller adds a plain-text position, which expanded tabs can push
    // beyond the line's byte count.
    const int p = static_cast<int>(std::min<std::size_t>(done * 100 / total_, 100));
    if (p == last_) return;
    last_ = p;
    progress_->setProgress(p);
  }

 private:
  ProgressReporter* progress_;
  std::size_t total_;
  int last_ = -1;
};

}  // namespace

std::string plainForm(std::string_view line, const RuledLineSyntax& syntax) {
  std::string plain;
  plain.reserve(line.size());
  int column = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    if (const std::size_t control = controlSequenceAt(line, i, syntax)) {
      i += control;
      continue;
    }
    const auto b = static_cast<unsigned char>(line[i]);
    if (b == '\t') {
      // A tab runs to the next stop: with 8 columns per stop, a tab at column 10 becomes 6 blanks.
      const int blanks = tabWidth(syntax.tabs, column);
      plain.append(static_cast<std::size_t>(blanks), ' ');
      column += blanks;
      ++i;
    } else if (cp932IsLeadByte(b) && i + 1 < line.size()) {
      column += doubleByteColumns(codeAt(line, static_cast<long long>(i)));
      plain.append(line.substr(i, 2));
      i += 2;
    } else {
      plain.push_back(static_cast<char>(b));
      ++column;
      ++i;
    }
  }
  return plain;
}

// Column at which the character starting at byte `pos` begins. Bytes and columns differ because a
// ruled cell takes two bytes but one column.
int displayColumn(std::string_view plain, std::size_t pos) {
  int column = 0;
  std::size_t i = 0;
  while (i < pos && i < plain.size()) {
    if (cp932IsLeadByte(static_cast<unsigned char>(plain[i])) && i + 1 < plain.size()) {
      column += doubleByteColumns(codeAt(plain, static_cast<long long>(i)));
      i += 2;
    } else {
      ++column;
      ++i;
    }
  }
  return column;
}

// Reverse of displayColumn() for character starts. A column at or past the end of the line gives
// nullopt, which cellAtColumn() turns into 0, meaning no arm.
std::optional<std::size_t> positionOfColumn(std::string_view plain, int column) {
  int at = 0;
  std::size_t i = 0;
  while (i < plain.size()) {
    if (at == column) return i;
    if (at > column) return std::nullopt;  // the column is the second half of a wide character
    if (cp932IsLeadByte(static_cast<unsigned char>(plain[i])) && i + 1 < plain.size()) {
      at += doubleByteColumns(codeAt(plain, static_cast<long long>(i)));
      i += 2;
    } else {
      ++at;
      ++i;
    }
  }
  return std::nullopt;
}

// Walks the raw line while counting positions as plainForm() would, so `plainPos` refers to the
// plain form of the line as it is now, earlier insertions included.
void writeCell(std::string& line, std::size_t plainPos, unsigned code, const RuledLineSyntax& syntax) {
  const char cell[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
  std::size_t plain = 0;    // plain position of the character at i
  int column = 0;           // its display column (for tab stops)
  std::size_t afterLast = 0;  // byte after the last character outside control sequences
  std::size_t i = 0;
  while (i < line.size()) {
    if (const std::size_t control = controlSequenceAt(line, i, syntax)) {
      i += control;
      continue;
    }
    const auto b = static_cast<unsigned char>(line[i]);
    if (b == '\t') {
      const auto blanks = static_cast<std::size_t>(tabWidth(syntax.tabs, column));
      if (plainPos >= plain && plainPos < plain + blanks) {
        // The blank to replace is one of the tab's: spell the tab out so
        // the cell lands on the column the neighbours were compared at.
        std::string spelled(blanks, ' ');
        // One blank gives way to two bytes: a tab of 4 blanks hit at its third becomes two blanks,
        // the cell and one blank.
        spelled.replace(plainPos - plain, 1, cell, 2);
        line.replace(i, 1, spelled);
        return;
      }
      plain += blanks;
      column += static_cast<int>(blanks);
      afterLast = ++i;
      continue;
    }
    const std::size_t length = (cp932IsLeadByte(b) && i + 1 < line.size()) ? 2 : 1;
    if (plain == plainPos) {
      line.replace(i, length, cell, 2);
      return;
    }
    plain += length;
    column += length == 2 ? doubleByteColumns(codeAt(line, static_cast<long long>(i))) : 1;
    i += length;
    afterLast = i;
  }
  // The position lies past the last character, so the cell goes directly after it and ahead of any
  // trailing control sequences.
  line.insert(afterLast, cell, 2);
}

void completeRuledLines(std::vector<std::string>& lines, const RuledLineSyntax& syntax,
                        ProgressReporter* progress) {
  if (lines.empty()) return;
  const std::vector<std::string> copy = lines;
  std::size_t total = 0;
  for (const auto& line : copy) total += line.size();
  // Also keeps Percent from dividing by zero; returning before beginProgress() leaves no progress
  // display open.
  if (total == 0) return;
  if (progress) progress->beginProgress(kCompletionProgressText);
  Percent percent(progress, total);

  auto isRecord = [&](std::size_t j) { return isCommandRecord(copy[j]); };

  std::size_t done = 0;
  // `done` grows by the size of the original line, in the loop header so that skipped lines count
  // too.
  for (std::size_t i = 0; i < copy.size(); done += copy[i].size(), ++i) {
    percent.report(done);
    if (!holdsRuledCell(copy[i])) continue;

    std::optional<std::size_t> above, below;
    // Command records are passed over, so lines separated only by records still join.
    for (std::size_t j = i; j-- > 0;)
      if (!isRecord(j)) { above = j; break; }
    for (std::size_t j = i + 1; j < copy.size(); ++j)
      if (!isRecord(j)) { below = j; break; }
    const bool aboveEmpty = !above || copy[*above].empty();
    const bool belowEmpty = !below || copy[*below].empty();
    if (aboveEmpty && belowEmpty) continue;

    const std::string a = above ? plainForm(copy[*above], syntax) : std::string();
    // The added blank lets a vertical piece just beyond the end of this line extend it by a cell.
    const std::string c = plainForm(copy[i], syntax) + ' ';
    const std::string bl = below ? plainForm(copy[*below], syntax) : std::string();
    std::string w = copy[i];
    // Extra bytes `w` has gained over `c`. If the blanks at 3 and 7 are both filled, the second is
    // written at 8.
    std::size_t shift = 0;

    for (std::size_t m = 0; m < c.size(); ++m) {
      percent.report(done + m);
      const auto mm = static_cast<long long>(m);
      const auto b = static_cast<unsigned char>(c[m]);
      const unsigned here = codeAt(c, mm);
      if (b == ' ') {
        const int column = displayColumn(c, m);
        const unsigned up = cellAtColumn(a, column), down = cellAtColumn(bl, column);
        if (isVertical(up) || isVertical(down)) {
          // A blank is one byte, so the right neighbour starts at m + 1; for a two-byte cell it
          // starts at m + 2. The left one is read at m - 2 in both cases.
          const unsigned cell = completionCell(horizontalArm(codeAt(c, mm - 2)), verticalArm(up),
                                               horizontalArm(codeAt(c, mm + 1)), verticalArm(down));
          if (cell != 0) {
            writeCell(w, m + shift, cell, syntax);
            ++shift;  // one blank became two bytes
          }
        }
      } else if (isHorizontal(here) || isRuledCell(here)) {
        const int column = displayColumn(c, m);
        const unsigned up = cellAtColumn(a, column), down = cellAtColumn(bl, column);
        // A horizontal piece is only joined to vertical neighbours; any
        // other ruled cell is rebuilt from its neighbours whatever they are.
        if (!isHorizontal(here) || isVertical(up) || isVertical(down)) {
          const unsigned cell = completionCell(horizontalArm(codeAt(c, mm - 2)), verticalArm(up),
                                               horizontalArm(codeAt(c, mm + 2)), verticalArm(down));
          // Two bytes replace two, so `shift` stays as it is.
          if (cell != 0) writeCell(w, m + shift, cell, syntax);
        }
        ++m;
      } else if (cp932IsLeadByte(b)) {
        ++m;
      }
    }
    lines[i] = std::move(w);
  }
  if (progress) progress->endProgress();
}

void completeRuledLines(CTabulonDoc& doc, int page, bool showProgress) {
  // Pages count from 1.
  if (page < 1 || page > doc.pageCount()) return;
  RuledLineSyntax syntax;
  syntax.tabs = doc.formSetting().Tabs;
  syntax.escByte = doc.escByte();
  const ControlTable& table = doc.controlTable();
  // The table is captured by reference; the matcher is used only during this call.
  syntax.matchControl = [&table](std::string_view afterEsc) -> std::optional<std::size_t> {
    ControlMatch m;
    if (table.firstMatch(afterEsc, &m) < 0) return std::nullopt;
    return m.used;
  };
  std::vector<std::string> lines = doc.page(page).copyLines();
  completeRuledLines(lines, syntax, showProgress ? doc.environment().progress : nullptr);
  doc.rewritePage(page, lines);
}

}  // namespace tabulon::document
