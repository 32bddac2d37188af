// The document window on a real document: commands and their enabling,
// the rulers, the grid, dialogs and coordinate registration.
#include "ui/child_frame.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSlider>

#include "document/profile.h"
#include "render/tests/recording_surface.h"
#include "ui/command_ids.h"
#include "ui/coordinate_dialog.h"
#include "ui/number_slider_dialog.h"
#include "ui/page_grid.h"
#include "ui/page_view.h"
#include "ui/ruler_bar.h"
#include "ui/tests/view_fixture.h"

namespace tabulon::ui {
namespace {

using document::CoordinateUnit;
using document::RulerUnit;

// The documents opened here bring their own form settings, so the margins that the coordinate
// tests count on are fixed by form() and not by defaults. The area, profile and environment used
// below belong to the base fixture.
class ChildFrameTest : public testing::ViewFixture {
 protected:
  // A pica form with margins of 5 columns and 3 lines.
  document::FormSetting form() const {
    document::FormSetting s;
    s.FormLines = 1;
    s.LeftMargin = 5;
    s.UpMargin = 3;
    return s;
  }
  std::shared_ptr<document::CTabulonDoc> pages(int count) {
    const document::FormSetting s = form();
    return openDocument(dataFile("FORM.TXT", pagesOf(count), &s));
  }
};

// Sends the press alone, without a release. sendEvent delivers at once, so whatever the press sets
// off, a dialog runner included, has finished when this returns. The position is relative to the
// target and may lie outside it.
void click(QWidget* target, QPoint pos, Qt::MouseButton button) {
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(pos), target->mapToGlobal(QPointF(pos)), button, button,
                    Qt::NoModifier);
  QApplication::sendEvent(target, &press);
}

TEST_F(ChildFrameTest, PageCommandsMoveAndEnableAtFirstMiddleAndLastPage) {
  auto doc = pages(5);
  ChildFrame& frame = showWindow(doc);
  struct Case {
    int from, id, to;
    bool enabled;
  };
  // A jump of five pages stops at the ends: from page 3 of 5, forward would give 8 and ends at 5,
  // back would give -2 and ends at 1.
  const Case cases[] = {
      {1, kCmdPageNext, 2, true},     {1, kCmdPagePrev, 1, false},   {1, kCmdPageFirst, 1, false},
      {3, kCmdPageForward5, 5, true}, {3, kCmdPageBack5, 1, true},   {3, kCmdPagePrev, 2, true},
      {5, kCmdPageNext, 5, false},    {5, kCmdPageLast, 5, false},   {5, kCmdPageFirst, 1, true},
      {2, kCmdPageLast, 5, true},
  };
  for (const Case& c : cases) {
    doc->setCurrentPage(c.from);
    // Scrolled away from the top first, so that the check below can tell whether the page change
    // took the view back to its origin.
    frame.view().verticalScrollBar()->setValue(40);
    CommandState state;
    ASSERT_TRUE(frame.onUpdateCommand(c.id, state));
    EXPECT_EQ(state.enabled, c.enabled) << c.from << " " << c.id;
    // A disabled command still counts as handled when it is sent anyway; it returns true and the
    // page stays where it was.
    EXPECT_TRUE(frame.onCommand(c.id));
    EXPECT_EQ(doc->currentPage(), c.to) << c.from << " " << c.id;
    if (c.enabled) {
      EXPECT_EQ(frame.view().scrollPosition(), QPoint(0, 0)) << c.id;
    }
  }
}

TEST_F(ChildFrameTest, KeysOnTheViewCarryOutTheirCommands) {
  auto doc = pages(12);
  ChildFrame& frame = showWindow(doc, {600, 400});
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int page, zoom;
    bool scrolledDown;
  };
  // The cases build on each other: Ctrl+Down goes from page 1 to 2, Alt+Down five further to 7,
  // both together to the last page, 12. PageDown and PageUp change the zoom and leave the page
  // alone.
  const Case cases[] = {
      {Qt::Key_Down, Qt::ControlModifier, 2, 100, false},
      {Qt::Key_Down, Qt::AltModifier, 7, 100, false},
      {Qt::Key_Down, Qt::ControlModifier | Qt::AltModifier, 12, 100, false},
      {Qt::Key_Up, Qt::ControlModifier | Qt::AltModifier, 1, 100, false},
      {Qt::Key_PageDown, Qt::NoModifier, 1, 200, false},
      {Qt::Key_PageUp, Qt::NoModifier, 1, 100, false},
      {Qt::Key_Down, Qt::NoModifier, 1, 100, true},  // one page down
  };
  for (const Case& c : cases) {
    QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
    QApplication::sendEvent(frame.view().viewport(), &press);
    EXPECT_EQ(doc->currentPage(), c.page) << c.key;
    EXPECT_EQ(doc->zoom(), c.zoom) << c.key;
    EXPECT_EQ(frame.view().scrollPosition().y() > 0, c.scrolledDown) << c.key;
  }
  // The loop only asks whether the view scrolled at all; this holds the plain Down key to exactly
  // one page step.
  EXPECT_EQ(frame.view().scrollPosition().y(), frame.view().verticalScrollBar()->pageStep());
}

TEST_F(ChildFrameTest, ZoomCommandsStepAndStayWithinTheRange) {
  auto doc = pages(1);
  ChildFrame& frame = showWindow(doc);
  // Starts from 100; the second 400 is a step at the upper limit, which must change nothing.
  const std::vector<int> ins = {200, 300, 400, 400};
  for (int expected : ins) {
    frame.onCommand(kCmdZoomIn);
    EXPECT_EQ(doc->zoom(), expected);
  }
  // Goes on from the 400 reached above. Below 100 the steps are 25 each, and the repeated 25 tests
  // the lower limit.
  const std::vector<int> outs = {300, 200, 100, 75, 50, 25, 25};
  for (int expected : outs) {
    frame.onCommand(kCmdZoomOut);
    EXPECT_EQ(doc->zoom(), expected);
  }
  // The scroll area follows the zoom.
  const int at25 = frame.view().pageSizePixels().width();
  doc->setZoom(100);
  EXPECT_EQ(frame.view().pageSizePixels().width(), frame.view().unitsToPixels(doc->pageSize().width));
  // The width at 25 % is a whole number of pixels, and multiplying it by 4 multiplies its rounding
  // error too, hence the tolerance of 4.
  EXPECT_NEAR(frame.view().pageSizePixels().width(), at25 * 4, 4);
}

TEST_F(ChildFrameTest, ZoomAndPageDialogsTakeWholeNumbersAndIgnoreWhatIsOutOfRange) {
  auto doc = pages(10000);
  ChildFrame& frame = showWindow(doc);
  struct Case {
    int command;
    const char* typed;
    bool accepted;
    int zoom, page;  // afterwards
  };
  // The cases share one document, so zoom and page carry over from row to row. A zoom of 0 or
  // 10000 closes the dialog but leaves 150 in force, while a page outside the document goes to the
  // nearest end: 0 gives 1 and 20000 gives 10000. Text that is no whole number keeps the dialog
  // from being accepted.
  const Case cases[] = {
      {kCmdZoomDialog, "150", true, 150, 1},    {kCmdZoomDialog, "0", true, 150, 1},
      {kCmdZoomDialog, "10000", true, 150, 1},  {kCmdZoomDialog, "abc", false, 150, 1},
      {kCmdZoomDialog, " 25 ", true, 25, 1},    {kCmdPageSelect, "9999", true, 25, 9999},
      {kCmdPageSelect, "0", true, 25, 1},       {kCmdPageSelect, "20000", true, 25, 10000},
      {kCmdPageSelect, "2.5", false, 25, 10000},
  };
  for (const Case& c : cases) {
    bool accepted = false;
    int sliderMax = 0;
    // The runner takes the place of the modal loop: it gets the finished dialog, fills it in and
    // returns the result the command then acts on. The cast holds because both commands tested
    // here open a NumberSliderDialog.
    frame.setDialogRunner([&](QDialog& dialog) {
      auto& d = static_cast<NumberSliderDialog&>(dialog);
      sliderMax = d.slider()->maximum();
      d.edit()->setText(QString::fromUtf8(c.typed));
      accepted = d.tryAccept();
      // After a refused accept the result is still that of a dialog not accepted, so the command
      // sees a cancel.
      return d.result();
    });
    frame.onCommand(c.command);
    EXPECT_EQ(accepted, c.accepted) << c.typed;
    EXPECT_EQ(doc->zoom(), c.zoom) << c.typed;
    EXPECT_EQ(doc->currentPage(), c.page) << c.typed;
    EXPECT_EQ(sliderMax, c.command == kCmdZoomDialog ? 400 : 10000);
  }
}

TEST_F(ChildFrameTest, DialogEditAndSliderKeepInStep) {
  std::unique_ptr<NumberSliderDialog> d(NumberSliderDialog::zoomDialog(75));
  EXPECT_EQ(d->slider()->value(), 75);
  d->edit()->setText("300");
  // QLineEdit sends textEdited only for typing, not for setText, so the signal is sent by hand to
  // act as the user's edit.
  emit d->edit()->textEdited("300");
  EXPECT_EQ(d->slider()->value(), 300);
  d->slider()->setValue(50);
  EXPECT_EQ(d->edit()->text(), "50");
  EXPECT_EQ(d->windowTitle(), QStringLiteral("拡大率変更"));
  std::unique_ptr<NumberSliderDialog> p(NumberSliderDialog::pageDialog(3, 7));
  EXPECT_EQ(p->windowTitle(), QStringLiteral("ページ移動"));
  EXPECT_EQ(p->slider()->maximum(), 7);
  EXPECT_EQ(p->edit()->text(), "3");
}

TEST_F(ChildFrameTest, GridAndRulerCommandsAreCheckedAndEnabledByTheirState) {
  auto doc = pages(1);
  ChildFrame& frame = showWindow(doc);
  // Gives the pair (enabled, checked) and fails the test if the frame does not know the command.
  auto state = [&](int id) {
    CommandState s;
    EXPECT_TRUE(frame.onUpdateCommand(id, s));
    return std::pair(s.enabled, s.checked);
  };
  EXPECT_EQ(state(kCmdGridBehind), std::pair(false, false));
  frame.onCommand(kCmdGridInFront);  // ignored while the grid is hidden
  EXPECT_FALSE(frame.view().gridInFront());
  frame.onCommand(kCmdGrid);
  EXPECT_EQ(state(kCmdGrid), std::pair(true, true));
  // Showing the grid enables the choice, and behind is the one checked: the command sent while the
  // grid was hidden has left no trace.
  EXPECT_EQ(state(kCmdGridBehind), std::pair(true, true));
  frame.onCommand(kCmdGridInFront);
  EXPECT_EQ(state(kCmdGridInFront), std::pair(true, true));
  EXPECT_EQ(state(kCmdGridBehind), std::pair(true, false));

  EXPECT_EQ(state(kCmdHorzRulerColumns), std::pair(true, true));
  frame.onCommand(kCmdHorzRulerMillimetres);
  frame.onCommand(kCmdVertRulerInches);
  EXPECT_EQ(state(kCmdHorzRulerColumns), std::pair(true, false));
  EXPECT_EQ(state(kCmdHorzRulerMillimetres), std::pair(true, true));
  EXPECT_EQ(state(kCmdVertRulerInches), std::pair(true, true));
  // The unit is kept in the document's view settings, not in the frame.
  EXPECT_EQ(doc->viewSettings().horzRulerUnit, RulerUnit::Millimetres);

  EXPECT_EQ(state(kCmdVertRuler), std::pair(true, true));
  frame.onCommand(kCmdVertRuler);
  EXPECT_EQ(state(kCmdVertRuler), std::pair(true, false));
  EXPECT_FALSE(frame.onCommand(kCmdReload));  // the main frame's
}

TEST_F(ChildFrameTest, RulerTicksLabelsAndOrigin) {
  auto doc = pages(1);
  ChildFrame& frame = showWindow(doc);
  PageView& view = frame.view();
  RulerBar& h = frame.horizontalRuler();
  RulerBar& v = frame.verticalRuler();
  const int corner = v.sizeHint().width();
  // The horizontal ruler also covers the corner above the vertical one, so its origin lies that
  // ruler's width further right; the 2 pixels are common to both.
  EXPECT_EQ(h.originPx(), corner + 2);
  EXPECT_EQ(v.originPx(), 2);

  // Inches: a tick every tenth of an inch, labelled 10 at one inch, 20 at two.
  doc->setHorzRulerUnit(RulerUnit::Inches);
  std::vector<RulerBar::Tick> ticks = h.ticks();
  ASSERT_GT(ticks.size(), 21u);
  // Page positions are in hundredths of an inch: tick 1 stands at 10, tick 10 at 100 and tick 20
  // at 200.
  EXPECT_EQ(ticks[1].px, corner + 2 + view.pagePixelOf(10));
  EXPECT_FALSE(ticks[1].major);
  EXPECT_EQ(ticks[10], (RulerBar::Tick{corner + 2 + view.pagePixelOf(100), true, 10}));
  EXPECT_EQ(ticks[20], (RulerBar::Tick{corner + 2 + view.pagePixelOf(200), true, 20}));

  // Lines: majors every 5 lines.
  ticks = v.ticks();
  std::vector<int> majors;
  for (const RulerBar::Tick& t : ticks)
    if (t.major) majors.push_back(t.label);
  ASSERT_GE(majors.size(), 3u);
  EXPECT_EQ(std::vector<int>(majors.begin(), majors.begin() + 3), (std::vector<int>{0, 5, 10}));

  // At 200 % the ticks spread out.
  doc->setZoom(200);
  // pagePixelOf takes a position that already includes the zoom: tick 10 is one inch, 100 units,
  // and at 200 % that makes 200.
  EXPECT_EQ(h.ticks()[10].px, corner + 2 + view.pagePixelOf(200));

  // Scrolling moves the origin; ticks scrolled past are not drawn.
  view.horizontalScrollBar()->setValue(50);
  EXPECT_EQ(h.originPx(), corner + 2 - 50);
  // The origin is now 50 pixels further left, but the first tick returned must not lie over the
  // corner.
  EXPECT_GE(h.ticks().front().px, corner + 2);
  view.horizontalScrollBar()->setValue(0);

  // Hiding the vertical ruler moves the horizontal one's origin to the left edge.
  frame.onCommand(kCmdVertRuler);
  EXPECT_EQ(h.originPx(), 2);
  // With no corner left, the tick at zero falls on the origin itself.
  EXPECT_EQ(h.ticks().front().px, 2);
}

// The pixels (columns along a row, or rows along a column) in which two
// grabs of the view differ.
std::vector<int> differingAlong(const QImage& a, const QImage& b, bool columns, int at) {
  std::vector<int> found;
  const int length = columns ? a.width() : a.height();
  // With columns set, `at` is a row and i runs along x; otherwise `at` is a column and i runs
  // along y. Both images must have the same size, since only the first one's is asked.
  for (int i = 0; i < length; ++i)
    if (columns ? a.pixel(i, at) != b.pixel(i, at) : a.pixel(at, i) != b.pixel(at, i)) found.push_back(i);
  return found;
}

TEST_F(ChildFrameTest, RulerTicksLieOnTheGridLinesAtEachUnitAndZoom) {
  auto doc = pages(1);
  ChildFrame& frame = showWindow(doc);
  PageView& view = frame.view();
  RulerBar& h = frame.horizontalRuler();
  RulerBar& v = frame.verticalRuler();
  const int corner = v.sizeHint().width();
  frame.onCommand(kCmdGrid);
  // In front, so that nothing the page draws can cover a grid line and hide it from the
  // comparison.
  frame.onCommand(kCmdGridInFront);
  struct Case {
    RulerUnit unit;
    int zoom;
  };
  const Case cases[] = {{RulerUnit::Characters, 100}, {RulerUnit::Inches, 100}, {RulerUnit::Millimetres, 100},
                        {RulerUnit::Inches, 200},     {RulerUnit::Millimetres, 200}, {RulerUnit::Characters, 50}};
  for (const Case& c : cases) {
    doc->setZoom(c.zoom);
    doc->setHorzRulerUnit(c.unit);
    doc->setVertRulerUnit(c.unit);
    QApplication::processEvents();
    const QImage withGrid = view.viewport()->grab().toImage();
    // The two grabs differ only in the grid, so each pixel that differs belongs to a grid line.
    // The grid is shown again for the next case.
    doc->setGridShown(false);
    const QImage plain = view.viewport()->grab().toImage();
    doc->setGridShown(true);

    std::vector<int> columns, rows;
    // Ruler pixels become view pixels by taking off the corner; the vertical ruler starts level
    // with the view and needs no shift. Ticks beyond the visible part have no line in the grab and
    // are left out.
    for (const RulerBar::Tick& t : h.ticks())
      if (t.px - corner < withGrid.width()) columns.push_back(t.px - corner);
    for (const RulerBar::Tick& t : v.ticks())
      if (t.px < withGrid.height()) rows.push_back(t.px);
    // More than three of each are needed, as the next step takes the middle between entries 1 and
    // 2.
    ASSERT_GT(columns.size(), 3u);
    ASSERT_GT(rows.size(), 3u);
    // Between the first two lines of the other direction no line of this one runs.
    const int row = (rows[1] + rows[2]) / 2, column = (columns[1] + columns[2]) / 2;
    // The whole lists are compared, so a line that is missing, extra or one pixel off fails the
    // case.
    EXPECT_EQ(differingAlong(withGrid, plain, true, row), columns) << static_cast<int>(c.unit) << " " << c.zoom;
    EXPECT_EQ(differingAlong(withGrid, plain, false, column), rows) << static_cast<int>(c.unit) << " " << c.zoom;
  }
}

TEST_F(ChildFrameTest, GridLinesFollowTheUnitsOverTenPercentMoreThanThePage) {
  auto doc = pages(1);
  doc->setGridShown(true);
  doc->setHorzRulerUnit(RulerUnit::Inches);
  const document::PageSize page = doc->pageSize();
  ASSERT_GT(page.width, 0);
  // The grid is drawn on a recording surface, which keeps the calls as text, so the numbers can be
  // checked without a window.
  for (int zoom : {100, 200}) {
    render::testing::RecordingSurface surface;
    drawGrid(surface, *doc, zoom);
    const std::vector<std::string> lines = surface.callsOf("lineTo");
    // Downwards is negative here. The integer divisions run in this order: a height of 1100 would
    // give 1210, and so -1210 at 100 % and -2420 at 200 %.
    const std::string bottom = std::to_string(-(page.height * 11 / 10 * zoom / 100));
    EXPECT_EQ(lines[0], "lineTo 0 " + bottom);
    EXPECT_EQ(lines[1], "lineTo " + std::to_string(10 * zoom / 100) + " " + bottom);
    const std::vector<std::string> pens = surface.callsOf("setPen");
    ASSERT_GT(pens.size(), 11u);
    // Majors recur every ten lines, so pens 0 and 10 agree while pen 1, a minor line's, differs.
    EXPECT_EQ(pens[0], pens[10]);  // majors at 0 and one inch
    EXPECT_NE(pens[0], pens[1]);
    // Vertical lines end at 110 % of the width, in steps of a tenth of an inch.
    const int verticals = page.width * 11 / 10 / 10 + 1;
    const std::string right = std::to_string(page.width * 11 / 10 * zoom / 100);
    // The vertical lines come first, so the index equal to their count is the first horizontal
    // line. A width of 800 would give 880 / 10 + 1 = 89 verticals, at indexes 0 to 88, and index
    // 89 is the line along the top.
    EXPECT_EQ(lines[static_cast<std::size_t>(verticals)], "lineTo " + right + " 0");
  }
}

TEST_F(ChildFrameTest, ClicksInCrosshairModeRegisterThePointInTheProfile) {
  auto doc = pages(2);
  ChildFrame& frame = showWindow(doc);
  PageView& view = frame.view();
  struct Case {
    int zoom;
    int slot;  // preselected
  };
  // The same point is registered three times at different zooms. Each round fills a slot, so the
  // one preselected next is the following free one: 0, 1, 2.
  const Case cases[] = {{50, 0}, {100, 1}, {400, 2}};
  for (const Case& c : cases) {
    doc->setZoom(c.zoom);
    // Needed in each round, because the click that picks a point also ends the mode.
    frame.onCommand(kCmdCoordinateMode);
    ASSERT_TRUE(view.crosshairActive());
    PickedPoint shown;
    // A value no case expects, so the test fails if the dialog was not run.
    int preselected = -2;
    frame.setDialogRunner([&](QDialog& dialog) {
      auto& d = static_cast<CoordinateDialog&>(dialog);
      preselected = d.selectedSlot();
      // Turning the list index into a unit works only while the lists hold the units in the order
      // of the enum.
      shown = {d.xEdit()->text().toInt(), static_cast<CoordinateUnit>(d.xUnitList()->currentIndex()),
               d.yEdit()->text().toInt(), static_cast<CoordinateUnit>(d.yUnitList()->currentIndex())};
      EXPECT_EQ(d.slotList()->count(), 1000);
      return d.tryAccept() ? QDialog::Accepted : QDialog::Rejected;
    });
    // The left margin's edge of line 1: 50 hundredths in, 50 down.
    const int edge = 2 + view.unitsToPixels(50LL * c.zoom / 100);
    // One edge serves both directions: 5 pica columns at ten to the inch and 3 lines at six to the
    // inch are both half an inch, 50 units. At 400 % that is 200 units turned into pixels, plus
    // the 2 pixels before the page. The scroll position is taken off because the click is given in
    // view pixels.
    const QPoint scroll = view.scrollPosition();
    click(view.viewport(), QPoint(edge - scroll.x(), edge - scroll.y()), Qt::LeftButton);
    EXPECT_FALSE(view.crosshairActive());
    EXPECT_EQ(preselected, c.slot);
    EXPECT_EQ(shown, (PickedPoint{0, CoordinateUnit::Char, 0, CoordinateUnit::Char})) << c.zoom;
    EXPECT_EQ(doc->registeredCoordinates()[static_cast<std::size_t>(c.slot)],
              (document::RegisteredCoordinate{0, CoordinateUnit::Char, 0, CoordinateUnit::Char}));
  }
  const std::string section = document::settingSection(scope_.base, "FORM.TXT");
  // slot, x, x unit, y, y unit
  EXPECT_EQ(profile_->readString(section, "RegPos"),
            "000" "00000" "0" "00000" "0"
            "001" "00000" "0" "00000" "0"
            "002" "00000" "0" "00000" "0");
  // The form setting is still there: registering adds to the document's section and does not
  // replace it.
  EXPECT_EQ(profile_->readInt(section, "FormLines", -1), 1);
}

TEST_F(ChildFrameTest, RegistrationCreatesTheSectionOfADocumentWithoutOne) {
  // Opened without form settings, so the profile has no section for it yet.
  auto doc = openDocument(dataFile("NEW.TXT", "A\r\n"));
  ChildFrame& frame = showWindow(doc);
  const std::string section = document::settingSection(scope_.base, "NEW.TXT");
  ASSERT_FALSE(document::sectionIsSetting(*profile_, section));
  frame.setDialogRunner([](QDialog& dialog) {
    auto& d = static_cast<CoordinateDialog&>(dialog);
    d.xUnitList()->setCurrentIndex(2);  // 100 tenths of a column (pica) become 254 tenths of a millimetre
    return d.tryAccept() ? QDialog::Accepted : QDialog::Rejected;
  });
  // Called directly, without crosshair or click, so the point can carry values of the test's
  // choice.
  frame.registerPoint({100, CoordinateUnit::Char, 30, CoordinateUnit::Char});
  EXPECT_TRUE(document::sectionIsSetting(*profile_, section));
  // 100 tenths are ten pica columns, one inch or 25.4 mm, hence 254 tenths of a millimetre. Only
  // the x unit was changed, so y keeps its 30.
  EXPECT_EQ(doc->registeredCoordinates()[0],
            (document::RegisteredCoordinate{254, CoordinateUnit::Millimetre, 30, CoordinateUnit::Char}));
  EXPECT_EQ(profile_->readString(section, "RegPos"), "000" "00254" "2" "00030" "0");
}

TEST_F(ChildFrameTest, RegistrationRefusesWhatIsNoWholeNumberAndCancelStoresNothing) {
  auto doc = pages(1);
  ChildFrame& frame = showWindow(doc);
  struct Case {
    const char* x;
    const char* y;
    bool accept;  // the runner presses OK (else Cancel)
    bool closed, stored;
  };
  // Either field alone is enough to refuse the input, by being empty or by holding a letter. The
  // storing case stands last, because slot 0 must still be empty when the others are checked.
  const Case cases[] = {
      {"12", "x1", true, false, false},
      {"", "5", true, false, false},
      {"12", "5", false, false, false},
      {"12", "5", true, true, true},
  };
  for (const Case& c : cases) {
    bool closed = false;
    frame.setDialogRunner([&](QDialog& dialog) {
      auto& d = static_cast<CoordinateDialog&>(dialog);
      d.xEdit()->setText(QString::fromUtf8(c.x));
      d.yEdit()->setText(QString::fromUtf8(c.y));
      // The cast gives both returns of the lambda the type int, which its deduced return type
      // needs.
      if (!c.accept) return static_cast<int>(QDialog::Rejected);
      closed = d.tryAccept();
      return d.result();
    });
    frame.registerPoint({});
    EXPECT_EQ(closed, c.closed) << c.x << "," << c.y;
    EXPECT_EQ(!doc->registeredCoordinates()[0].empty(), c.stored) << c.x << "," << c.y;
  }
  EXPECT_EQ(doc->registeredCoordinates()[0].x, 12);
}

TEST_F(ChildFrameTest, RightClickAndClicksOutsideTheView) {
  auto doc = pages(1);
  ChildFrame& frame = showWindow(doc);
  PageView& view = frame.view();
  int dialogs = 0;
  frame.setDialogRunner([&](QDialog&) {
    ++dialogs;
    return static_cast<int>(QDialog::Rejected);
  });
  frame.onCommand(kCmdCoordinateMode);
  click(view.viewport(), QPoint(-5, 10), Qt::LeftButton);  // outside: the crosshair stays
  EXPECT_TRUE(view.crosshairActive());
  // The move gives the crosshair a position other than its resting one, so that the reset after
  // the right click can be seen.
  QMouseEvent move(QEvent::MouseMove, QPointF(30, 40), view.viewport()->mapToGlobal(QPointF(30, 40)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(view.viewport(), &move);
  EXPECT_EQ(view.crosshairPosition(), QPoint(30, 40));
  click(view.viewport(), QPoint(30, 40), Qt::RightButton);
  EXPECT_FALSE(view.crosshairActive());
  // (-1, -1) is the position while no crosshair is shown.
  EXPECT_EQ(view.crosshairPosition(), QPoint(-1, -1));
  // Neither the click outside nor the right click may lead to a registration.
  EXPECT_EQ(dialogs, 0);
}

TEST_F(ChildFrameTest, CrosshairInvertsInCyanEachLineWhoseCoordinateIsInsideTheView) {
  auto doc = pages(1);
  ChildFrame& frame = showWindow(doc);
  PageView& view = frame.view();
  // Taken before the mode is switched on; it is the reference for each inverted pixel and for the
  // final comparison.
  const QImage plain = view.viewport()->grab().toImage();
  frame.onCommand(kCmdCoordinateMode);
  struct Case {
    QPoint pointer;
    bool vertical, horizontal;  // the line at x = 30, the line at y = 40
  };
  // The pointer is grabbed, so moves beside the view arrive too.
  const Case cases[] = {
      {{30, 40}, true, true},
      {{-5, 40}, false, true},
      {{30, -5}, true, false},
      {{-5, -5}, false, false},
  };
  // Inverting in cyan flips green and blue and keeps red, so a white pixel (255, 255, 255) turns
  // into (255, 0, 0).
  const auto inverted = [&](const QImage& shot, int x, int y) {
    const QRgb was = plain.pixel(x, y);
    return shot.pixel(x, y) == qRgb(qRed(was), 255 - qGreen(was), 255 - qBlue(was));
  };
  for (const Case& c : cases) {
    QMouseEvent move(QEvent::MouseMove, QPointF(c.pointer), view.viewport()->mapToGlobal(QPointF(c.pointer)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    const QImage shot = view.viewport()->grab().toImage();
    const int bottom = shot.height() - 1, right = shot.width() - 1;
    // Each line is probed at both edges of the view, which shows that it runs right across. The
    // two lines are judged apart: a pointer left of the view loses the vertical line but keeps the
    // horizontal one.
    EXPECT_EQ(inverted(shot, 30, 0), c.vertical) << c.pointer.x() << "," << c.pointer.y();
    EXPECT_EQ(inverted(shot, 30, bottom), c.vertical) << c.pointer.x() << "," << c.pointer.y();
    EXPECT_EQ(inverted(shot, 0, 40), c.horizontal) << c.pointer.x() << "," << c.pointer.y();
    EXPECT_EQ(inverted(shot, right, 40), c.horizontal) << c.pointer.x() << "," << c.pointer.y();
    // One pixel beside both lines, where nothing may be inverted in any case.
    EXPECT_FALSE(inverted(shot, 31, 41));
  }
  click(view.viewport(), QPoint(30, 40), Qt::RightButton);
  // Leaving the mode must restore the picture exactly, with no rest of a line.
  EXPECT_EQ(view.viewport()->grab().toImage(), plain);
}

TEST_F(ChildFrameTest, MaximiseCommandsKeepWithinThePageAndTheClientArea) {
  auto doc = pages(1);
  ChildFrame& frame = showWindow(doc, {3000, 300});
  QMdiSubWindow* sub = area_->subWindowList().front();
  QApplication::processEvents();
  // Wide client, low page room: the width stops at the page, the height at the client.
  const QSize limit = frame.frameSizeLimit();
  // The window has this size without any command, so the limits already apply when it is first
  // shown.
  EXPECT_EQ(sub->geometry(), QRect(0, 0, limit.width(), 300));
  EXPECT_LT(limit.width(), 3000);
  sub->setGeometry(40, 30, 200, 100);
  frame.onCommand(kCmdMaximiseHorz);
  // Only x and the width change; y and the height keep the 30 and 100 set just before. The
  // vertical command below does the reverse.
  EXPECT_EQ(sub->geometry(), QRect(0, 30, frame.frameSizeLimit().width(), 100));
  sub->setGeometry(40, 30, 200, 100);
  frame.onCommand(kCmdMaximiseVert);
  EXPECT_EQ(sub->geometry(), QRect(40, 0, 200, 300));
  // Zooming in lets the window grow further.
  doc->setZoom(400);
  // The page becomes four times as wide, but any part of the limit that does not grow with the
  // zoom keeps the ratio below four, so only more than three is asked.
  EXPECT_GT(frame.frameSizeLimit().width(), limit.width() * 3);
}

TEST_F(ChildFrameTest, ReloadRedrawsAtPageOneAndTwoWindowsShareTheDocument) {
  const document::FormSetting s = form();
  const std::string path = dataFile("FORM.TXT", pagesOf(3), &s);
  auto doc = openDocument(path);
  ChildFrame& first = showWindow(doc);
  // A second frame on the same document, never shown: its command states must follow the document
  // without any painting.
  ChildFrame second(doc);
  first.onCommand(kCmdPageLast);
  EXPECT_EQ(doc->currentPage(), 3);
  CommandState state;
  second.onUpdateCommand(kCmdPageNext, state);
  EXPECT_FALSE(state.enabled);
  // The file is rewritten with one page fewer while page 3 is current, so the reload cannot stay
  // on the page it was on.
  dataFile("FORM.TXT", pagesOf(2), &s);
  ASSERT_TRUE(doc->reload());
  EXPECT_EQ(doc->currentPage(), 1);
  second.onUpdateCommand(kCmdPageLast, state);
  EXPECT_TRUE(state.enabled);
}

// Ruled-line completion reports progress, and the progress display
// repaints at once; that must never happen inside the view's own paint
// (it made the program crash on forms with LineConnect on).
TEST_F(ChildFrameTest, RuledLinesAreCompletedOutsideThePaint) {
  // Counts how often a completion starts; the other calls are of no interest here.
  struct Progress : document::ProgressReporter {
    int begun = 0;
    void beginProgress(std::string_view) override { ++begun; }
    void setProgress(int) override {}
    void endProgress() override {}
  } progress;
  env_.progress = &progress;
  document::FormSetting s = form();
  s.LineConnect = 1;
  s.FormLines = 10;
  const std::string V = "\x86\x45", H = "\x86\x43";
  // The form feed puts the ruled lines on page 2, so showing page 1 does not complete them. The
  // vertical piece follows one space and so stands over the second of the three horizontal pieces.
  auto doc = openDocument(dataFile("RULED.TXT", "A\r\n\f " + V + "\r\n" + H + H + H + "\r\n", &s));
  ChildFrame& frame = showWindow(doc);
  // Showing the first page may already have reported progress, so counting starts afresh here.
  progress.begun = 0;
  frame.onCommand(kCmdPageNext);
  // repaint paints before it returns and does not run the queued events, so work put off until
  // after the paint must still be waiting at the checks that follow.
  frame.view().viewport()->repaint();  // a paint, and nothing else
  EXPECT_EQ(progress.begun, 0);
  EXPECT_EQ(doc->completionMark(2), 0);
  // Now the queued work runs, and exactly one completion is expected.
  QApplication::processEvents();
  EXPECT_EQ(progress.begun, 1);
  // completionMark counts pages from 1 while pages() is indexed from 0, so both this and the next
  // check look at the second page.
  EXPECT_EQ(doc->completionMark(2), 1);
  EXPECT_EQ(doc->pages()[1].line(1), H + "\x86\x77" + H);  // a junction under the vertical piece
}

}  // namespace
}  // namespace tabulon::ui
