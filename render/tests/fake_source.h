// A page source for tests: pages of lines, a form setting, the built-in
// code tables, and caches of its own.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "document/code_table.h"
#include "document/command_record.h"
#include "document/control_matcher.h"
#include "document/template_matcher.h"
#include "render/bitmap_cache.h"
#include "render/font_cache.h"
#include "render/page_renderer.h"
#include "render/page_source.h"

namespace tabulon::render::testing {

class FakeSource : public PageSource {
 public:
  std::vector<std::vector<std::string>> pages{{}};
  std::vector<bool> marks = std::vector<bool>(1, false);
  int current = 1;  // the page the tests draw
  document::FormSetting form;
  std::string setting = "LIST.TXT";
  unsigned char esc = 0x1B;
  unsigned char ext = '$';
  document::ControlTable table{document::builtinControlTable()};
  int zoomValue = 100;  // the zoom the tests draw at
  bool reverse = false;
  std::function<std::string(std::string_view)> resolver = [](std::string_view n) { return std::string(n); };
  FontCache fonts;
  BitmapCache bitmaps;
  document::ProgressReporter* reporter = nullptr;

  // Page 1 holds these lines.
  explicit FakeSource(std::vector<std::string> lines = {}) {
    pages[0] = std::move(lines);
    form.FontName = "Mincho";
  }
  void addPage(std::vector<std::string> lines) {
    pages.push_back(std::move(lines));
    marks.push_back(false);
  }

  int pageCount() const override { return static_cast<int>(pages.size()); }
  std::vector<std::string> pageLines(int page) const override { return pages.at(static_cast<std::size_t>(page - 1)); }
  void replacePageLines(int page, const std::vector<std::string>& lines) override {
    pages.at(static_cast<std::size_t>(page - 1)) = lines;
  }
  bool completionMark(int page) const override { return marks.at(static_cast<std::size_t>(page - 1)); }
  void setCompletionMark(int page) override { marks.at(static_cast<std::size_t>(page - 1)) = true; }
  const document::FormSetting& formSetting() const override { return form; }
  std::string settingName() const override { return setting; }
  unsigned char escByte() const override { return esc; }
  unsigned char extByte() const override { return ext; }
  ControlCodeMatch matchControlCode(std::string_view afterEsc) const override {
    document::ControlMatch m;
    ControlCodeMatch out;
    out.entry = table.firstMatch(afterEsc, &m);
    out.used = m.used;
    out.args = m.args;
    return out;
  }
  bool reverseRotation() const override { return reverse; }
  std::string resolveFile(std::string_view name) const override { return resolver(name); }
  FontCache& fontCache() override { return fonts; }
  BitmapCache& bitmapCache() override { return bitmaps; }
  document::ProgressReporter* progress() override { return reporter; }

  // Options for a draw at the test's zoom.
  DrawOptions options(SurfaceKind kind = SurfaceKind::Screen) const {
    DrawOptions o;
    o.kind = kind;
    o.zoom = zoomValue;
    return o;
  }
};

// Draws the test's page at the test's zoom.
inline void drawPage(Surface& surface, FakeSource& source, SurfaceKind kind = SurfaceKind::Screen) {
  render::drawPage(surface, source, source.current, source.options(kind));
}

// The internal command record of an extension line (the text after the
// extension byte), as the document stores it; empty when no built-in
// template matches.
inline std::string commandRecord(std::string_view text) {
  const auto& templates = document::builtinExtensionTable();
  // The first match wins, and its index goes into the record as the command number, so the order
  // of the table matters twice.
  for (std::size_t n = 0; n < templates.size(); ++n) {
    const document::TemplateMatch m = document::matchTemplate(text, templates[n]);
    if (m.matched) return document::makeCommandRecord(static_cast<int>(n), m.args);
  }
  return {};
}

}  // namespace tabulon::render::testing
