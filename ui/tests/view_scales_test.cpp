// Zoom steps, page commands, the marks of grid and rulers, and the click
// to page-unit conversion, as plain functions.
#include <gtest/gtest.h>

#include "ui/command_ids.h"
#include "ui/coordinate_dialog.h"
#include "ui/coordinate_pick.h"
#include "ui/page_navigation.h"
#include "ui/scale_marks.h"
#include "ui/zoom_steps.h"

namespace tabulon::ui {
namespace {

using document::CoordinateUnit;
using document::RulerUnit;

// A value between two steps goes to the neighbouring step in the asked direction, not by a fixed
// amount: 150 gives 200 or 100, and 101 goes out to 100. From the outermost steps the functions
// return 500 and 0 without limiting them.
TEST(ZoomSteps, InAndOutFromEveryStepAndOddValues) {
  struct Case {
    int from, in, out;
  };
  // Results before the 25 to 400 % rule (500 and 0 are refused there).
  const Case cases[] = {
      {25, 50, 0},    {50, 75, 25},   {75, 100, 50},  {100, 200, 75}, {200, 300, 100}, {300, 400, 200},
      {400, 500, 300}, {150, 200, 100}, {30, 50, 25},  {99, 100, 75},  {101, 200, 100}, {399, 400, 300},
      {26, 50, 25},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zoomInFrom(c.from), c.in) << c.from;
    EXPECT_EQ(zoomOutFrom(c.from), c.out) << c.from;
  }
}

// Targets are plain arithmetic and are not limited to the document: from page 3, five back is -2,
// five forward is 8, and the last page is 99999. A caller cannot take the result for an existing
// page number. Enabling is worked out separately from the current page and the page count.
TEST(PageCommands, TargetsAndEnablingAtFirstMiddleAndLastPage) {
  struct Case {
    int id;
    int target;                           // from page 3
    bool atFirst, atMiddle, atLast;       // enabled on page 1, 3, 5 of 5
  };
  const Case cases[] = {
      {kCmdPagePrev, 2, false, true, true},     {kCmdPageBack5, -2, false, true, true},
      {kCmdPageNext, 4, true, true, false},     {kCmdPageForward5, 8, true, true, false},
      {kCmdPageFirst, 1, false, true, true},    {kCmdPageLast, 99999, true, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pageCommandTarget(c.id, 3), c.target) << c.id;
    EXPECT_EQ(pageCommandState(c.id, 1, 5).enabled, c.atFirst) << c.id;
    EXPECT_EQ(pageCommandState(c.id, 3, 5).enabled, c.atMiddle) << c.id;
    EXPECT_EQ(pageCommandState(c.id, 5, 5).enabled, c.atLast) << c.id;
  }
  // Page selection has no target that follows from the current page, so the result tests false.
  // The command is enabled once there is more than one page to choose from.
  EXPECT_FALSE(pageCommandTarget(kCmdPageSelect, 3));
  EXPECT_FALSE(pageCommandState(kCmdPageSelect, 1, 1).enabled);
  EXPECT_TRUE(pageCommandState(kCmdPageSelect, 1, 2).enabled);
}

TEST(ScaleMarks, PositionsAndMajorsForEachUnitAt100And200) {
  struct Case {
    ScaleAxis axis;
    RulerUnit unit;
    int zoom;
    int second, firstMajor;   // position of the mark after 0, and of the first major after 0
    int majorN;               // n of that major
  };
  // At 100 % one position is a hundredth of an inch, and fractions are cut off, not rounded. A
  // line is a sixth of an inch: 16.67 gives 16, and five lines, 83.33, give 83. For millimetres n
  // counts tenths, so the major at 500 is 50 mm: 196.85 gives 196, and at 200 % 393.7 gives 393.
  // Scaling comes before the cut, since doubling 196 would give 392.
  const Case cases[] = {
      {ScaleAxis::Horizontal, RulerUnit::Characters, 100, 10, 100, 100},
      {ScaleAxis::Horizontal, RulerUnit::Characters, 200, 20, 200, 100},
      {ScaleAxis::Horizontal, RulerUnit::Inches, 100, 10, 100, 100},
      {ScaleAxis::Horizontal, RulerUnit::Inches, 200, 20, 200, 100},
      {ScaleAxis::Horizontal, RulerUnit::Millimetres, 100, 19, 196, 500},
      {ScaleAxis::Horizontal, RulerUnit::Millimetres, 200, 39, 393, 500},
      {ScaleAxis::Vertical, RulerUnit::Characters, 100, 16, 83, 50},  // every 5 lines
      {ScaleAxis::Vertical, RulerUnit::Characters, 200, 33, 166, 50},
      {ScaleAxis::Vertical, RulerUnit::Inches, 100, 10, 100, 100},
      {ScaleAxis::Vertical, RulerUnit::Millimetres, 200, 39, 393, 500},
  };
  for (const Case& c : cases) {
    const std::vector<ScaleMark> marks = scaleMarks(c.axis, c.unit, 800, c.zoom, 0);
    // Fatal, because the second mark is indexed below.
    ASSERT_GE(marks.size(), 2u);
    EXPECT_EQ(marks[0], (ScaleMark{0, 0, true}));
    EXPECT_EQ(marks[1].position, c.second) << static_cast<int>(c.unit) << " " << c.zoom;
    EXPECT_FALSE(marks[1].major);
    // The search starts behind the mark at 0, which is itself major and would otherwise be found
    // first. The fatal check after it guards the dereference of the iterator.
    auto major = std::find_if(marks.begin() + 1, marks.end(), [](const ScaleMark& m) { return m.major; });
    ASSERT_NE(major, marks.end());
    EXPECT_EQ(major->position, c.firstMajor) << static_cast<int>(c.unit) << " " << c.zoom;
    EXPECT_EQ(major->n, c.majorN);
  }
}

TEST(ScaleMarks, ReachTenPercentBeyondThePage) {
  // 800 hundredths: the inch marks go on to 880, not to 890.
  const std::vector<ScaleMark> inches = scaleMarks(ScaleAxis::Horizontal, RulerUnit::Inches, 800, 100, 0);
  EXPECT_EQ(inches.back().n, 880);
  // Labels of majors: inches as tenths (10, 20), lines as lines (5, 10).
  EXPECT_EQ(inches[10].label(), 10);
  // Here the label is n divided by ten: the inch mark at index 20 has n = 200 and shows 20, the
  // line mark at index 5 has n = 50 and shows 5.
  EXPECT_EQ(inches[20].label(), 20);
  const std::vector<ScaleMark> lines = scaleMarks(ScaleAxis::Vertical, RulerUnit::Characters, 800, 100, 0);
  EXPECT_EQ(lines[5].label(), 5);
  EXPECT_TRUE(lines[5].major);
  EXPECT_TRUE(lines[10].major);
  EXPECT_FALSE(lines[4].major);
  // A negative page length gives an empty list, without even the mark at 0, so callers cannot
  // count on a first element.
  EXPECT_TRUE(scaleMarks(ScaleAxis::Vertical, RulerUnit::Inches, -1, 100, 0).empty());
}

// The 2 in the click positions is an offset taken off before scaling. At 400 %, 576 pixels are 576
// / 384 = 1.5 inches, or 150 hundredths, and the margin of 50 leaves 100. The same distance in
// millimetres is 254 tenths. Character results are tenths of a column or line, so 60 means six
// lines. Clicks before the margins stay negative and are not raised to 0.
TEST(CoordinatePick, ClicksBecomeRulerUnitsFromTheMargins) {
  struct Case {
    int zoom;
    int px, py;  // click + scroll
    RulerUnit xUnit, yUnit;
    PickedPoint expected;
  };
  // 96 pixels per inch; left margin 5 columns (50 hundredths), top margin
  // 3 lines (50 hundredths) on a pica form.
  const Case cases[] = {
      {100, 2 + 48, 2 + 48, RulerUnit::Characters, RulerUnit::Characters, {0, CoordinateUnit::Char, 0, CoordinateUnit::Char}},
      {50, 2 + 24, 2 + 24, RulerUnit::Characters, RulerUnit::Characters, {0, CoordinateUnit::Char, 0, CoordinateUnit::Char}},
      {400, 2 + 192, 2 + 192, RulerUnit::Characters, RulerUnit::Characters, {0, CoordinateUnit::Char, 0, CoordinateUnit::Char}},
      // One inch further: 10 columns, 6 lines.
      {100, 2 + 144, 2 + 144, RulerUnit::Characters, RulerUnit::Characters, {100, CoordinateUnit::Char, 60, CoordinateUnit::Char}},
      {200, 2 + 288, 2 + 288, RulerUnit::Inches, RulerUnit::Millimetres, {100, CoordinateUnit::Inch, 254, CoordinateUnit::Millimetre}},
      {400, 2 + 576, 2 + 576, RulerUnit::Inches, RulerUnit::Inches, {100, CoordinateUnit::Inch, 100, CoordinateUnit::Inch}},
      // Left of and above the margins.
      {100, 2, 2, RulerUnit::Inches, RulerUnit::Inches, {-50, CoordinateUnit::Inch, -50, CoordinateUnit::Inch}},
  };
  for (const Case& c : cases) {
    PickContext context;
    context.zoom = c.zoom;
    // The margins are given in columns and lines whatever the ruler units are, so the inch rows
    // need them converted before they are subtracted.
    context.leftMargin = 5;
    context.upMargin = 3;
    context.xUnit = c.xUnit;
    context.yUnit = c.yUnit;
    EXPECT_EQ(pickPoint({c.px, c.py}, context), c.expected) << c.zoom << " " << c.px;
  }
}

// Values are tenths of a column, line or millimetre, or hundredths of an inch. The axis decides
// whether a character unit is a column or a line, and widthIndex sets the column's width: 100 on X
// is 100 hundredths of an inch at index 0 but 75 at index 5. The first two rows are inverses and
// return to their starting value.
TEST(CoordinatePick, UnitChangesConvertRoundedHalfUp) {
  struct Case {
    int value;
    CoordinateUnit from, to;
    PickAxis axis;
    int widthIndex;
    int expected;
  };
  const Case cases[] = {
      {100, CoordinateUnit::Char, CoordinateUnit::Millimetre, PickAxis::X, 0, 254},  // pica: 10 columns = 1 inch
      {254, CoordinateUnit::Millimetre, CoordinateUnit::Char, PickAxis::X, 0, 100},
      {60, CoordinateUnit::Char, CoordinateUnit::Inch, PickAxis::Y, 0, 100},         // 6 lines = 1 inch
      {1, CoordinateUnit::Inch, CoordinateUnit::Millimetre, PickAxis::X, 0, 3},      // 2.54 rounds up
      {1, CoordinateUnit::Millimetre, CoordinateUnit::Inch, PickAxis::X, 0, 0},      // 0.39 rounds down
      {100, CoordinateUnit::Char, CoordinateUnit::Inch, PickAxis::X, 5, 75},          // half-width, spacing 0
  };
  for (const Case& c : cases)
    EXPECT_EQ(convertPickedValue(c.value, c.from, c.to, c.axis, c.widthIndex), c.expected) << c.value;
}

TEST(CoordinateSlots, ListLinesAndTheFirstEmptySlot) {
  // The braces value-initialise the list, and a slot in that state counts as empty.
  document::RegisteredCoordinates list{};
  EXPECT_EQ(firstEmptySlot(list), 0);
  // Slot 0 gets a horizontal value of 0 and still counts as used, so a zero coordinate alone does
  // not mark a slot as empty.
  for (int i = 0; i < 5; ++i) list[static_cast<std::size_t>(i)] = {i * 10, CoordinateUnit::Inch, 7, CoordinateUnit::Millimetre};
  EXPECT_EQ(firstEmptySlot(list), 5);
  EXPECT_EQ(slotLine(5, list[5]), QStringLiteral("  5:                              "));
  // Slot numbers are right-aligned to three places and values to five. "mm" is padded to the four
  // letters of "inch" and "char", which keeps the columns of the list in line.
  EXPECT_EQ(slotLine(4, list[4]), QStringLiteral("  4: 横座標   40(inch) 縦座標    7( mm )"));
  list.fill({1, CoordinateUnit::Char, 1, CoordinateUnit::Char});
  // A full list gives -1, which must be checked before the result is used as an index.
  EXPECT_EQ(firstEmptySlot(list), -1);
  EXPECT_EQ(slotLine(999, list[999]), QStringLiteral("999: 横座標    1(char) 縦座標    1(char)"));
}

}  // namespace
}  // namespace tabulon::ui
