// Ruled-line completion: rewrites the ruled cells of a page so that each
// connects to the straight pieces around it (a horizontal piece between
// vertical ones becomes a cross or a junction, a blank between two
// vertical pieces becomes a vertical piece, ...). Every decision is taken
// on a copy of the page as it was, so a cell written into one line never
// influences another.
//
// Lines are looked at column by column in their plain form: control
// sequences removed, tabs expanded to spaces. Cells are written back into
// the real line at the same plain position, control sequences kept.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/progress.h"

namespace tabulon::document {

// The straight pieces and their arm weights (1 thin, 2 thick).
inline constexpr unsigned kRuleHorizontalThin = 0x8643;
inline constexpr unsigned kRuleHorizontalThick = 0x8644;
inline constexpr unsigned kRuleVerticalThin = 0x8645;
inline constexpr unsigned kRuleVerticalThick = 0x8646;

// The cell to write for arms (left, up, right, down), each 0 none, 1 thin,
// 2 thick, at 27 * left + 9 * up + 3 * right + down; 0 = no cell (the
// position keeps what it holds).
inline constexpr std::array<std::uint16_t, 81> kCompletionTable{
    // right, down = 0,0 0,1 0,2 1,0 1,1 1,2 2,0 2,1 2,2
         0,      0,      0,      0, 0x864F, 0x8651,      0, 0x8650, 0x8652,  // left, up = 0,0
         0, 0x8645, 0x8646, 0x8657, 0x865F, 0x8662, 0x8658, 0x8660, 0x8665,  // left, up = 0,1
         0, 0x8646, 0x8646, 0x8659, 0x8661, 0x8663, 0x865A, 0x8664, 0x8666,  // left, up = 0,2
         0, 0x8653, 0x8655, 0x8643, 0x866F, 0x8673, 0x8644, 0x8671, 0x8675,  // left, up = 1,0
    0x865B, 0x8667, 0x866A, 0x8677, 0x8680, 0x8685, 0x8679, 0x8682, 0x868A,  // left, up = 1,1
    0x865D, 0x8669, 0x866B, 0x867B, 0x8684, 0x8686, 0x867D, 0x8688, 0x868E,  // left, up = 1,2
         0, 0x8654, 0x8656, 0x8644, 0x8670, 0x8674, 0x8644, 0x8672, 0x8676,  // left, up = 2,0
    0x865C, 0x8668, 0x866D, 0x8678, 0x8681, 0x8689, 0x867A, 0x8683, 0x868C,  // left, up = 2,1
    0x865E, 0x866C, 0x866E, 0x867C, 0x8687, 0x868D, 0x867E, 0x868B, 0x868F,  // left, up = 2,2
};

// True for the ruled-cell codes 0x8643-0x868F and 0x86A2-0x86ED.
constexpr bool isRuledCell(unsigned code) {
  return (code >= 0x8643 && code <= 0x868F) || (code >= 0x86A2 && code <= 0x86ED);
}

// How the lines of a page are read.
struct RuledLineSyntax {
  int tabs = 8;                  // tab stops every `tabs` columns; 0: a tab counts as one blank
  unsigned char escByte = 0x1B;  // the form's ESC byte (0x1B introduces a sequence too)
  // Number of bytes after an ESC byte that the first matching control-code
  // entry covers; nothing when no entry matches (the ESC byte then stays
  // as an ordinary byte).
  std::function<std::optional<std::size_t>(std::string_view afterEsc)> matchControl;
};

// Status text while a page is completed (UTF-8).
inline constexpr std::string_view kCompletionProgressText = "罫線補完中です";

// The line with its control sequences removed and tabs expanded.
std::string plainForm(std::string_view line, const RuledLineSyntax& syntax);

// Display column of byte position `pos` of a plain line: codes 0x8540 to
// 0x869E count 1 column, other double-byte characters 2, single bytes 1.
int displayColumn(std::string_view plain, std::size_t pos);

// The byte position of display column `column` in a plain line; nothing
// when the column lies past the end or on the second half of a
// double-width character.
std::optional<std::size_t> positionOfColumn(std::string_view plain, int column);

// Writes a two-byte cell into a real line at plain position `plainPos`,
// replacing the character there; past the end it goes after the last
// character that is not part of a control sequence. A position inside a
// tab's blanks expands that tab into blanks first.
void writeCell(std::string& line, std::size_t plainPos, unsigned code, const RuledLineSyntax& syntax);

// Completes the ruled cells of a page in place. `progress` (may be null)
// hears of it when the page holds any text.
void completeRuledLines(std::vector<std::string>& lines, const RuledLineSyntax& syntax,
                        ProgressReporter* progress);

class CTabulonDoc;
// Completes page `page` (1-based) of a document with its Tabs, ESC byte
// and control-code table; progress goes to the document's reporter when
// `showProgress` is on. Pages out of range are left alone. The caller
// sets the page's completion mark.
void completeRuledLines(CTabulonDoc& doc, int page, bool showProgress);

}  // namespace tabulon::document
