// Turning a page of the print preview: the invoice example at 100 %,
// pages 1 and 2 in turn, each a full repaint of the page area.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <memory>

#include "document/profile.h"
#include "document/settings_file.h"
#include "document/settings_scope.h"
#include "document/tabulon_doc.h"
#include "print/document_print.h"
#include "ui/command_ids.h"
#include "ui/preview_page_area.h"
#include "ui/print_preview.h"

namespace {

struct Invoice {
  std::unique_ptr<tabulon::document::Profile> profile = tabulon::document::Profile::openInMemory();
  tabulon::document::SettingsScope scope;
  std::unique_ptr<tabulon::document::CTabulonDoc> doc;

  explicit Invoice(const std::string& folder) {
    scope.base = "INVOICE.ini";
    tabulon::document::importSettingsFile(*profile, scope.base, folder + "/INVOICE.ini");
    tabulon::document::DocumentEnvironment env;
    env.profile = profile.get();
    env.scope = &scope;
    env.changeDirectory = false;
    doc = std::make_unique<tabulon::document::CTabulonDoc>(env);
    doc->open(folder + "/INVOICE.TXT");
    paper = tabulon::print::documentPageLayout(*doc, tabulon::print::jobPrinter(*doc, nullptr), nullptr).geometry;
  }

  // The benchmarks turn between pages 1 and 2; false (with the reason on
  // the state) when the example did not open.
  bool usable(benchmark::State& state) const {
    if (doc->pageCount() >= 2) return true;
    state.SkipWithError("the invoice example did not open (set TABULON_SOURCE_DIR)");
    return false;
  }

  tabulon::platform::PageGeometry paper;
};

std::string sourceDir() {
  const char* dir = std::getenv("TABULON_SOURCE_DIR");
  return dir ? dir : ".";
}

void TurnPreviewPageAt100(benchmark::State& state) {
  const Invoice invoice(sourceDir() + "/examples/invoice");
  if (!invoice.usable(state)) return;
  const auto& paper = invoice.paper;
  tabulon::ui::PrintPreview preview(*invoice.doc, paper, tabulon::ui::kBarToolBar);
  preview.resize(1600, 1200);
  preview.show();
  preview.onCommand(tabulon::ui::kCmdPreviewZoomIn);  // 100 %
  QApplication::processEvents();
  bool forward = true;
  for (auto _ : state) {
    // Each command repaints the page area before it returns.
    preview.onCommand(forward ? tabulon::ui::kCmdPreviewNext : tabulon::ui::kCmdPreviewPrev);
    forward = !forward;
  }
}
BENCHMARK(TurnPreviewPageAt100)->Unit(benchmark::kMillisecond);

// The page alone, drawn into an image of the page at 100 % (96 dpi).
void DrawPreviewPageImage(benchmark::State& state) {
  const Invoice invoice(sourceDir() + "/examples/invoice");
  if (!invoice.usable(state)) return;
  const auto& paper = invoice.paper;
  int page = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tabulon::ui::PreviewPageArea::renderPage(*invoice.doc, paper, page, 0.96));
    page = 3 - page;
  }
}
BENCHMARK(DrawPreviewPageImage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
