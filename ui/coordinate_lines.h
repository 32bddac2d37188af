// The lines of the coordinate page of the form settings dialog: one line
// per registered-coordinate slot, written and read back by character
// positions, and the unit change of the coordinate edits.
//
// Lines are CP932 byte strings; the positions below are byte positions:
//   "%3d: 横座標%5d(%s) 縦座標%5d(%s)"   x at 11-15, x unit label at 17-20,
//                                        y at 29-33, y unit label at 35-38
//   "%3d: "                              an empty slot
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/form_setting.h"

namespace tabulon::ui {

// What a line holds: the numbers, and each unit when its label is one of
// the three (no unit otherwise).
struct CoordinateLineValues {
  std::int32_t x = 0;
  std::optional<document::CoordinateUnit> xUnit;
  std::int32_t y = 0;
  std::optional<document::CoordinateUnit> yUnit;
  friend bool operator==(const CoordinateLineValues&, const CoordinateLineValues&) = default;
};

// The line of a slot: a full line for a slot with a coordinate, "%3d: "
// for an empty one.
std::string coordinateLine(int slot, const document::RegisteredCoordinate& c);
std::string emptyCoordinateLine(int slot);

// The line for the values of the edits: a full line when both units are
// chosen, else an empty slot.
std::string coordinateLine(int slot, const CoordinateLineValues& values);

// Reads x, y and the units of a line by their positions; characters
// missing from a short line read as blanks.
CoordinateLineValues parseCoordinateLine(std::string_view line);

// All 1000 lines of a coordinate list.
std::vector<std::string> coordinateLines(const document::RegisteredCoordinates& slots);

// The largest value the lines (and the stored list) can hold.
inline constexpr std::int32_t kMaxCoordinate = 99999;

// The slots of a list: lines longer than 10 characters are read back as
// in parseCoordinateLine (a line without both units is an empty slot);
// shorter lines are empty slots. A line still as it was shown for the slot
// of `shown` keeps that slot as it was, so unit codes the dialog does not
// list survive an edit of other slots.
document::RegisteredCoordinates coordinatesOfLines(const std::vector<std::string>& lines,
                                                   const document::RegisteredCoordinates& shown);

// The value of a coordinate edit after its unit changed from `from` to
// `to`: converted in hundredths and rounded half up, unit 0 as tenths of a
// column (x, of the width of fontKind and xPitch) or of a line (y), and
// kept within 0 to kMaxCoordinate. No unit before: the value stays.
std::int32_t convertForUnitChange(std::int32_t value, std::optional<document::CoordinateUnit> from,
                                  document::CoordinateUnit to, document::Axis axis,
                                  std::int32_t fontKind, std::int32_t xPitch);

}  // namespace tabulon::ui
