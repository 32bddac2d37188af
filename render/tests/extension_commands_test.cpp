/*
 * Draws pages of extension commands on a surface that logs its calls as text, and compares the log
 * with exact strings. Most tests go through drawCommands, which turns lines into the records the
 * document stores, puts them on page 1 of a FakeSource, runs the page renderer and returns the
 * logged calls with a given prefix. The scale and record tests call the conversion and parsing
 * functions directly. At zoom 100 coordinates are hundredths of an inch, with y negative down the
 * page. A surface reused for several draws is cleared in between, so that old calls do not mix in.
 */
#include "render/extension_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "render/command_drawing.h"
#include "render/page_renderer.h"
#include "render/tests/bmp_builder.h"
#include "render/tests/fake_source.h"
#include "render/tests/recording_surface.h"

namespace tabulon::render {
namespace {

using testing::commandRecord;
using testing::FakeSource;
using testing::RecordingSurface;
using Calls = std::vector<std::string>;

// Draws a page of extension lines (text after the extension byte) and
// plain text lines (prefixed with "|").
Calls drawCommands(const std::vector<std::string>& lines, const char* prefix, FakeSource* sourceIn = nullptr,
                   SurfaceKind kind = SurfaceKind::Screen, RecordingSurface* surfaceOut = nullptr) {
  // A caller passes its own source to set zoom or margins, or to keep the bitmap cache between
  // draws, and its own surface to check calls of more than one kind.
  FakeSource local;
  FakeSource& source = sourceIn ? *sourceIn : local;
  source.pages[0].clear();
  for (const auto& l : lines) {
    if (!l.empty() && l[0] == '|') {
      source.pages[0].push_back(l.substr(1));
    } else {
      const std::string record = commandRecord(l);
      EXPECT_FALSE(record.empty()) << l;
      source.pages[0].push_back(record);
    }
  }
  RecordingSurface localSurface;
  RecordingSurface& surface = surfaceOut ? *surfaceOut : localSurface;
  testing::drawPage(surface, source, kind);
  return surface.callsOf(prefix);
}

// Without a unit an argument counts tenths of a column or line; m counts tenths of a millimetre
// and i hundredths of an inch. Positions are cut toward zero: two margin lines plus 12 lines are
// 14/6 inch, 233.3, so y is -233.
TEST(ScaleValues, UnitsAndMargins) {
  struct Case {
    const char* text;
    int zoom, leftMargin, upMargin, fontKind;
    int x, y;
  };
  const Case cases[] = {
      {"120", 100, 0, 0, 0, 120, -200},   // 12 columns of 1/10 inch; 12 lines of 1/6 inch
      {"120.", 100, 0, 0, 0, 120, -200},  // the same
      {"120x", 100, 0, 0, 0, 120, -200},  // any other letter: no unit
      {"120i", 100, 0, 0, 0, 120, -120},  // 1.2 inch
      {"120m", 100, 0, 0, 0, 47, -47},    // 12 mm
      {"120", 200, 0, 0, 0, 240, -400},
      {"120", 100, 5, 2, 0, 170, -233},   // measured from the margins
      {"120", 100, 0, 0, 1, 90, -200},    // half-width columns of 3/40 inch
      {"-10", 100, 0, 0, 0, -10, 16},
  };
  for (const Case& c : cases) {
    ScaleContext s;
    s.zoom = c.zoom;
    s.leftMargin = c.leftMargin;
    s.upMargin = c.upMargin;
    s.widthIndex = document::columnWidthIndex(c.fontKind, 0);
    const CommandArgument a = makeArgument(c.text);
    EXPECT_EQ(positionX(s, a), c.x) << c.text;
    EXPECT_EQ(positionY(s, a), c.y) << c.text;
  }
  ScaleContext s;
  EXPECT_EQ(extent(s, makeArgument("100"), document::Axis::X), 100);
  EXPECT_EQ(extent(s, makeArgument("100"), document::Axis::Y), 166);
  EXPECT_EQ(extent(s, makeArgument("100i"), document::Axis::Y), 100);
  EXPECT_EQ(cornerExtent(s, makeArgument("10"), document::Axis::Y), 16);
  // Offsets stay in layout units: thousandths of an inch across and 1/120 inch down. 5m is 0.5 mm
  // or 0.01968 inch, and unlike positions it is rounded, the same way for both signs.
  EXPECT_EQ(moveOffset(s, makeArgument("5m"), document::Axis::X), 20);   // 19.68 rounds up
  EXPECT_EQ(moveOffset(s, makeArgument("10"), document::Axis::Y), 20);   // one line = 20/120 inch
  EXPECT_EQ(moveOffset(s, makeArgument("-5m"), document::Axis::X), -20);
}

// The conversions' results are dropped, since the point is that they return for values at the ends
// of the int range at zoom 400. makeArgument clamps the digits to that range before scaling
// starts.
TEST(ScaleValues, HugeNumbersSaturate) {
  ScaleContext s;
  s.zoom = 400;
  for (const char* text : {"99999999999999999999", "-99999999999999999999", "2147483647i", "-2147483648m"}) {
    const CommandArgument a = makeArgument(text);
    (void)positionX(s, a);
    (void)positionY(s, a);
    (void)extent(s, a, document::Axis::X);
    (void)moveOffset(s, a, document::Axis::Y);
  }
  EXPECT_EQ(makeArgument("99999999999999999999").value, 2147483647);
  EXPECT_EQ(makeArgument("-99999999999999999999").value, -2147483647 - 1);
}

// Command byte 0x0A reads as command 0, and each 0x05 after it starts the next argument, so two in
// a row leave argument 3 empty.
TEST(CommandRecords, ArgumentsAreCutAndRead) {
  const std::string longText(10000, 'A');
  // The literal breaks off before 12m because a hex escape swallows the hex digits that follow it,
  // which would merge 0x05 with the 1 and the 2.
  std::string record = "\x05\x0A\x05" + longText + "\x05" "12m\x05\x05-7";
  auto r = parseCommandRecord(record);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->command, 0);
  EXPECT_EQ(r->arg(1).text.size(), kArgumentLimit);
  EXPECT_EQ(r->arg(2).value, 12);
  EXPECT_EQ(r->arg(2).suffix, 'm');
  EXPECT_TRUE(r->arg(3).empty());
  EXPECT_EQ(r->arg(4).value, -7);
  EXPECT_FALSE(parseCommandRecord("A"));
  EXPECT_TRUE(parseCommandRecord("\x05"
                                 "\x0A"));
  // A double-byte character is never cut in half.
  std::string kana;
  for (int i = 0; i < 200; ++i) kana += "\x82\xA0";
  r = parseCommandRecord("\x05\x0A\x05x" + kana);
  // The x and 127 pairs fill 255 bytes exactly. Without the x the 128th pair would end at 256, so
  // the cut falls back to 254.
  EXPECT_EQ(r->arg(1).text.size(), 255u);
  r = parseCommandRecord("\x05\x0A\x05" + kana);
  EXPECT_EQ(r->arg(1).text.size(), 254u);
}

// The renderer draws what --dump-pages shows: both read a record's command
// and arguments alike, malformed records included.
TEST(CommandRecords, ReadAsTheDocumentSplitsThem) {
  // The lengths count bytes after the escapes are read, such as 2 + 2 + 1 + 1 = 6 in the third
  // row. The last row has nine separators after its command byte, one more than the eight
  // arguments compared.
  const std::string lines[] = {
      std::string("\x05\x0A", 2),
      std::string("\x05\x0A\x05", 3),
      std::string("\x05\x0A" "X1\x05" "2", 6),              // no mark before argument 1
      std::string("\x05\x0B\x05" "a\x05\x05" "c\x05" "d", 9),
      std::string("\x05\x1F\x05\x05\x05\x05\x05\x05\x05\x05\x05" "tenth", 16),
  };
  for (const std::string& line : lines) {
    const auto r = parseCommandRecord(line);
    ASSERT_TRUE(r);
    const document::CommandRecordView view = document::parseCommandRecord(line);
    EXPECT_EQ(r->command, view.command);
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(r->arg(n).text, view.args[static_cast<size_t>(n - 1)]) << n;
  }
}

// TEXT's rectangle is one half-width character wider than its string: Hello is 5 x 10 = 50, so it
// runs from 10 to 70. With R the string ends at x instead, starting at 10 - 50 = -40 with the
// spare 10 on the right. With d, y is the bottom edge, so the top is -16 + 20 = 4. A backslash
// keeps a comma inside the text. CTEXT and BTEXT take their box from the arguments.
TEST(TextCommands, Rectangles) {
  struct Case {
    const char* line;
    Calls expected;
  };
  // Recording fonts: a half-width character is height / 2 wide.
  const Case cases[] = {
      {"TEXT=Hello,10,10,Gothic,20,", {"drawText 10 -16 70 -36 0x820 Hello"}},
      {"TEXT=Hello,10,10,Gothic,20", {"drawText 10 -16 70 -36 0x820 Hello"}},
      {"TEXT=Hello,10,10,Gothic,20,R", {"drawText -40 -16 20 -36 0x820 Hello"}},
      {"TEXT=Hello,10,10,Gothic,20,d", {"drawText 10 4 70 -16 0x820 Hello"}},
      {"TEXT=A\\,B,0,0,Gothic,20,", {"drawText 0 0 40 -20 0x820 A,B"}},
      {"CTEXT=Mid,0,0,100,10,Gothic,20,", {"drawText 0 0 100 -16 0x825 Mid"}},
      {"BTEXT=Flow,0,0,100,10,Gothic,20,", {"drawText 0 0 100 -16 0x810 Flow"}},
  };
  for (const Case& c : cases) EXPECT_EQ(drawCommands({c.line}, "drawText"), c.expected) << c.line;
}

TEST(TextCommands, FontsComeWithOptionsAndZoom) {
  FakeSource source;
  source.zoomValue = 200;
  // B, I, U and S each show in the font while x changes nothing, and zoom 200 turns height 20 into
  // 40. The page's own font comes first in the log, so the command's font is at index 1.
  Calls fonts = drawCommands({"TEXT=A,0,0,Gothic,20,BIUSx"}, "selectFont", &source);
  ASSERT_GE(fonts.size(), 3u);
  EXPECT_EQ(fonts[1], "selectFont Gothic h=40 w=0 esc=0 wt=700 italic underline strike");
  EXPECT_EQ(fonts[2], "selectFont Mincho h=30 w=16 esc=0 wt=400");  // the text font comes back
}

TEST(TextCommands, STextAngleFollowsTheSignRule) {
  // The preview negates the angle while screen and printer pass it on as written. The angle lives
  // in the font, so the text position is the same for all three.
  for (auto [kind, esc] : {std::pair{SurfaceKind::Screen, 450}, std::pair{SurfaceKind::Preview, -450},
                           std::pair{SurfaceKind::Printer, 450}}) {
    FakeSource source;
    RecordingSurface surface;
    drawCommands({"STEXT=Hi,10,10,450,Gothic,20,"}, "", &source, kind, &surface);
    EXPECT_EQ(surface.callsOf("selectFont")[1], "selectFont Gothic h=20 w=0 esc=" + std::to_string(esc) + " wt=400");
    EXPECT_EQ(surface.callsOf("textOut"), (Calls{"textOut 10 -16 Hi"}));
  }
}

TEST(TextCommands, PenColourIsTheTextColour) {
  RecordingSurface surface;
  drawCommands({"PCOLOR=255,16,256", "TEXT=A,0,0,Gothic,20,"}, "", nullptr, SurfaceKind::Screen, &surface);
  const Calls colours = surface.callsOf("setTextColor");
  ASSERT_GE(colours.size(), 3u);
  EXPECT_EQ(colours[1], "setTextColor ff1000");  // only the low 8 bits count
  EXPECT_EQ(colours[2], "setTextColor 000000");  // text lines keep their own colour
}

// Three characters of 10 leave 70 of the 100 free, 35 for each of the two gaps, so they start at
// 0, 45 and 90 and the last ends at the box edge. y is 2 because the 20-high font is centred on
// the 16-high box.
TEST(TextCommands, DTextSpreadsCharacters) {
  RecordingSurface surface;
  drawCommands({"DTEXT=ABC,0,0,100,10,Gothic,20,"}, "", nullptr, SurfaceKind::Screen, &surface);
  EXPECT_EQ(surface.callsOf("textOut"), (Calls{"textOut 0 2 A", "textOut 45 2 B", "textOut 90 2 C"}));
  EXPECT_EQ(surface.callsOf("drawText"), (Calls{"drawText 0 2 100 -16 0x20 " + std::string(20, ' ')}));

  // Nine characters of 10 in 104: free 14 over 8 gaps, step 1, rest
  // 14 % 8 - 2 = 4 moves both ends inward by 2.
  surface.clear();
  drawCommands({"DTEXT=ABCDEFGHI,0,0,104i,10,Gothic,20,"}, "", nullptr, SurfaceKind::Screen, &surface);
  const Calls chars = surface.callsOf("textOut");
  ASSERT_EQ(chars.size(), 9u);
  EXPECT_EQ(chars[0], "textOut 2 2 A");   // free 104 - 90 = 14, step 1, rest 4: x1 + 2
  EXPECT_EQ(chars[1], "textOut 13 2 B");  // + 10 + 1

  surface.clear();
  // One character has no gap to share the free width over, so it is drawn with the same box and
  // flags as CTEXT.
  drawCommands({"DTEXT=X,0,0,100,10,Gothic,20,"}, "", nullptr, SurfaceKind::Screen, &surface);
  EXPECT_EQ(surface.callsOf("drawText"), (Calls{"drawText 0 0 100 -16 0x825 X"}));
}

// An omitted LINE width counts as 1, while a BOX width written as 0 gives the null pen. Pattern 3
// draws in the BCOLOR colour over white, and pattern 9 gives the null brush. ARC and PIE end with
// the points radialPoint finds for their two angles: 0 and 90 give 50 81 and -51 -84.
TEST(FigureCommands, Rectangles) {
  struct Case {
    std::vector<std::string> lines;
    const char* prefix;
    Calls expected;
  };
  const Case cases[] = {
      {{"LINE=0,0,100,100,3"}, "", {}},
      {{"LINE=0,0,100,100,"}, "setPen", {"setPen solid 1 000000"}},
      {{"LINE=0,0,100,100,3"}, "lineTo", {"lineTo 100 -166"}},
      {{"BOX=0,0,100,100,,"}, "rectangle", {"rectangle 0 0 100 -166"}},
      {{"BOX=0,0,100,100,0,3"}, "setPen", {"setPen null 1 000000"}},
      {{"BCOLOR=0,0,255", "BOX=0,0,100,100,2,3"}, "setBrush", {"setBrush pattern3 0000ff/ffffff"}},
      {{"BOX=0,0,100,100,2,9"}, "setBrush", {"setBrush null"}},
      {{"PCOLOR=1,2,3", "ELLIPSE=10,10,20,20,2,0"}, "", {}},
      {{"ROUNDBOX=0,0,100,100,10,10,1,0"}, "roundRect", {"roundRect 0 0 100 -166 10 -16"}},
      {{"ARC=0,0,100,100,0,90,1"}, "arc", {"arc 0 0 100 -166 50 81 -51 -84"}},
      {{"PIE=0,0,100,100,180,270,1,8"}, "pie", {"pie 0 0 100 -166 50 -249 151 -84"}},
  };
  for (const Case& c : cases) {
    // An empty list marks a row this loop passes over, not an expectation that nothing is drawn.
    // The ellipse is drawn below, with its pen and shape checked apart.
    if (c.expected.empty()) continue;
    EXPECT_EQ(drawCommands(c.lines, c.prefix), c.expected) << c.lines.back();
  }
  RecordingSurface surface;
  drawCommands({"PCOLOR=1,2,3", "ELLIPSE=10,10,20,20,2,0"}, "", nullptr, SurfaceKind::Screen, &surface);
  EXPECT_EQ(surface.callsOf("setPen"), (Calls{"setPen solid 2 010203"}));
  EXPECT_EQ(surface.callsOf("ellipse"), (Calls{"ellipse 10 -16 20 -33"}));
}

TEST(FigureCommands, OnlyLinesIgnoreVisibility) {
  RecordingSurface surface;
  // The commands lie near the origin, far outside this area. LINE and STEXT are drawn all the
  // same, while BOX, ARC and TEXT are left out.
  surface.visibleArea = Rect{1000, -1000, 2000, -2000};
  drawCommands({"LINE=0,0,10,10,1", "BOX=0,0,10,10,1,0", "ARC=0,0,10,10,0,90,1", "TEXT=A,0,0,G,20,",
                "STEXT=A,0,0,0,G,20,"},
               "", nullptr, SurfaceKind::Screen, &surface);
  EXPECT_EQ(surface.callsOf("lineTo").size(), 1u);
  EXPECT_TRUE(surface.callsOf("rectangle").empty());
  EXPECT_TRUE(surface.callsOf("arc").empty());
  EXPECT_TRUE(surface.callsOf("drawText").empty());
  EXPECT_EQ(surface.callsOf("textOut").size(), 1u);
}

// Angles run counter-clockwise from the top around the middle of the rectangle, about 50 -83. The
// points lie well outside the rectangle, roughly a full width or height from the middle.
TEST(FigureCommands, RadialPoints) {
  const Rect r{0, 0, 100, -166};
  EXPECT_EQ(radialPoint(r, 0), (Point{50, 81}));     // above the top
  EXPECT_EQ(radialPoint(r, 90), (Point{-51, -84}));  // to the left
  EXPECT_EQ(radialPoint(r, 180), (Point{50, -249}));
  EXPECT_EQ(radialPoint(r, 270), (Point{151, -84}));
}

// MOVE takes no line itself, and later lines keep its column, so B follows at 10 -33. It measures
// from the margins and not from the current line: with margins set, MOVE=0,0 brings B back onto A
// at 20 -16.
TEST(MoveCommand, ShiftsTheTextOrigin) {
  EXPECT_EQ(drawCommands({"MOVE=10,10", "|A", "|B"}, "textOut"), (Calls{"textOut 10 -16 A", "textOut 10 -33 B"}));
  FakeSource margins;
  margins.form.LeftMargin = 2;
  margins.form.UpMargin = 1;
  EXPECT_EQ(drawCommands({"|A", "MOVE=0,0", "|B"}, "textOut", &margins), (Calls{"textOut 20 -16 A", "textOut 20 -16 B"}));
  EXPECT_EQ(drawCommands({"MOVE=100i,0", "|A"}, "textOut"), (Calls{"textOut 100 0 A"}));
}

// Names match whatever their letter case, and a new definition holds for the lines after it. ALIAS
// lines take no space, so the second word is just one line down, at -16.
TEST(AliasCommand, DefinesAndReplaces) {
  EXPECT_EQ(drawCommands({"ALIAS=name,first", "|%NAME%", "ALIAS=Name,second", "|%name%"}, "textOut"),
            (Calls{"textOut 0 0 f", "textOut 10 0 i", "textOut 20 0 r", "textOut 30 0 s", "textOut 40 0 t",
                   "textOut 0 -16 s", "textOut 10 -16 e", "textOut 20 -16 c", "textOut 30 -16 o",
                   "textOut 40 -16 n", "textOut 50 -16 d"}));
  // CSV fields arrive as alias records; a field the page did not define is empty.
  FakeSource csv;
  // The CSV record is already in its stored form, so the page is filled here and not through
  // drawCommands, which expects extension text.
  csv.pages[0] = {document::makeCsvAliasRecord(0, "a"), "[%CSV000%][%CSV001%]"};
  RecordingSurface surface;
  testing::drawPage(surface, csv);
  EXPECT_EQ(surface.callsOf("textOut").size(), 5u);  // "[a][]"
  // Aliases reach command arguments too.
  EXPECT_EQ(drawCommands({"ALIAS=T,Hi", "TEXT=%T%,0,0,G,20,"}, "drawText"), (Calls{"drawText 0 0 30 -20 0x820 Hi"}));
}

// Keeps one source for the whole test, so its bitmap cache outlives single draws. The resolver
// maps names into a temporary directory and counts its calls in resolved_, which the tests read as
// the number of load attempts.
class BitmapCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side from sharing the directory and
    // deleting each other's files.
    dir_ = std::filesystem::temp_directory_path() / ("render_bmp_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    testing::BmpSpec layout;
    layout.width = 3;
    layout.height = 2;
    layout.pixels.assign(24, 0);
    // The stream is a temporary that closes at the end of the statement, so the contents are
    // written out before a draw reads them.
    std::ofstream(dir_ / "pic.bmp", std::ios::binary) << testing::buildBmp(layout);
    std::ofstream(dir_ / "bad.bmp", std::ios::binary) << "XXnot a bitmap";
    source_.resolver = [this](std::string_view n) {
      ++resolved_;
      return (dir_ / std::string(n)).string();
    };
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_;
  FakeSource source_;
  int resolved_ = 0;
};

// A size of 0, or none, means the bitmap's own 3 x 2 times the zoom: at 200 it spans 20 to 26 and
// -33 to -37. WALLPAPER starts at 0 in spite of the left margin of 3, as it is placed from the
// page origin.
TEST_F(BitmapCommands, StretchedFromTheMarginsOrTheOrigin) {
  EXPECT_EQ(drawCommands({"BMPFILE=pic.bmp,10,10,0,0"}, "stretchBitmap", &source_),
            (Calls{"stretchBitmap 10 -16 13 -18 3x2 copy"}));
  EXPECT_EQ(drawCommands({"BMPFILE=pic.bmp,10,10,100,100i"}, "stretchBitmap", &source_),
            (Calls{"stretchBitmap 10 -16 110 -116 3x2 copy"}));
  source_.zoomValue = 200;
  EXPECT_EQ(drawCommands({"BMPFILE=pic.bmp,10,10,,"}, "stretchBitmap", &source_),
            (Calls{"stretchBitmap 20 -33 26 -37 3x2 copy"}));
  source_.zoomValue = 100;
  source_.form.LeftMargin = 3;
  EXPECT_EQ(drawCommands({"WALLPAPER=pic.bmp,0,0"}, "stretchBitmap", &source_, SurfaceKind::Preview),
            (Calls{"stretchBitmap 0 0 3 -2 3x2 copy"}));
  EXPECT_EQ(resolved_, 1);  // read from disk once for all draws
}

TEST_F(BitmapCommands, WallpaperIsNotPrinted) {
  // The screen draw shows that the file loads, so the empty printer log below comes from the
  // surface kind.
  EXPECT_EQ(drawCommands({"WALLPAPER=pic.bmp,0,0"}, "stretchBitmap", &source_, SurfaceKind::Screen).size(), 1u);
  EXPECT_TRUE(drawCommands({"WALLPAPER=pic.bmp,0,0"}, "stretchBitmap", &source_, SurfaceKind::Printer).empty());
}

// Two failed loads in the first draw and one in the second make three lookups: a failure is not
// remembered, unlike a bitmap that loaded.
TEST_F(BitmapCommands, UnloadableFilesDrawNothingAndAreTriedAgain) {
  RecordingSurface surface;
  drawCommands({"BMPFILE=bad.bmp,0,0,0,0", "BMPFILE=missing.bmp,0,0,0,0", "|A"}, "", &source_, SurfaceKind::Screen,
               &surface);
  EXPECT_TRUE(surface.callsOf("stretchBitmap").empty());
  EXPECT_EQ(surface.callsOf("textOut").size(), 1u);  // drawing goes on
  drawCommands({"BMPFILE=bad.bmp,0,0,0,0"}, "", &source_);
  EXPECT_EQ(resolved_, 3);
}

TEST(BarcodeCommands, NaturalSizeAndTypes) {
  // JAN: 190 x 50 units at 100 %, drawn from the top-left corner down.
  RecordingSurface surface;
  drawCommands({"BARCODE=490123456789,jan,0,0,0,0,"}, "", nullptr, SurfaceKind::Printer, &surface);
  Calls bars = surface.callsOf("fillRectF 0 0 0 0 null");  // the module asks whether fractions are kept
  EXPECT_EQ(bars.size(), 1u);
  bars = surface.callsOf("fillRectF");
  bars.erase(bars.begin());
  ASSERT_FALSE(bars.empty());
  // A JAN symbol is 95 modules wide, so 190 units make each module 2. The first bar therefore
  // covers 0 to 2 and the last one 188 to 190.
  EXPECT_EQ(bars.front().substr(0, 20), "fillRectF 0 0 2 -50 ");  // the left guard bar, full height
  EXPECT_EQ(bars.back().substr(0, 24), "fillRectF 188 0 190 -50 ");

  surface.clear();
  // The type can stand in the command name instead of an argument, and the bars must come out the
  // same.
  drawCommands({"BARCODE-JAN=490123456789,0,0,0,0,"}, "", nullptr, SurfaceKind::Printer, &surface);
  Calls again = surface.callsOf("fillRectF");
  again.erase(again.begin());
  EXPECT_EQ(again, bars);

  for (const char* unknown : {"BARCODE=123,EAN99,0,0,0,0,", "BARCODE=123,,0,0,0,0,"}) {
    surface.clear();
    drawCommands({unknown}, "", nullptr, SurfaceKind::Printer, &surface);
    EXPECT_TRUE(surface.callsOf("fillRectF").empty()) << unknown;  // the module is never reached
  }
}

// A digit after draw, in either letter case, selects the page font once more; plain draw and
// drawex do not.
TEST(BarcodeCommands, Draw2SelectsThePageFont) {
  for (auto [option, selects] : {std::pair{"draw2", true}, std::pair{"DRAW3", true}, std::pair{"draw", false},
                                 std::pair{"drawex", false}}) {
    RecordingSurface surface;
    drawCommands({std::string("BARCODE-CODE39=ABC,0,0,100,50,") + option}, "", nullptr, SurfaceKind::Printer,
                 &surface);
    const Calls fonts = surface.callsOf("selectFont");
    // page start, [the page font again], back to the text font, the font before the page
    EXPECT_EQ(fonts.size(), selects ? 4u : 3u) << option;
  }
}

TEST(BarcodeCommands, QrTakesTheMissingSideFromTheOther) {
  RecordingSurface surface;
  drawCommands({"BARCODE-QR=HELLO,0,0,100i,0,2"}, "", nullptr, SurfaceKind::Printer, &surface);
  const Calls cells = surface.callsOf("fillRectF");
  ASSERT_FALSE(cells.empty());
  // y is negative downward, so the lowest edge is the smallest b. Starting both from 0 keeps the
  // module's opening 0 0 0 0 call from changing the result.
  double minY = 0, maxX = 0;
  for (const auto& c : cells) {
    double l, t, r, b;
    ASSERT_EQ(std::sscanf(c.c_str(), "fillRectF %lf %lf %lf %lf", &l, &t, &r, &b), 4);
    minY = std::min(minY, b);
    maxX = std::max(maxX, r);
  }
  EXPECT_DOUBLE_EQ(minY, -100);  // the height was taken from the width
  EXPECT_DOUBLE_EQ(maxX, 100);
}

// Getting through the list is the first check: reversed and empty boxes, negative sizes, angles
// beyond a full turn and 10000-digit numbers. The log must then show font heights from 0 to 32767
// and no negative pen width.
TEST(OddArguments, DrawSafely) {
  const std::string huge(10000, '9');
  const std::vector<std::string> lines = {
      "TEXT=A,0,0,NoSuchFace,0,",
      "TEXT=A,0,0,NoSuchFace,-40,",
      "TEXT=A," + huge + ",-" + huge + ",F,99999999,bd",
      "CTEXT=,0,0,0,0,F,20,",
      "DTEXT=AB,0,0,0,0,F,20,",
      "DTEXT=AB,-2147483648,0,2147483647,0,F,1,",
      "DTEXT=,0,0,10,10,F,20,",
      "BOX=10,10,0,0,-5,-1",
      "LINE=0,0,0,0,-99999999",
      "ROUNDBOX=0,0,10,10,-5,-5,1,3",
      "ARC=0,0,0,0,-720,99999,1",
      "PIE=0,0,10,10,0,0,0,0",
      "BARCODE=123,QR,0,0,-10,-10,-1",
      "BARCODE-JAN=12,0,0,0,0,draw99999999999",
      "BARCODE-POST=,0,0",
      "MOVE=-" + huge + "," + huge,
      "ALIAS=,",
      "PCOLOR=-1,99999,256",
  };
  RecordingSurface surface;
  drawCommands(lines, "", nullptr, SurfaceKind::Screen, &surface);
  for (const auto& call : surface.callsOf("selectFont")) {
    int h = 0;
    ASSERT_EQ(std::sscanf(call.c_str() + call.find(" h="), " h=%d", &h), 1) << call;
    EXPECT_GE(h, 0) << call;
    EXPECT_LE(h, 32767) << call;
  }
  for (const auto& call : surface.callsOf("setPen")) {
    int w = 0;
    // The starred %s reads the pen style without storing it, so one converted value is the full
    // match.
    ASSERT_EQ(std::sscanf(call.c_str(), "setPen %*s %d", &w), 1) << call;
    EXPECT_GE(w, 0) << call;
  }
  // A run of blanks is never longer than a page could show.
  for (const auto& call : surface.callsOf("drawText")) EXPECT_LT(call.size(), 10100u);
}

}  // namespace
}  // namespace tabulon::render
