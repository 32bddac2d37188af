// Paint cost of the page view (targets: under 16 ms each): one repaint of
// a 1920 x 1080 view at 400 % with the grid in front, and the next page of
// a form whose pages are full of ruled lines, text and a QR code (the
// first draw of each page completes its ruled lines). VIEW_BENCH_SHOT=FILE
// saves the last page painted, to look at.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "document/form_setting.h"
#include "document/profile.h"
#include "document/settings_scope.h"
#include "document/tabulon_doc.h"
#include "ui/child_frame.h"
#include "ui/command_ids.h"
#include "ui/page_view.h"

namespace {

using namespace tabulon;

constexpr int kPages = 400;

// One page: a table of ruled cells (horizontal and vertical pieces that
// completion joins into crosses and junctions) with kanji and digits in
// each row, and a QR code in the top-right corner.
std::string formPage(int page) {
  const std::string across = "\x86\x43", down = "\x86\x45";
  const std::string& cross = across;
  std::string text = "$BARCODE-QR=https://example.jp/bench/" + std::to_string(page) + ",650i,0i,100i,100i,1\r\n";
  for (int row = 0; row < 29; ++row) {
    std::string rule, cells;
    for (int column = 0; column < 12; ++column) {
      rule += cross + across + across + across + across + across + across;
      cells += down + "\x8f\xa4\x95\x69" + std::to_string(row % 10) + std::to_string(column % 10);  // 商品 + digits
    }
    text += rule + cross + "\r\n" + cells + down + "\r\n";
  }
  return text;
}

class Fixture {
 public:
  Fixture() {
    char pattern[] = "/tmp/tabulon-view-bench-XXXXXX";
    dir_ = ::mkdtemp(pattern);
    profile_ = document::Profile::openInMemory();
    document::FormSetting form;
    form.FormLines = 59;
    form.FormWords = 136;
    form.LineConnect = 1;
    form.LeftMargin = 2;
    form.UpMargin = 2;
    document::writeFormSetting(*profile_, document::settingSection(scope_.base, "BENCH.TXT"), form);
    std::ofstream out(dir_ / "BENCH.TXT", std::ios::binary);
    for (int page = 1; page <= kPages; ++page) out << (page > 1 ? "\f" : "") << formPage(page);
    out.close();
    env_.profile = profile_.get();
    env_.scope = &scope_;
    env_.changeDirectory = false;
  }
  ~Fixture() { std::filesystem::remove_all(dir_); }

  std::shared_ptr<document::CTabulonDoc> open() {
    auto doc = std::make_shared<document::CTabulonDoc>(env_);
    doc->open((dir_ / "BENCH.TXT").string());
    return doc;
  }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<document::Profile> profile_;
  document::SettingsScope scope_;
  document::DocumentEnvironment env_;
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// A view of 1920 x 1080 pixels and the image its paints go to.
struct ViewUnderTest {
  explicit ViewUnderTest(std::shared_ptr<document::CTabulonDoc> doc)
      : frame(std::move(doc)), image(1920, 1080, QImage::Format_ARGB32_Premultiplied) {
    frame.resize(2000, 1200);
    frame.view().viewport()->resize(1920, 1080);
    frame.view().updateScrollRange();
  }
  void paint() {
    QPainter painter(&image);
    frame.view().paintContents(painter, QRect(0, 0, 1920, 1080));
  }
  ui::ChildFrame frame;
  QImage image;
};

void BM_Repaint400GridInFront(benchmark::State& state) {
  auto doc = fixture().open();
  ViewUnderTest view(doc);
  doc->setZoom(400);
  doc->setGridShown(true);
  view.frame.view().setGridInFront(true);
  view.paint();  // the page's ruled lines are completed once
  for (auto _ : state) view.paint();
}
BENCHMARK(BM_Repaint400GridInFront)->Unit(benchmark::kMillisecond);

void BM_NextPage(benchmark::State& state) {
  auto doc = fixture().open();
  auto view = std::make_unique<ViewUnderTest>(doc);
  view->paint();
  for (auto _ : state) {
    if (doc->currentPage() == doc->pageCount()) {
      // A fresh document, so every page still has its ruled lines to complete.
      state.PauseTiming();
      view.reset();
      doc = fixture().open();
      view = std::make_unique<ViewUnderTest>(doc);
      view->paint();
      state.ResumeTiming();
    }
    view->frame.onCommand(ui::kCmdPageNext);
    view->paint();
  }
  if (const char* shot = ::getenv("VIEW_BENCH_SHOT")) view->image.save(shot);
}
BENCHMARK(BM_NextPage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
