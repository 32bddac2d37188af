// Draws an arbitrary page onto the recording surface. The first four
// bytes choose the form (font kind and pitch, tabs, ruled-line completion,
// baseline, zoom, margins, surface kind); the rest are the page's lines,
// split at LF, where a line beginning with "$" is stored as the document
// stores extension commands.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "render/page_renderer.h"
#include "render/tests/fake_source.h"
#include "render/tests/recording_surface.h"

using namespace tabulon::render;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  testing::FakeSource source;
  source.form.FontKind = data[0] % 5;
  source.form.XPitch = (data[0] / 5) % 6;  // 5: a value the table does not hold
  source.form.Tabs = data[1] % 10;
  source.form.LineConnect = (data[1] & 0x80) ? 1 : 0;
  source.form.FontBaseLine = (data[1] & 0x40) ? 1 : 0;
  source.zoomValue = 25 + data[2] % 376;
  source.form.LeftMargin = data[3] % 40;
  source.form.UpMargin = (data[3] / 40) % 7;
  source.resolver = [](std::string_view) { return std::string("/nonexistent/fuzz.bmp"); };

  std::vector<std::string> lines;
  std::string line;
  auto flush = [&] {
    if (!line.empty() && line[0] == '$') {
      const std::string record = testing::commandRecord(std::string_view(line).substr(1));
      lines.push_back(record.empty() ? line : record);
    } else {
      lines.push_back(line);
    }
    line.clear();
  };
  for (std::size_t i = 4; i < size; ++i) {
    if (data[i] == '\n') {
      flush();
    } else if (data[i] != 0) {
      line.push_back(static_cast<char>(data[i]));
    }
  }
  flush();
  source.pages[0] = lines;

  testing::RecordingSurface surface;
  const SurfaceKind kind = static_cast<SurfaceKind>(data[2] % 3);
  testing::drawPage(surface, source, kind);
  testing::drawPage(surface, source, kind);  // a second draw reuses the caches and the completion mark
  return 0;
}
