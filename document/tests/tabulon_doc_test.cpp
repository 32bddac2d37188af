// Opening, reloading and the accessors of the print document, against an
// in-memory profile and a fixed printer list.
#include "document/tabulon_doc.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

#include "document/code_table.h"
#include "document/command_record.h"
#include "document/path_normalizer.h"
#include "document/form_setting.h"
#include "document/profile.h"
#include "document/settings_scope.h"
#include "platform/devmode.h"
#include "platform/printer_catalogue.h"

namespace tabulon::document {
namespace {

namespace fs = std::filesystem;

// Begin and end go into one string, so a single comparison covers their text, order and number.
// Percentages stay out of it, so the tests do not depend on how many steps are reported.
class RecordingProgress : public ProgressReporter {
 public:
  void beginProgress(std::string_view text) override { log += "begin:" + std::string(text) + ";"; }
  void setProgress(int percent) override {
    if (percent < last) backwards = true;
    last = percent;
  }
  void endProgress() override { log += "end;"; }
  std::string log;
  int last = -1;
  bool backwards = false;
};

// Gives each test a fresh folder, an in-memory profile and one printer. env_ only points at the
// other members, so changing scope_ or reverse_ in a test affects the next open or reload of a
// document that already exists.
class DocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/tabulon-doc-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    profile_ = Profile::openInMemory();
    platform::StaticPrinterCatalogue::Printer office{"Office", platform::makePageGeometry(210, 297, 5, 5, 5, 5, 600)};
    printers_ = std::make_unique<platform::StaticPrinterCatalogue>(
        std::vector<platform::StaticPrinterCatalogue::Printer>{office}, "Office");
    env_.profile = profile_.get();
    env_.printers = printers_.get();
    env_.scope = &scope_;
    env_.progress = &progress_;
    env_.reverseRotation = &reverse_;
  }
  // Runs after the test body, when the documents local to it are already destroyed.
  void TearDown() override { fs::remove_all(dir_); }

  std::string write(const std::string& name, const std::string& bytes) {
    const fs::path path = dir_ / name;
    fs::create_directories(path.parent_path());
    // The stream is a temporary and closes at the end of this statement, so the bytes are on disk
    // before the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  // Stores under the current scope_.base, so a test that wants another base must set it first. A
  // failed ASSERT leaves only this helper; the test body goes on.
  void setting(const std::string& name, const FormSetting& s) {
    ASSERT_TRUE(writeFormSetting(*profile_, settingSection(scope_.base, name), s));
  }

  fs::path dir_;
  std::unique_ptr<Profile> profile_;
  std::unique_ptr<platform::StaticPrinterCatalogue> printers_;
  SettingsScope scope_;
  RecordingProgress progress_;
  bool reverse_ = false;
  DocumentEnvironment env_;
};

TEST_F(DocumentTest, OpensWithItsOwnSetting) {
  FormSetting s;
  s.FormName = "\x94\x84\x8F\xE3";  // 売上
  s.FormLines = 2;
  s.HeaderFile = "forms\\HEAD.TXT";  // beside the data, found without regard to case
  // Slot 007, x 00123 with unit digit 1, y 00456 with unit digit 0.
  s.RegPos = parseRegPos("007001231004560");
  setting("SALES.TXT", s);
  write("Forms/head.txt", "H\n");
  const std::string path = write("SALES.TXT", "1\n2\n3\n");

  CTabulonDoc doc(env_);
  ASSERT_TRUE(doc.open(path)) << doc.error();
  EXPECT_EQ(doc.path(), path);
  EXPECT_EQ(doc.settingName(), "SALES.TXT");
  EXPECT_EQ(doc.settingSection(), "Config\\SALES.TXT");
  EXPECT_EQ(doc.formSetting().FormLines, 2);
  EXPECT_EQ(doc.title(), "売上");
  // The header takes one of the two lines of each page, which leaves one for data: three data
  // lines make three pages.
  ASSERT_EQ(doc.pageCount(), 3);
  EXPECT_EQ(doc.page(1).copyLines(), (std::vector<std::string>{"H", "1"}));
  EXPECT_EQ(doc.page(3).copyLines(), (std::vector<std::string>{"H", "3"}));
  EXPECT_EQ(doc.registeredCoordinates()[7].x, 123);
  EXPECT_EQ(doc.registeredCoordinates()[7].y, 456);
  EXPECT_TRUE(doc.registeredCoordinates()[8].empty());
  EXPECT_EQ(doc.currentPage(), 1);
  EXPECT_EQ(doc.dataKind(), DataKind::Text);
  EXPECT_EQ(progress_.log, "begin:ファイルを読み込んでいます...;end;");
  EXPECT_EQ(progress_.last, 100);
}

// The page count tells which setting was used: three lines at one line a page give 3 pages, at
// five lines a page 1.
TEST_F(DocumentTest, DefaultSettingAndForcedName) {
  FormSetting def;
  def.FormLines = 1;
  setting(std::string(kDefaultSettingName), def);
  FormSetting forced;
  forced.FormLines = 5;
  setting("URIAGE", forced);
  const std::string path = write("any.txt", "a\nb\nc\n");

  CTabulonDoc doc(env_);
  ASSERT_TRUE(doc.open(path));
  EXPECT_EQ(doc.settingSection(), defaultSettingSection("Config"));
  EXPECT_EQ(doc.pageCount(), 3);
  // With no form name to show, the title is the file name.
  EXPECT_EQ(doc.title(), "any.txt");

  // The same document picks this up at its next open, through the pointer in env_. The name is
  // reported as given, though the section is stored as URIAGE.
  scope_.forcedName = "uriage";
  ASSERT_TRUE(doc.open(path));
  EXPECT_EQ(doc.settingName(), "uriage");
  EXPECT_EQ(doc.pageCount(), 1);
}

TEST_F(DocumentTest, PrinterAndPageSize) {
  const std::string path = write("P.TXT", "x\n");
  CTabulonDoc doc(env_);
  ASSERT_TRUE(doc.open(path));
  // No printer data: the default printer. A4 less 5 mm margins is 200 mm
  // by 287 mm.
  EXPECT_EQ(doc.printerName(), "Office");
  EXPECT_TRUE(doc.printerFound());
  // Hundredths of an inch with the fraction dropped: 200 / 25.4 * 100 = 787.4 gives 787, and 287 /
  // 25.4 * 100 = 1129.9 gives 1129.
  EXPECT_EQ(doc.pageSize().width, 787);
  EXPECT_EQ(doc.pageSize().height, 1129);

  // A printer that is not installed: the default stands in and the title
  // says so, once.
  FormSetting s;
  s.PrinterName = "Gone";
  platform::DevModeFields fields;
  fields.deviceName = "Gone";
  s.PRINTERDATA = platform::makeDevMode(fields);
  // Has to match the length of the block, as the two are stored as separate fields.
  s.PDataSize = static_cast<int32_t>(s.PRINTERDATA.size());
  setting("P.TXT", s);
  ASSERT_TRUE(doc.open(path));
  EXPECT_FALSE(doc.printerFound());
  EXPECT_EQ(doc.printerName(), "Office");
  EXPECT_EQ(doc.title(), "P.TXT [設定されたプリンタドライバがありません]");
  ASSERT_TRUE(doc.reload());
  EXPECT_EQ(doc.title(), "P.TXT [設定されたプリンタドライバがありません]");

  // No printer at all: 0 by 0, and every line ends its page.
  platform::StaticPrinterCatalogue none({}, "", false);
  env_.printers = &none;
  // With no fixed number of lines, the page height decides where a page ends, and here that is 0.
  s.FormLines = 0;
  setting("P.TXT", s);
  CTabulonDoc bare(env_);
  ASSERT_TRUE(bare.open(write("P.TXT", "1\n2\n")));
  EXPECT_EQ(bare.pageSize().width, 0);
  EXPECT_EQ(bare.pageSize().height, 0);
  EXPECT_EQ(bare.pageCount(), 2);
}

// Profile keys count from 001 and the tables from 0, so key 001 is entry 0 and key 032 is entry
// 31. The tables keep their full sizes of 29 and 38 although only one key of each is written.
// ExtCode holds the character itself, while ESCCode holds hexadecimal digits.
TEST_F(DocumentTest, CodeTablesAndCodesFromTheProfile) {
  ASSERT_TRUE(profile_->writeString(kExtensionSection, "001", "T(%1)"));
  ASSERT_TRUE(profile_->writeString(kControlSection, "032", "P%1D"));
  FormSetting s;
  s.ExtCode = "#";
  s.ESCCode = "1C";
  s.FormLines = 0;
  setting("C.TXT", s);
  const std::string path = write("C.TXT", "#T(x)\n\x1cP05a\n");
  CTabulonDoc doc(env_);
  ASSERT_TRUE(doc.open(path));
  EXPECT_EQ(doc.extByte(), '#');
  EXPECT_EQ(doc.escByte(), 0x1C);
  EXPECT_EQ(doc.extensionTable()[0], "T(%1)");
  EXPECT_EQ(doc.extensionTable().size(), 29u);
  EXPECT_EQ(doc.controlTable().entry(31), "P%1D");
  EXPECT_EQ(doc.controlTable().size(), 38u);
  ASSERT_GE(doc.pageCount(), 1);
  // The code line #T(x) became a command record, the first on its page, with the text between the
  // brackets as its argument.
  EXPECT_EQ(parseCommandRecord(doc.page(1)[0]).args[0], "x");
}

// Records what a document tells its observers.
struct Observations : DocumentObserver {
  // Each entry carries the number it was told, so comparing one list checks kind, order, count and
  // values together.
  std::vector<std::string> seen;
  void documentLoaded(CTabulonDoc&) override { seen.push_back("loaded"); }
  void documentReloaded(CTabulonDoc&) override { seen.push_back("reloaded"); }
  void pageRewritten(CTabulonDoc&, int page) override { seen.push_back("rewritten " + std::to_string(page)); }
  void currentPageChanged(CTabulonDoc&, int page) override { seen.push_back("page " + std::to_string(page)); }
  void zoomChanged(CTabulonDoc&, int zoom) override { seen.push_back("zoom " + std::to_string(zoom)); }
  void viewSettingsChanged(CTabulonDoc&) override { seen.push_back("view"); }
  void coordinatesChanged(CTabulonDoc&) override { seen.push_back("coordinates"); }
};

// The observer is added after open, so its list starts without "loaded". Setting the preview flag
// or a completion mark tells observers nothing.
TEST_F(DocumentTest, ReloadKeepsPreviewFlagAndReadsAgain) {
  const std::string path = write("R.TXT", "a\n\fb\n\fc\n");
  CTabulonDoc doc(env_);
  ASSERT_TRUE(doc.open(path));
  Observations observer;
  doc.addObserver(&observer);
  doc.setPreviewFlag(1);
  doc.setCurrentPage(3);
  doc.setCompletionMark(1, 1);
  // Form feeds separate the pages, so the file shrinks from three pages to two while page 3 is
  // current.
  write("R.TXT", "a\n\fb\n");
  reverse_ = true;
  ASSERT_TRUE(doc.reload());
  EXPECT_EQ(doc.pageCount(), 2);
  EXPECT_EQ(doc.previewFlag(), 1);
  EXPECT_EQ(doc.currentPage(), 1);
  EXPECT_EQ(doc.completionMark(1), 0);
  EXPECT_TRUE(doc.reverseRotation());
  // The return to page 1 has no entry of its own; an observer has to take the new current page
  // from "reloaded".
  EXPECT_EQ(observer.seen, (std::vector<std::string>{"page 3", "reloaded"}));
  doc.removeObserver(&observer);
}

// Pages count from 1, so with three pages 0 and -5 become 1, and 4 becomes 3. Without pages the
// current page is 0 whatever is asked for, even 1.
TEST_F(DocumentTest, CurrentPageIsClampedToThePages) {
  struct Case {
    const char* data;
    int set;
    int expected;
  };
  const Case cases[] = {
      {"a\n\fb\n\fc\n", 2, 2}, {"a\n\fb\n\fc\n", 4, 3},     {"a\n\fb\n\fc\n", 99999, 3},
      {"a\n\fb\n\fc\n", 0, 1}, {"a\n\fb\n\fc\n", -5, 1},    {"", 1, 0},
      {"", -1, 0},              {"", 7, 0},
  };
  for (const Case& c : cases) {
    CTabulonDoc doc(env_);
    ASSERT_TRUE(doc.open(write("P.TXT", c.data)));
    doc.setCurrentPage(c.set);
    EXPECT_EQ(doc.currentPage(), c.expected) << c.data << " " << c.set;
  }
}

// The expected list is as much about what is absent: repeating a value, a refused zoom, a page
// that does not exist and a slot out of range must add nothing to it.
TEST_F(DocumentTest, ObserversHearOfEveryViewChangeOnce) {
  CTabulonDoc doc(env_);
  Observations first, second;
  doc.addObserver(&first);
  doc.addObserver(&second);
  doc.addObserver(&first);  // added once only
  ASSERT_TRUE(doc.open(write("V.TXT", "a\n\fb\n")));
  doc.setCurrentPage(2);
  doc.setCurrentPage(2);  // no change, nothing told
  EXPECT_TRUE(doc.setZoom(200));
  EXPECT_FALSE(doc.setZoom(24));
  EXPECT_FALSE(doc.setZoom(401));
  EXPECT_TRUE(doc.setZoom(25));
  // True means the value is acceptable, not that it changed; the second 25 is accepted but
  // observers are not told again.
  EXPECT_TRUE(doc.setZoom(25));
  doc.setGridShown(true);
  doc.setHorzRulerUnit(RulerUnit::Inches);
  doc.setVertRulerUnit(RulerUnit::Millimetres);
  doc.rewritePage(1, {"x"});
  doc.rewritePage(3, {"y"});  // no such page
  EXPECT_TRUE(doc.setRegisteredCoordinate(999, {1, CoordinateUnit::Inch, 2, CoordinateUnit::Char}));
  // Slots run up to 999; 1000 is refused and the observers do not hear of it.
  EXPECT_FALSE(doc.setRegisteredCoordinate(1000, {}));
  const std::vector<std::string> expected = {"loaded", "page 2", "zoom 200", "zoom 25", "view",
                                             "view",   "view",   "rewritten 1", "coordinates"};
  EXPECT_EQ(first.seen, expected);
  EXPECT_EQ(second.seen, expected);
  EXPECT_EQ(doc.zoom(), 25);
  EXPECT_EQ(doc.page(1).line(0), "x");
  EXPECT_EQ(doc.registeredCoordinates()[999].y, 2);

  // One removed while the others are told is not told any more.
  struct Remover : DocumentObserver {
    DocumentObserver* other = nullptr;
    void zoomChanged(CTabulonDoc& d, int) override { d.removeObserver(other); }
  } remover;
  doc.removeObserver(&first);
  doc.removeObserver(&second);
  // The order matters: remover is told first, so second is still waiting for its turn when it is
  // taken out. Notification must allow the list to change while it is walked.
  doc.addObserver(&remover);
  doc.addObserver(&second);
  remover.other = &second;
  second.seen.clear();
  EXPECT_TRUE(doc.setZoom(50));
  EXPECT_TRUE(second.seen.empty());
  // The observers are destroyed before doc, which was declared earlier, so it must not be left
  // holding their addresses. second was already removed by remover.
  doc.removeObserver(&remover);
}

TEST_F(DocumentTest, ReleaseEmptiesCaches) {
  struct Cache : DocumentCache {
    // The count lives outside the cache because the document owns the cache through a unique_ptr,
    // and the test keeps no pointer to it.
    int* cleared;
    explicit Cache(int* c) : cleared(c) {}
    void clear() override { ++*cleared; }
  };
  int cleared = 0;
  CTabulonDoc doc(env_);
  doc.setFontCache(std::make_unique<Cache>(&cleared));
  doc.setBitmapCache(std::make_unique<Cache>(&cleared));
  ASSERT_TRUE(doc.open(write("X.TXT", "a\n")));
  // Opening already empties both caches once, even for the first file, so releaseContents brings
  // the count from 2 to 4.
  EXPECT_EQ(cleared, 2);
  doc.releaseContents();
  EXPECT_EQ(cleared, 4);
  EXPECT_EQ(doc.pageCount(), 0);
}

TEST_F(DocumentTest, FailuresNameTheFile) {
  CTabulonDoc doc(env_);
  EXPECT_FALSE(doc.open((dir_ / "missing.txt").string()));
  EXPECT_NE(doc.error().find("missing.txt が見つかりません。"), std::string::npos) << doc.error();
  // A failed open leaves an empty document that can still be asked for its pages.
  EXPECT_EQ(doc.pageCount(), 0);
  fs::create_directories(dir_ / "folder.txt");
  // A folder exists but is no data file, so it has to fail with its name in the message as well.
  EXPECT_FALSE(doc.open((dir_ / "folder.txt").string()));
  EXPECT_NE(doc.error().find("folder.txt"), std::string::npos);
}

// These devices never reach an end of file, so reading one as a header or include would not
// finish. Opening still succeeds, without their contents.
TEST_F(DocumentTest, DevicesNamedInTheDataAreNotRead) {
  FormSetting s;
  s.HeaderFile = "/dev/zero";
  setting("DEV.TXT", s);
  CTabulonDoc doc(env_);
  ASSERT_TRUE(doc.open(write("DEV.TXT", "$INCLUDE=/dev/urandom\nend\n")));
  ASSERT_EQ(doc.pageCount(), 1);
  EXPECT_EQ(doc.page(1).size(), 2u);  // the record and "end"
}

TEST_F(DocumentTest, NamedPipesAreSkippedWithoutWaiting) {
  // Opening a pipe for reading waits for a writer; a header, footer or
  // include naming one must be skipped at once instead.
  const fs::path pipe = dir_ / "PIPE";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  FormSetting s;
  s.HeaderFile = pipe.string();
  s.FooterFile = pipe.string();
  setting("FIFO.TXT", s);
  const std::string path = write("FIFO.TXT", "$INCLUDE=" + pipe.string() + "\nend\n");
  CTabulonDoc doc(env_);
  // Opened on another thread, since a blocking open here would hang the test with no chance to
  // report it.
  auto opened = std::async(std::launch::async, [&] { return doc.open(path); });
  if (opened.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    // Let the reader go, so that the test ends and reports the fault.
    while (opened.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
      // O_NONBLOCK makes this fail at once when no reader is waiting. When one is, the open
      // releases it and the close gives it end of file. It is repeated because the data names the
      // pipe three times. Without it the future from std::async would block in its destructor.
      const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
    }
    FAIL() << "reading waited for the pipe";
  }
  ASSERT_TRUE(opened.get());
  ASSERT_EQ(doc.pageCount(), 1);
  EXPECT_EQ(doc.page(1).size(), 2u);  // the record and "end"
}

// The drive letter is looked up without regard to case, and so is the rest of the path:
// f:\forms\head.txt reaches Forms/HEAD.TXT below the mapped folder.
TEST_F(DocumentTest, DriveLettersMapThroughTheProfile) {
  write("share/Forms/HEAD.TXT", "from the share\n");
  ASSERT_TRUE(profile_->writeString(kDrivesSection, "F", (dir_ / "share").string()));
  FormSetting s;
  s.HeaderFile = "f:\\forms\\head.txt";
  s.FooterFile = "Q:\\nowhere.txt";  // unmapped: the drive is dropped, the file is missing
  setting("D.TXT", s);
  CTabulonDoc doc(env_);
  ASSERT_TRUE(doc.open(write("D.TXT", "x\n")));
  EXPECT_EQ(doc.page(1).copyLines(), (std::vector<std::string>{"from the share", "x"}));
  EXPECT_EQ(doc.resolveFile("Q:\\nowhere.txt"), "/nowhere.txt");
}

// The kind comes from the ending of the file name, in upper or lower case, and changes the paging:
// the same two lines make two pages as Csv and one as Icv.
TEST_F(DocumentTest, CsvByFileName) {
  CTabulonDoc doc(env_);
  ASSERT_TRUE(doc.open(write("LIST.Csv", "a,b\nc\n")));
  EXPECT_EQ(doc.dataKind(), DataKind::Csv);
  EXPECT_EQ(doc.pageCount(), 2);
  ASSERT_TRUE(doc.open(write("x.ICV", "a,b\nc\n")));
  EXPECT_EQ(doc.dataKind(), DataKind::Icv);
  EXPECT_EQ(doc.pageCount(), 1);
  ASSERT_TRUE(doc.open(write(".csv", "a,b\n")));
  EXPECT_EQ(doc.dataKind(), DataKind::Csv);  // four bytes are enough
}

TEST_F(DocumentTest, RelativeNamesAreFoundBesideTheData) {
  write("sub/INC.TXT", "included\n");
  const std::string path = write("sub/MAIN.TXT", "$INCLUDE=inc.txt\n");
  // Moves away first, so that the include cannot be found by way of the old working directory.
  fs::current_path("/");
  CTabulonDoc doc(env_);
  ASSERT_TRUE(doc.open(path));
  EXPECT_EQ(doc.page(1).copyLines().back(), "included");
  // Opening moves the working directory of the whole process to the data's folder; code that uses
  // relative paths afterwards is affected.
  EXPECT_EQ(fs::current_path(), dir_ / "sub");
  // The result is absolute and spelled as the file is on disk.
  EXPECT_EQ(doc.resolveFile("INC.TXT"), (dir_ / "sub" / "INC.TXT").string());
}

TEST_F(DocumentTest, DataFileNamedWithABackslashByteIsFoundAsWritten) {
  // Names on disk holding a literal backslash, or CP932 bytes whose second
  // byte is 0x5C (表), are found as written, absolute or relative; a
  // backslash still separates where no file has the name as written.
  struct Case {
    std::string onDisk;
    std::string given;  // relative to the test folder, or absolute
  };
  const std::vector<Case> cases = {
      {"a\\b.TXT", "a\\b.TXT"},
      {"\x95\x5C.TXT", "\x95\x5C.TXT"},
      {"sub/\x95\x5C\\x.TXT", (dir_ / "sub/\x95\x5C\\x.TXT").string()},
      {"dir/plain.TXT", "dir\\plain.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    const std::string path = write(c.onDisk, "text\n");
    // Set again for each case, because opening a document changes the working directory.
    fs::current_path(dir_);
    CTabulonDoc doc(env_);
    ASSERT_TRUE(doc.open(c.given)) << doc.error();
    // The path reported is the one on disk, so dir\plain.txt comes back as dir/plain.TXT below the
    // test folder.
    EXPECT_EQ(doc.path(), path);
    EXPECT_EQ(doc.page(1).copyLines().front(), "text");
  }
}

}  // namespace
}  // namespace tabulon::document
