/*
 * Checks how the page renderer turns lines with ESC codes into drawing calls: positions, fonts,
 * line advances, ruled lines, shading and page-level rules. The tests put lines and form settings
 * into a FakeSource, and draw runs its page on a RecordingSurface whose text log is compared with
 * exact calls. The page font is selected first and the font from before the page is put back last,
 * so font checks count from one of those ends. Fonts, completion marks and lines live in the
 * source, so they carry over when a test draws it twice.
 */
#include "render/page_renderer.h"

#include <gtest/gtest.h>

#include <utility>

#include "render/render_context.h"
#include "render/tests/fake_source.h"
#include "render/tests/recording_surface.h"

namespace tabulon::render {
namespace {

using testing::FakeSource;
using testing::RecordingSurface;
using Calls = std::vector<std::string>;

// Kept apart from the text after it: in one literal the hex escape would swallow letters such as
// the e of e22 or the C of C0.
const std::string ESC = "\x1B";

Calls draw(FakeSource& source, const char* prefix, SurfaceKind kind = SurfaceKind::Screen,
           RecordingSurface* surfaceOut = nullptr) {
  RecordingSurface local;
  RecordingSurface& surface = surfaceOut ? *surfaceOut : local;
  testing::drawPage(surface, source, kind);
  return surface.callsOf(prefix);
}

// Fractions are carried and cut at the end: five half-width margin columns are 37.5 and draw at
// 37, yet the next column is at 45. Two margin lines are 33.3, and one more line makes 50.
TEST(PageRenderer, LinesAndCharactersLieOnTheGrid) {
  struct Case {
    const char* name;
    int fontKind, xPitch, leftMargin, upMargin, zoom;
    Calls expected;
  };
  const Case cases[] = {
      {"pica", 0, 0, 0, 0, 100, {"textOut 0 0 A", "textOut 10 0 B", "textOut 0 -16 C"}},
      {"zoom 200", 0, 0, 0, 0, 200, {"textOut 0 0 A", "textOut 20 0 B", "textOut 0 -32 C"}},
      {"left margin in pica columns", 0, 0, 5, 0, 100, {"textOut 50 0 A", "textOut 60 0 B", "textOut 50 -16 C"}},
      {"left margin in half-width columns", 1, 0, 5, 0, 100, {"textOut 37 0 A", "textOut 45 0 B", "textOut 37 -16 C"}},
      {"top margin in lines of 1/6 inch", 0, 0, 0, 2, 100, {"textOut 0 -33 A", "textOut 10 -33 B", "textOut 0 -50 C"}},
      {"half-width spacing 1 (3/37 inch)", 1, 1, 0, 0, 100, {"textOut 0 0 A", "textOut 8 0 B", "textOut 0 -16 C"}},
      {"image spacing 0 (1/20 inch)", 2, 0, 0, 0, 100, {"textOut 0 0 A", "textOut 5 0 B", "textOut 0 -16 C"}},
      {"font kind 3 as pica", 3, 0, 0, 0, 100, {"textOut 0 0 A", "textOut 10 0 B", "textOut 0 -16 C"}},
  };
  for (const Case& c : cases) {
    FakeSource source({"AB", "C"});
    source.form.FontKind = c.fontKind;
    source.form.XPitch = c.xPitch;
    source.form.LeftMargin = c.leftMargin;
    source.form.UpMargin = c.upMargin;
    source.zoomValue = c.zoom;
    EXPECT_EQ(draw(source, "textOut"), c.expected) << c.name;
  }
}

TEST(PageRenderer, PitchAddsUpInSinglePrecision) {
  FakeSource source({"ABCD"});
  source.form.FontKind = 1;
  source.form.XPitch = 1;  // 81.081 thousandths per column
  EXPECT_EQ(draw(source, "textOut"), (Calls{"textOut 0 0 A", "textOut 8 0 B", "textOut 16 0 C", "textOut 24 0 D"}));
}

// The first digit after e scales the height and the second the width, so e32 turns 15 by 8 into 45
// by 16. R counts turns in steps of 900.
TEST(PageRenderer, FontFollowsUnitsFactorsAndStyle) {
  struct Case {
    const char* name;
    std::string line;
    int fontKind;
    std::string lastFont;
  };
  const Case cases[] = {
      {"page start pica", "A", 0, "selectFont Mincho h=15 w=8 esc=0 wt=400"},
      {"page start image", "A", 2, "selectFont Mincho h=14 w=5 esc=0 wt=400"},
      {"bold", ESC + "!A", 0, "selectFont Mincho h=15 w=8 esc=0 wt=700"},
      {"italic", ESC + "IA", 0, "selectFont Mincho h=15 w=8 esc=0 wt=400 italic"},
      {"quadruple", ESC + "e22A", 0, "selectFont Mincho h=30 w=16 esc=0 wt=400"},
      {"enlarge 3 x 2", ESC + "e32A", 0, "selectFont Mincho h=45 w=16 esc=0 wt=400"},
      {"image code", ESC + "\xB6" "DI0 A", 0, "selectFont Mincho h=14 w=5 esc=0 wt=400"},
      {"pica code", ESC + "\xB6" "DI0 " + ESC + "\xB6" "DP  A", 0, "selectFont Mincho h=15 w=8 esc=0 wt=400"},
      {"rotation 1", ESC + "R1A", 0, "selectFont Mincho h=15 w=8 esc=900 wt=400"},
      {"rotation 3 by argument", ESC + "R3A", 0, "selectFont Mincho h=15 w=8 esc=2700 wt=400"},
  };
  for (const Case& c : cases) {
    FakeSource source({c.line});
    source.form.FontKind = c.fontKind;
    Calls fonts = draw(source, "selectFont");
    ASSERT_GE(fonts.size(), 2u) << c.name;
    EXPECT_EQ(fonts[fonts.size() - 2], c.lastFont) << c.name;  // the last is the restore
  }
}

// A stands at 0 whatever the pitch, so the x of B is the advance itself: 75 thousandths of an inch
// are 7.5 units, cut to 7.
TEST(PageRenderer, PitchCodesChangeOnlyTheAdvance) {
  struct Case {
    std::string code;
    int secondX;
  };
  const Case cases[] = {
      {"\xB6" "DH0 ", 7},  {"\xB6" "DH3 ", 9},  {"\xB6" "DH1 ", 8},  // fixed 75, 93, 81
      {"\xB6" "DI2 ", 6},  {"\xB6" "DP  ", 10},
  };
  for (const Case& c : cases) {
    FakeSource source({ESC + c.code + "AB"});
    Calls out = draw(source, "textOut");
    ASSERT_EQ(out.size(), 2u) << c.code;
    EXPECT_EQ(out[1], "textOut " + std::to_string(c.secondX) + " 0 B") << c.code;
  }
}

// B is two cells high and makes the line two pitches high, so A and C sit one pitch lower at -16
// and D follows at -33. With FontBaseLine 1 the tops line up at 0 instead, and the line advance
// stays the same.
TEST(PageRenderer, TallCellsShareTheBottomOfTheLine) {
  FakeSource source({"A" + ESC + "e21B" + ESC + "e11C", "D"});
  EXPECT_EQ(draw(source, "textOut"),
            (Calls{"textOut 0 -16 A", "textOut 10 0 B", "textOut 20 -16 C", "textOut 0 -33 D"}));
  source.form.FontBaseLine = 1;
  EXPECT_EQ(draw(source, "textOut"),
            (Calls{"textOut 0 0 A", "textOut 10 0 B", "textOut 20 0 C", "textOut 0 -33 D"}));
}

// Line pitch counts 1/120 inch: T30 is 25 units, so the next line starts at -25, and after two
// such lines at -50. A line of codes alone still takes a full pitch, while a $$ line takes none.
TEST(PageRenderer, LineAdvances) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::string last;
  };
  const Case cases[] = {
      {"control codes only", {ESC + "!" + ESC + "X", "A"}, "textOut 0 -16 A"},
      {"comment takes no space", {"$$ note", "A"}, "textOut 0 0 A"},
      {"line pitch code changes its own line", {ESC + "T30" "B", "A"}, "textOut 0 -25 A"},
      {"line pitch stays for the next lines", {ESC + "T30", "B", "A"}, "textOut 0 -50 A"},
      {"double height advances two pitches", {ESC + "e21B" + ESC + "e11", "A"}, "textOut 0 -33 A"},
      {"line starting tall stays tall", {ESC + "e21", "B", ESC + "e11A"}, "textOut 0 -66 A"},
  };
  for (const Case& c : cases) {
    FakeSource source(c.lines);
    Calls out = draw(source, "textOut");
    ASSERT_FALSE(out.empty()) << c.name;
    EXPECT_EQ(out.back(), c.last) << c.name;
  }
}

// The angle is negated for a preview or when the source reports reverse rotation. The two do not
// cancel out: a reverse preview is still -900.
TEST(PageRenderer, RotationSetsAlignmentAndEscapementSign) {
  struct Case {
    const char* name;
    SurfaceKind kind;
    bool reverse;
    int escapement;
  };
  const Case cases[] = {
      {"screen", SurfaceKind::Screen, false, 900},   {"printer", SurfaceKind::Printer, false, 900},
      {"preview", SurfaceKind::Preview, false, -900}, {"reverse screen", SurfaceKind::Screen, true, -900},
      {"reverse printer", SurfaceKind::Printer, true, -900}, {"reverse preview", SurfaceKind::Preview, true, -900},
  };
  for (const Case& c : cases) {
    FakeSource source({ESC + "R1A"});
    source.reverse = c.reverse;
    RecordingSurface surface;
    draw(source, "", c.kind, &surface);
    const Calls fonts = surface.callsOf("selectFont");
    EXPECT_EQ(fonts[1], "selectFont Mincho h=15 w=8 esc=" + std::to_string(c.escapement) + " wt=400") << c.name;
  }
  const unsigned expected[] = {0, 8, 10, 2};
  for (int r = 0; r < 4; ++r) {
    FakeSource source({ESC + "R" + std::to_string(r) + "A"});
    // Unlike the font, the alignment is not put back at the end of the page, so the last call is
    // the one the rotation code caused.
    Calls aligns = draw(source, "setTextAlign");
    EXPECT_EQ(aligns.back(), "setTextAlign " + std::to_string(expected[r])) << r;
  }
}

TEST(PageRenderer, RotatedDoubleWidthAdvancesOnePitchWithTallCells) {
  // Rotation 1: the width factor is the vertical factor (1), the height
  // factor the horizontal one (2). With an underline the cell height shows.
  FakeSource source({ESC + "R1" + ESC + "e12" + ESC + "XAB"});
  source.form.FontBaseLine = 1;
  RecordingSurface surface;
  draw(source, "", SurfaceKind::Screen, &surface);
  EXPECT_EQ(surface.callsOf("textOut"), (Calls{"textOut 0 0 A", "textOut 10 0 B"}));
  // underline at y + 2 x 20 x 15 / 16 = 37 (line space) -> -30
  EXPECT_EQ(surface.callsOf("lineTo"), (Calls{"lineTo 10 -30", "lineTo 20 -30"}));
}

// A ruled character is drawn as strokes from the cell edges to the middle at 5 -8, not as text,
// and the pen is set again for each stroke. The cross shows their order: left, right, upper,
// lower.
TEST(PageRenderer, RuledCellsAreSegments) {
  struct Case {
    const char* name;
    std::string cell;
    Calls lines;  // setPen/moveTo/lineTo of the cell
  };
  const Case cases[] = {
      {"thin horizontal", "\x86\x43",
       {"setPen solid 1 000000", "moveTo 0 -8", "lineTo 5 -8", "setPen solid 1 000000", "moveTo 10 -8", "lineTo 5 -8"}},
      {"second range", "\x86\xA2",
       {"setPen solid 1 000000", "moveTo 0 -8", "lineTo 5 -8", "setPen solid 1 000000", "moveTo 10 -8", "lineTo 5 -8"}},
      {"thin vertical", "\x86\x45",
       {"setPen solid 1 000000", "moveTo 5 0", "lineTo 5 -8", "setPen solid 1 000000", "moveTo 5 -8", "lineTo 5 -16"}},
      {"thick vertical reaches the extended bottom", "\x86\x46",
       {"setPen solid 2 000000", "moveTo 5 0", "lineTo 5 -8", "setPen solid 2 000000", "moveTo 5 -8", "lineTo 5 -17"}},
      {"thin cross 0x8680", "\x86\x80",
       {"setPen solid 1 000000", "moveTo 0 -8", "lineTo 5 -8", "setPen solid 1 000000", "moveTo 10 -8", "lineTo 5 -8",
        "setPen solid 1 000000", "moveTo 5 0", "lineTo 5 -8", "setPen solid 1 000000", "moveTo 5 -8", "lineTo 5 -16"}},
      {"corner down-right 0x864F (lower thin, right thin)", "\x86\x4F",
       {"setPen solid 1 000000", "moveTo 10 -8", "lineTo 5 -8", "setPen solid 1 000000", "moveTo 5 -8", "lineTo 5 -16"}},
  };
  for (const Case& c : cases) {
    FakeSource source({c.cell + "A"});
    RecordingSurface surface;
    draw(source, "", SurfaceKind::Screen, &surface);
    Calls lines;
    // The three kinds are picked in one pass because callsOf takes a single prefix, which would
    // lose the order in which pen and strokes alternate.
    for (const auto& call : surface.calls)
      if (call.rfind("setPen", 0) == 0 || call.rfind("moveTo", 0) == 0 || call.rfind("lineTo", 0) == 0)
        lines.push_back(call);
    EXPECT_EQ(lines, c.lines) << c.name;
    EXPECT_EQ(surface.callsOf("textOut"), (Calls{"textOut 10 0 A"})) << c.name;  // one column, two bytes
  }
}

// A half-width character's shade is one unit wider than a pica column, 10 + 1 = 11, and keeps that
// width at a narrower pitch: at 7.5 the second starts at 7 and overlaps the first. A ruled cell
// ends at 10 instead and grows by one unit above and below.
TEST(PageRenderer, ShadingRectangles) {
  struct Case {
    const char* name;
    std::string line;
    int fontKind;
    Calls fills;
  };
  const Case cases[] = {
      {"density by argument", ESC + "M3A", 0, {"fillRect 0 0 11 -16 pattern3 000000/ffffff copy"}},
      {"density 5 fixed entry", ESC + "M5A", 0, {"fillRect 0 0 11 -16 pattern5 000000/ffffff copy"}},
      {"pitch below 100 reaches beyond the advance", ESC + "M1AB", 1,
       {"fillRect 0 0 11 -16 pattern1 000000/ffffff copy", "fillRect 7 0 18 -16 pattern1 000000/ffffff copy"}},
      {"double-byte character", ESC + "M8\x82\xA0", 0, {"fillRect 0 0 21 -16 pattern8 000000/ffffff copy"}},
      {"ruled cell", ESC + "M2\x86\x43", 0, {"fillRect 0 1 10 -17 pattern2 000000/ffffff copy"}},
      {"off again", ESC + "M4A" + ESC + "NB", 0, {"fillRect 0 0 11 -16 pattern4 000000/ffffff copy"}},
      {"density 9 draws none", ESC + "M9A", 0, {}},
  };
  for (const Case& c : cases) {
    FakeSource source({c.line});
    source.form.FontKind = c.fontKind;
    EXPECT_EQ(draw(source, "fillRect"), c.fills) << c.name;
  }
}

TEST(PageRenderer, UnderlineAndTabs) {
  FakeSource source({ESC + "Xabc\tX"});
  RecordingSurface surface;
  draw(source, "", SurfaceKind::Screen, &surface);
  // 15/16 of a 20/120-inch line below the top: 18 line units -> -15
  const Calls moves = surface.callsOf("moveTo"), lines = surface.callsOf("lineTo");
  EXPECT_EQ(moves, (Calls{"moveTo 0 -15", "moveTo 10 -15", "moveTo 20 -15", "moveTo 30 -15", "moveTo 80 -15"}));
  EXPECT_EQ(lines, (Calls{"lineTo 10 -15", "lineTo 20 -15", "lineTo 30 -15", "lineTo 80 -15", "lineTo 90 -15"}));
  EXPECT_EQ(surface.callsOf("textOut").back(), "textOut 80 0 X");  // the tab at column 3 went to column 8

  FakeSource shaded({ESC + "M1a\tb"});
  // With stops every 4 columns the tab at column 1 shades from 10 up to column 4 at 40, plus the
  // one extra unit.
  shaded.form.Tabs = 4;
  EXPECT_EQ(draw(shaded, "fillRect"), (Calls{"fillRect 0 0 11 -16 pattern1 000000/ffffff copy",
                                             "fillRect 10 0 41 -16 pattern1 000000/ffffff copy",
                                             "fillRect 40 0 51 -16 pattern1 000000/ffffff copy"}));
}

TEST(PageRenderer, ControlCodesAndOddBytes) {
  // An ESC that matches no table entry is not dropped: the byte is drawn as a character and takes
  // a column, which pushes A to 20.
  FakeSource unknown({ESC + "QA"});
  EXPECT_EQ(draw(unknown, "textOut"), (Calls{"textOut 0 0 \x1B", "textOut 10 0 Q", "textOut 20 0 A"}));

  FakeSource colour({ESC + "C0aFF10A"});
  EXPECT_EQ(draw(colour, "setTextColor"), (Calls{"setTextColor 000000", "setTextColor 0aff10"}));

  FakeSource ownEsc({"&!A"});  // a form whose ESC byte is "&"
  ownEsc.esc = '&';
  Calls fonts = draw(ownEsc, "selectFont");
  EXPECT_EQ(fonts[1], "selectFont Mincho h=15 w=8 esc=0 wt=700");

  FakeSource userEntry({ESC + "ZZA"});  // entries beyond 37 are skipped without effect
  // auto takes a copy before ZZ is added, so the built-in table stays as it is for other tests.
  // The matched code is consumed, which leaves A at 0.
  userEntry.table = document::ControlTable([] {
    auto t = document::builtinControlTable();
    t.push_back("ZZ");
    return t;
  }());
  EXPECT_EQ(draw(userEntry, "textOut"), (Calls{"textOut 0 0 A"}));
}

TEST(PageRenderer, VisibilitySkipsDrawingButNotLayout) {
  FakeSource source({"ABC"});
  RecordingSurface surface;
  // A reaches 20, short of 25, and is skipped. B reaches 30 and is drawn at its usual 10, so the
  // skipped A still took up its column.
  surface.visibleArea = Rect{25, 0, 100, -100};  // cells reach one column past their advance
  draw(source, "", SurfaceKind::Screen, &surface);
  EXPECT_EQ(surface.callsOf("textOut"), (Calls{"textOut 10 0 B", "textOut 20 0 C"}));
}

TEST(PageRenderer, PagesOutOfRangeDrawNothing) {
  // FakeSource looks pages up with at(), which throws outside the range, so the renderer has to
  // check the number before it asks for lines. The empty log shows that not even a font is
  // selected.
  for (int page : {0, -1, 2}) {
    FakeSource source({"A"});
    source.current = page;
    RecordingSurface surface;
    testing::drawPage(surface, source);
    EXPECT_TRUE(surface.calls.empty()) << page;
  }
}

TEST(PageRenderer, RestoresTheFontSelectedBefore) {
  FakeSource source({ESC + "!A"});
  RecordingSurface surface;
  FontSpec before;
  before.face = "Before";
  before.height = 99;
  // Stands for the font a caller had in use. The bold code changes fonts in mid-page, so the
  // restore must reach back past both of the page's fonts.
  surface.selectFont(before);
  testing::drawPage(surface, source);
  EXPECT_EQ(surface.currentFont(), before);
}

// A surface whose first text call draws another page, as a repaint
// handled while a page prints would.
class ReentrantSurface : public RecordingSurface {
 public:
  FakeSource* source = nullptr;
  Calls nestedText;
  void textOut(int x, int y, std::string_view text) override {
    RecordingSurface::textOut(x, y, text);
    if (source) {
      // Cleared before the nested draw, so that the outer page's second character does not start
      // another one.
      FakeSource* other = std::exchange(source, nullptr);
      RecordingSurface nested;
      // The page is named here because the test helper would draw the source's current page, which
      // is page 1.
      render::drawPage(nested, *other, 2, other->options());
      nestedText = nested.callsOf("textOut");
    }
  }
};

// Both draws use one source at the same time, so layout state shared between them would be
// overwritten. B must still land at 10 after C was drawn at 0.
TEST(PageRenderer, ADrawInsideAnotherDrawsItsOwnPage) {
  FakeSource source({"AB"});
  source.addPage({"C"});
  ReentrantSurface surface;
  surface.source = &source;
  testing::drawPage(surface, source);
  EXPECT_EQ(surface.nestedText, (Calls{"textOut 0 0 C"}));
  EXPECT_EQ(surface.callsOf("textOut"), (Calls{"textOut 0 0 A", "textOut 10 0 B"}));
}

TEST(PageRenderer, CompletesRuledLinesOncePerPage) {
  const std::string V = "\x86\x45", H = "\x86\x43";
  // Neighbours are matched by column, not by byte: V starts at byte 1 and the middle H at byte 2,
  // yet both are in column 1. With strokes arriving from above and below, that H becomes the cross
  // 0x8680.
  FakeSource source({" " + V, H + H + H, " " + V});
  source.form.LineConnect = 1;
  testing::drawPage(*std::make_unique<RecordingSurface>(), source);
  EXPECT_TRUE(source.marks[0]);
  EXPECT_EQ(source.pages[0][1], H + "\x86\x80" + H);
  // A page already marked is not completed again.
  source.pages[0][1] = H + H + H;
  testing::drawPage(*std::make_unique<RecordingSurface>(), source);
  EXPECT_EQ(source.pages[0][1], H + H + H);

  FakeSource off({" " + V, H + H + H, " " + V});
  testing::drawPage(*std::make_unique<RecordingSurface>(), off);
  EXPECT_FALSE(off.marks[0]);
  EXPECT_EQ(off.pages[0][1], H + H + H);
}

TEST(PageRenderer, FontCacheServesRepeatedFonts) {
  // The quote code ends bold, so the page switches between two fonts, each made once. The cache
  // belongs to the source, so a second draw on a new surface creates none.
  FakeSource source({ESC + "!A" + ESC + "\"B" + ESC + "!C" + ESC + "\"D"});
  testing::drawPage(*std::make_unique<RecordingSurface>(), source);
  EXPECT_EQ(source.fonts.created(), 2u);
  testing::drawPage(*std::make_unique<RecordingSurface>(), source);
  EXPECT_EQ(source.fonts.created(), 2u);
}

}  // namespace
}  // namespace tabulon::render
