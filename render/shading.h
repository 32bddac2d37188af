// The eight 8 x 8 shading patterns behind shaded characters and filled
// figures. Rows top to bottom, most significant bit leftmost; a 0 bit is
// a dot in the foreground colour, a 1 bit shows the white background.
// Surfaces that rasterise pattern brushes take their bits from here.
#pragma once

#include <array>
#include <cstdint>

#include "render/surface.h"

namespace tabulon::render {

inline constexpr int kShadingPatternCount = 8;

// Indexed by density - 1.
inline constexpr std::array<std::array<std::uint8_t, 8>, kShadingPatternCount> kShadingPatterns{{
    {0xBF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // 1 dot of 64
    {0xBF, 0xFF, 0xFF, 0xFF, 0xFB, 0xFF, 0xFF, 0xFF},  // 2
    {0xBB, 0xFF, 0xFF, 0xFF, 0xBB, 0xFF, 0xFF, 0xFF},  // 4
    {0xBB, 0xFF, 0xEE, 0xFF, 0xBB, 0xFF, 0xEE, 0xFF},  // 8
    {0xAA, 0xFF, 0xAA, 0xFF, 0xAA, 0xFF, 0xAA, 0xFF},  // 16
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},  // 32
    {0x00, 0x55, 0x00, 0x55, 0x00, 0x55, 0x00, 0x55},  // 48
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // 64
}};

// True for the densities that have a pattern (1 to 8).
constexpr bool isShadingDensity(int density) {
  return density >= 1 && density <= kShadingPatternCount;
}

// Whether pixel (x, y) of the pattern tile (x, y taken modulo 8, y counted
// from the top) is a foreground dot.
constexpr bool shadingDot(int density, int x, int y) {
  if (!isShadingDensity(density)) return false;
  const std::uint8_t row = kShadingPatterns[density - 1][static_cast<unsigned>(y) & 7u];
  return (row & (0x80u >> (static_cast<unsigned>(x) & 7u))) == 0;
}

// The opaque pattern brush of a density, dots in `dots` on white; the
// null brush when the density has no pattern.
inline Brush shadingBrush(int density, Color dots) {
  Brush brush;
  if (!isShadingDensity(density)) return brush;
  brush.style = Brush::Style::Pattern;
  brush.pattern = density;
  brush.color = dots;
  brush.background = Color::white();
  return brush;
}

}  // namespace tabulon::render
