// Ruled cells: the two-byte codes that ruled-line completion writes, each
// drawn as up to four half segments (left, right, upper, lower) in thin or
// thick weight.
#pragma once

#include <array>
#include <cstdint>

#include "render/surface.h"

namespace tabulon::render {

// True for the codes 0x8643-0x868F and 0x86A2-0x86ED.
constexpr bool isRuledCellCode(unsigned code) {
  return (code >= 0x8643 && code <= 0x868F) || (code >= 0x86A2 && code <= 0x86ED);
}

// Both ranges address one 76-entry table; 0x867F (never written) shares
// the entry of 0x8680.
constexpr int ruledCellIndex(unsigned code) {
  if (code >= 0x8643 && code < 0x8680) return static_cast<int>(code - 0x8643);
  if (code >= 0x8680 && code <= 0x868F) return static_cast<int>(code - 0x8644);
  if (code >= 0x86A2 && code <= 0x86ED) return static_cast<int>(code - 0x86A2);
  return -1;
}

// High nibble: horizontal segments (left half, right half); low nibble:
// vertical segments (upper half, lower half).
inline constexpr std::array<std::uint8_t, 76> kRuledCellSegments{
    0x10, 0x20, 0x01, 0x02, 0x30, 0x40, 0x03, 0x04, 0x50, 0x60, 0x05, 0x06, 0x77, 0x97, 0x79,
    0x99, 0x87, 0xA7, 0x89, 0xA9, 0x78, 0x98, 0x7A, 0x9A, 0x88, 0xA8, 0x8A, 0xAA, 0x71, 0x91,
    0x7B, 0x7C, 0x72, 0x9B, 0x9C, 0x92, 0x81, 0xA1, 0x8B, 0x8C, 0x82, 0xAB, 0xAC, 0xA2, 0x17,
    0xB7, 0xC7, 0x27, 0x19, 0xB9, 0xC9, 0x29, 0x18, 0xB8, 0xC8, 0x28, 0x1A, 0xBA, 0xCA, 0x2A,
    0x11, 0xB1, 0xC1, 0x21, 0x1B, 0x1C, 0x12, 0xBB, 0xCB, 0xBC, 0xCC, 0x2B, 0x2C, 0xB2, 0xC2,
    0x22};

// Weight of a half segment: 0 none, 1 thin, 2 thick.
struct NibbleHalves {
  int first = 0;   // left or upper half
  int second = 0;  // right or lower half
};

// What a nibble value means for its two halves.
constexpr NibbleHalves nibbleHalves(unsigned v) {
  switch (v) {
    case 1: case 3: case 5: return {1, 1};
    case 2: case 4: case 6: return {2, 2};
    case 7: return {0, 1};
    case 8: return {1, 0};
    case 9: return {0, 2};
    case 10: return {2, 0};
    case 11: return {2, 1};
    case 12: return {1, 2};
    default: return {0, 0};
  }
}

// Draws the segments of a ruled cell. `rect` is the character cell
// extended by one unit upward and one downward (device space, y upward):
// horizontal halves run at its vertical middle between its edges and its
// centre; the upper half runs from the cell's top (rect.top - 1), a thin
// lower half to the cell's bottom (rect.bottom + 1) and a thick one to
// rect.bottom. Thin segments use a 1-unit pen, thick ones a 2-unit pen.
void drawRuledCell(Surface& surface, unsigned code, const Rect& rect);

}  // namespace tabulon::render
