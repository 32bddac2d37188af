// LINE, BOX, ELLIPSE, ROUNDBOX, ARC and PIE.
#include <cmath>

#include "render/command_drawing.h"
#include "render/coordinates.h"
#include "render/extension_commands.h"

namespace tabulon::render {
namespace {

using document::Axis;

// A frame width argument: 1 when empty; 0 means no outline.
int frameWidth(const CommandArgument& a) { return a.empty() ? 1 : a.value; }

}  // namespace

// Turns an angle into a point on an ellipse twice the size of the one in `r`, so the point gives a
// direction from the centre. 0 degrees points up and angles grow to the left: for left 0, top 0,
// right 99, bottom -99, w is 100 and h is -98, so 0 degrees gives (49, 48) and 90 degrees gives
// (-51, -50).
Point radialPoint(const Rect& r, int degrees) {
  const long long w = static_cast<long long>(r.right) - r.left + 1;
  const long long h = static_cast<long long>(r.bottom) - r.top + 1;  // negative: bottom lies below top
  const double theta = degrees / 180.0 * 3.1415926535;
  const auto dx = static_cast<long long>(static_cast<double>(w) * std::sin(theta));
  const auto dy = static_cast<long long>(static_cast<double>(h) * std::cos(theta));
  return {saturate(r.right - w / 2 - dx), saturate(r.bottom - h / 2 - dy)};
}

void drawFigureCommand(RenderContext& ctx, const CommandRecord& r) {
  Surface& surface = ctx.surface;
  const Rect rect = commandRect(ctx, r, 1);
  if (r.command == document::kCommandLine) {
    // Always drawn, whether visible or not.
    surface.setPen(commandPen(ctx, frameWidth(r.arg(5))));
    surface.moveTo(rect.left, rect.top);
    surface.lineTo(rect.right, rect.bottom);
    return;
  }
  // Checked before pen and brush are set, so a figure outside the visible area changes neither.
  if (!surface.rectVisible(rect)) return;
  switch (r.command) {
    case document::kCommandBox:
    case document::kCommandEllipse: {
      const int width = frameWidth(r.arg(5));
      // A width of 0 gives the null pen, so only the filling shows.
      surface.setPen(commandPen(ctx, width, width != 0));
      surface.setBrush(commandBrush(ctx, r.arg(6).value));
      if (r.command == document::kCommandBox)
        surface.rectangle(rect);
      else
        surface.ellipse(rect);
      break;
    }
    case document::kCommandRoundBox: {
      const ScaleContext c = scaleContext(ctx);
      const int cornerWidth = cornerExtent(c, r.arg(5), Axis::X);
      // Negated because y falls going down the page, as in `rect`, whose bottom is below its top.
      const int cornerHeight = -cornerExtent(c, r.arg(6), Axis::Y);
      const int width = frameWidth(r.arg(7));
      surface.setPen(commandPen(ctx, width, width != 0));
      surface.setBrush(commandBrush(ctx, r.arg(8).value));
      surface.roundRect(rect, cornerWidth, cornerHeight);
      break;
    }
    case document::kCommandArc: {
      // An arc has no fill, so a width of 0 is the thinnest line, as for LINE.
      surface.setPen(commandPen(ctx, frameWidth(r.arg(7))));
      surface.arc(rect, radialPoint(rect, r.arg(5).value), radialPoint(rect, r.arg(6).value));
      break;
    }
    case document::kCommandPie: {
      // Unlike an arc, a pie has a filling, so a width of 0 drops its outline.
      const int width = frameWidth(r.arg(7));
      surface.setPen(commandPen(ctx, width, width != 0));
      surface.setBrush(commandBrush(ctx, r.arg(8).value));
      surface.pie(rect, radialPoint(rect, r.arg(5).value), radialPoint(rect, r.arg(6).value));
      break;
    }
    default: break;
  }
}

}  // namespace tabulon::render
