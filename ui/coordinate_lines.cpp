#include "ui/coordinate_lines.h"

#include <algorithm>
#include <cstdio>

namespace tabulon::ui {
namespace {

using document::CoordinateUnit;

// "横座標" and "縦座標" in CP932
constexpr const char* kXCaption = "\x89\xA1\x8D\xC0\x95\x57";
constexpr const char* kYCaption = "\x8F\x63\x8D\xC0\x95\x57";

constexpr std::size_t kXAt = 11, kXUnitAt = 17, kYAt = 29, kYUnitAt = 35;
constexpr std::size_t kNumberWidth = 5, kLabelWidth = 4;
constexpr std::size_t kShortestFullLine = 11;

const char* labelOf(CoordinateUnit unit) {
  for (const auto& u : document::kCoordinateUnits)
    if (u.unit == unit) return u.label;
  return "    ";
}

std::optional<CoordinateUnit> unitOfLabel(std::string_view label) {
  for (const auto& u : document::kCoordinateUnits)
    if (label == u.label) return u.unit;
  return std::nullopt;
}

std::string_view field(std::string_view line, std::size_t at, std::size_t width) {
  if (at >= line.size()) return {};
  return line.substr(at, width);
}

// The number a "%5d" field holds: blanks, then digits; -1 when it holds
// anything else or nothing.
std::int32_t numberOf(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  if (s.empty()) return -1;
  std::int32_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

// Values beyond five digits would move the fields behind them.
std::int32_t fieldValue(std::int32_t v) { return std::clamp(v, 0, kMaxCoordinate); }

std::string fullLine(int slot, std::int32_t x, CoordinateUnit xUnit, std::int32_t y, CoordinateUnit yUnit) {
  x = fieldValue(x);
  y = fieldValue(y);
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%3d: %s%5d(%s) %s%5d(%s)", slot, kXCaption, x, labelOf(xUnit), kYCaption,
                y, labelOf(yUnit));
  return buffer;
}

}  // namespace

std::string emptyCoordinateLine(int slot) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%3d: ", slot);
  return buffer;
}

std::string coordinateLine(int slot, const document::RegisteredCoordinate& c) {
  if (c.empty()) return emptyCoordinateLine(slot);
  return fullLine(slot, c.x, c.xUnit, c.y, c.yUnit);
}

std::string coordinateLine(int slot, const CoordinateLineValues& v) {
  if (!v.xUnit || !v.yUnit) return emptyCoordinateLine(slot);
  return fullLine(slot, v.x, *v.xUnit, v.y, *v.yUnit);
}

CoordinateLineValues parseCoordinateLine(std::string_view line) {
  CoordinateLineValues v;
  v.x = std::max(0, numberOf(field(line, kXAt, kNumberWidth)));
  v.y = std::max(0, numberOf(field(line, kYAt, kNumberWidth)));
  v.xUnit = unitOfLabel(field(line, kXUnitAt, kLabelWidth));
  v.yUnit = unitOfLabel(field(line, kYUnitAt, kLabelWidth));
  return v;
}

std::vector<std::string> coordinateLines(const document::RegisteredCoordinates& slots) {
  std::vector<std::string> lines;
  lines.reserve(slots.size());
  for (int slot = 0; slot < document::kRegisteredCoordinateCount; ++slot)
    lines.push_back(coordinateLine(slot, slots[static_cast<std::size_t>(slot)]));
  return lines;
}

document::RegisteredCoordinates coordinatesOfLines(const std::vector<std::string>& lines,
                                                   const document::RegisteredCoordinates& shown) {
  document::RegisteredCoordinates slots{};
  const std::size_t count = std::min<std::size_t>(lines.size(), slots.size());
  for (std::size_t slot = 0; slot < count; ++slot) {
    const std::string& line = lines[slot];
    if (line == coordinateLine(static_cast<int>(slot), shown[slot])) {
      slots[slot] = shown[slot];
      continue;
    }
    if (line.size() < kShortestFullLine) continue;
    const std::int32_t x = numberOf(field(line, kXAt, kNumberWidth));
    const std::int32_t y = numberOf(field(line, kYAt, kNumberWidth));
    const auto xUnit = unitOfLabel(field(line, kXUnitAt, kLabelWidth));
    const auto yUnit = unitOfLabel(field(line, kYUnitAt, kLabelWidth));
    if (x < 0 || y < 0 || !xUnit || !yUnit) continue;
    slots[slot] = {x, *xUnit, y, *yUnit};
  }
  return slots;
}

std::int32_t convertForUnitChange(std::int32_t value, std::optional<CoordinateUnit> from, CoordinateUnit to,
                                  document::Axis axis, std::int32_t fontKind, std::int32_t xPitch) {
  if (!from) return value;
  return fieldValue(document::convertCoordinateRounded(value, static_cast<int>(document::conversionUnitOf(*from, axis)),
                                            static_cast<int>(document::conversionUnitOf(to, axis)),
                                            document::columnWidthIndex(fontKind, xPitch)));
}

}  // namespace tabulon::ui
