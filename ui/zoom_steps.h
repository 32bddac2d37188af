// The zoom steps of the page view: 25, 50, 75, 100, 200, 300, 400 %. An
// arbitrary zoom first snaps to the step grid.
#pragma once

namespace tabulon::ui {

// The zoom one step in or out from `zoom`, before the 25 to 400 % rule:
// the document refuses a result outside it, so 400 stays 400 and 25 stays
// 25.
int zoomInFrom(int zoom);
int zoomOutFrom(int zoom);

}  // namespace tabulon::ui
