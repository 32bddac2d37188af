/*
 * Integer division snaps a zoom down before stepping in, up before stepping out.
 */
#include "ui/zoom_steps.h"

namespace tabulon::ui {

int zoomInFrom(int zoom) {
  const int base = zoom >= 100 ? zoom / 100 * 100 : zoom / 25 * 25;
  return base >= 100 ? base + 100 : base + 25;
}

int zoomOutFrom(int zoom) {
  // Subtracting 1 keeps exact steps in place: 200 stays 200, while 130 becomes 200.
  const int base = zoom > 100 ? (zoom - 1) / 100 * 100 + 100 : (zoom - 1) / 25 * 25 + 25;
  return base > 100 ? base - 100 : base - 25;
}

}  // namespace tabulon::ui
