/*
 * Draws pages of real documents, opened from files in a temporary directory, onto a surface that
 * records its calls. The fixture supplies an in-memory profile, a settings scope and a progress
 * recorder, and each test writes its form settings and text before opening the file. The tests
 * then check the recorded calls together with what drawing did to the document: ruled lines
 * completed once, caches filled, observers told, and the document's own page and zoom left alone.
 */
#include "render/document_source.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "document/profile.h"
#include "document/settings_scope.h"
#include "render/tests/bmp_builder.h"
#include "render/tests/recording_surface.h"

namespace tabulon::render {
namespace {

namespace fs = std::filesystem;
using testing::RecordingSurface;
using Calls = std::vector<std::string>;

struct Progress : document::ProgressReporter {
  std::vector<std::string> texts;
  void beginProgress(std::string_view text) override { texts.emplace_back(text); }
  void setProgress(int) override {}
  void endProgress() override {}
};

class DocumentSource : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the X characters in place with the name it made.
    char pattern[] = "/tmp/tabulon-render-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    profile_ = document::Profile::openInMemory();
    env_.profile = profile_.get();
    env_.scope = &scope_;
    env_.progress = &progress_;
    env_.changeDirectory = false;
    testing::BmpSpec bmp;
    bmp.width = 4;
    bmp.height = 2;
    bmp.pixels.assign(32, 0);
    // The form asks for logo.BMP, so the bitmap is found only if the lookup ignores case. The
    // temporary stream closes at the end of the statement, so the file is complete before a
    // document opens it.
    std::ofstream(dir_ / "Logo.bmp", std::ios::binary) << testing::buildBmp(bmp);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Stores the settings under the file's name, then writes the bytes unchanged and returns the
  // path to open. With three lines to a page, a fourth line starts page 2 even without a form
  // feed.
  std::string data(const std::string& name, const std::string& bytes, int lineConnect) {
    document::FormSetting s;
    s.FormLines = 3;
    s.LineConnect = lineConnect;
    EXPECT_TRUE(document::writeFormSetting(*profile_, document::settingSection(scope_.base, name), s));
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  fs::path dir_;
  std::unique_ptr<document::Profile> profile_;
  document::SettingsScope scope_;
  Progress progress_;
  // Holds plain pointers to the members above, which must outlive any document made from it.
  document::DocumentEnvironment env_;
};

TEST_F(DocumentSource, DrawsTheDocumentsPagesWithItsCaches) {
  const std::string V = "\x86\x45", H = "\x86\x43";
  document::CTabulonDoc doc(env_);
  ASSERT_TRUE(doc.open(data("FORM.TXT", " " + V + "\r\n" + H + H + H + "\r\n " + V + "\r\n$BMPFILE=logo.BMP,0,0,0,0\r\n", 1)));
  ASSERT_EQ(doc.pageCount(), 2);
  progress_.texts.clear();  // reading reported its own progress
  RecordingSurface surface;
  drawDocumentPage(surface, doc, 1);
  EXPECT_EQ(doc.completionMark(1), 1);
  // Lines count from 0. The middle H, with a V on the lines before and after it, has become
  // another character; its neighbours stay.
  EXPECT_EQ(doc.page(1).line(1), H + "\x86\x80" + H);
  EXPECT_EQ(progress_.texts, (std::vector<std::string>{"罫線補完中です"}));

  surface.clear();
  drawDocumentPage(surface, doc, 2, {SurfaceKind::Printer, true});
  EXPECT_EQ(surface.callsOf("stretchBitmap"), (Calls{"stretchBitmap 0 0 4 -2 4x2 copy"}));
  EXPECT_EQ(doc.completionMark(2), 1);
  EXPECT_EQ(progress_.texts.size(), 1u);  // printing shows no progress

  EXPECT_EQ(documentBitmapCache(doc).size(), 1u);
  EXPECT_GE(documentFontCache(doc).size(), 1u);
  doc.releaseContents();
  EXPECT_EQ(documentBitmapCache(doc).size(), 0u);
}

// Tells what the document reports.
struct Observations : document::DocumentObserver {
  std::vector<std::string> seen;
  void pageRewritten(document::CTabulonDoc&, int page) override { seen.push_back("rewritten " + std::to_string(page)); }
  void currentPageChanged(document::CTabulonDoc&, int page) override { seen.push_back("page " + std::to_string(page)); }
  void zoomChanged(document::CTabulonDoc&, int zoom) override { seen.push_back("zoom " + std::to_string(zoom)); }
};

TEST_F(DocumentSource, DrawsThePageAndZoomItIsGivenAndLeavesTheDocumentsOwn) {
  document::CTabulonDoc doc(env_);
  ASSERT_TRUE(doc.open(data("ZOOM.TXT", "AB\r\n\fCD\r\n", 0)));
  ASSERT_TRUE(doc.setZoom(75));
  Observations observer;
  doc.addObserver(&observer);
  RecordingSurface screen, printer;
  drawDocumentPage(screen, doc, 2, {SurfaceKind::Screen, true, 200});
  drawDocumentPage(printer, doc, 1, {SurfaceKind::Printer, true});
  // At zoom 200 a character advances 20 units; the printer call gives no zoom and advances 10, so
  // the document's own 75 affects neither.
  EXPECT_EQ(screen.callsOf("textOut"), (Calls{"textOut 0 0 C", "textOut 20 0 D"}));
  EXPECT_EQ(printer.callsOf("textOut"), (Calls{"textOut 0 0 A", "textOut 10 0 B"}));
  EXPECT_EQ(doc.currentPage(), 1);
  EXPECT_EQ(doc.zoom(), 75);
  EXPECT_TRUE(observer.seen.empty());
  // The observer was declared after the document and is destroyed first, so it has to be taken off
  // here.
  doc.removeObserver(&observer);
}

TEST_F(DocumentSource, RuledLineCompletionTellsTheObservers) {
  const std::string V = "\x86\x45", H = "\x86\x43";
  document::CTabulonDoc doc(env_);
  // The form feed puts the ruled lines on page 2, so only that page is reported as rewritten.
  ASSERT_TRUE(doc.open(data("RULED.TXT", "A\r\n\f " + V + "\r\n" + H + H + H + "\r\n", 1)));
  Observations observer;
  doc.addObserver(&observer);
  RecordingSurface surface;
  drawDocumentPage(surface, doc, 2);
  drawDocumentPage(surface, doc, 2);  // completed once only
  EXPECT_EQ(observer.seen, (std::vector<std::string>{"rewritten 2"}));
  doc.removeObserver(&observer);
}

}  // namespace
}  // namespace tabulon::render
