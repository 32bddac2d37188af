// The Bt variants against the stand-in record manager
// (plugins/fileops/standin): version 6 and 7 files, parts, owner names,
// statuses, and files that are not the record manager's.
#include <cstdio>

#include "plugins/fileops/tests/filwright_fixture.h"

namespace filwright::testing {
namespace {

class RecordManagerTest : public FilwrightTest {
 protected:
  void SetUp() override {
    // Has to come first: it creates the root that at() needs below, and it sets the library
    // variable that the next line replaces.
    FilwrightTest::SetUp();
    setenv("BTRIEVE_CLIENT_LIBRARY", RECORD_MANAGER_STANDIN, 1);
    unsetenv("RM_STANDIN_FAIL");
    setenv("RM_STANDIN_TRACE", at("trace.txt").c_str(), 1);
  }
  void TearDown() override {
    // The environment belongs to the whole process, so a forced status left here would reach later
    // tests. The library variable needs no reset, as the base SetUp sets it anew for each test.
    unsetenv("RM_STANDIN_FAIL");
    unsetenv("RM_STANDIN_TRACE");
    FilwrightTest::TearDown();
  }

  // A stand-in data file with `parts` extension parts next to it.
  void writeDataFile(const std::string& relative, uint8_t version, int parts, const std::string& owner = "",
                     bool exclusive = false) {
    // The header is 16 bytes: signature in 0 to 3, exclusive flag in 4, version in 5, number of
    // parts in 6, and the owner from 8 on. Bytes that are not set stay zero.
    std::string header(16, '\0');
    header.replace(0, 4, "SRM1");
    header[4] = exclusive ? 1 : 0;
    header[5] = static_cast<char>(version);
    header[6] = static_cast<char>(parts);
    // As many bytes are replaced as are put in, so the header keeps its length. "SECRET" fills
    // bytes 8 to 13 and leaves 14 and 15 zero; a longer owner is cut to 8.
    header.replace(8, std::min<std::size_t>(owner.size(), 8), owner.substr(0, 8));
    write(relative, header + "records of " + relative);
    // The parts share the name up to the last dot: db/ORDERS.DAT gives db/ORDERS.^01,
    // db/ORDERS.^02 and so on. The name passed in therefore needs an extension.
    const std::string stem = relative.substr(0, relative.rfind('.'));
    for (int k = 1; k <= parts; ++k) {
      char suffix[8];
      std::snprintf(suffix, sizeof suffix, ".^%02d", k);
      write(stem + suffix, "SRMX part " + std::to_string(k));
    }
  }

  std::vector<std::string> traceLines() const {
    std::vector<std::string> lines;
    std::istringstream in(read("trace.txt"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

TEST_F(RecordManagerTest, VersionSevenPartsKeepTheirCaretExtensions) {
  writeDataFile("db/ORDERS.DAT", 0x70, 2);
  fs::create_directories(root / "bak");
  // The Bt entries take an owner name just before the options. One source name gives a count of 3
  // because the two parts are copied with it, and *.BAK renames only the data file.
  EXPECT_EQ(count("IOCopyBt", {at("db/ORDERS.DAT"), at("bak/*.BAK"), "", "/NM" + logOption()}), 3);
  EXPECT_EQ(read("bak/ORDERS.BAK"), read("db/ORDERS.DAT"));
  EXPECT_EQ(read("bak/ORDERS.^01"), "SRMX part 1");
  EXPECT_EQ(read("bak/ORDERS.^02"), "SRMX part 2");
  EXPECT_TRUE(ui->messages().empty());
  const std::vector<std::string> expected = {at("db/ORDERS.DAT") + " は正常に複写されました。",
                                             at("db/ORDERS.^01") + " は正常に複写されました。",
                                             at("db/ORDERS.^02") + " は正常に複写されました。"};
  EXPECT_EQ(logMessages("log.txt"), expected);
}

TEST_F(RecordManagerTest, EveryCallCarriesTheClientIdentifier) {
  writeDataFile("db/ORDERS.DAT", 0x70, 1);
  // The data file and its one part make 2.
  EXPECT_EQ(count("IOExstBt", {at("db/ORDERS.DAT"), "OWNER", "/NM"}), 2);
  // The three literals join into 32 hex digits, the 16 bytes expected with every call.
  const std::string client = "000000000000000000000000" "4657" "3200";
  // The whole sequence for one file, in order: version (26), open (0), stat (15), extended stat
  // (65), close (1) and stop (25). Comparing the full list also catches an extra, missing or
  // misplaced call.
  const std::vector<std::string> expected = {
      "op=26 key=0 datalen=15 keylen=255 client=" + client,  "op=0 key=-2 datalen=9 keylen=255 client=" + client,
      "op=15 key=-1 datalen=2185 keylen=255 client=" + client, "op=65 key=0 datalen=512 keylen=255 client=" + client,
      "op=1 key=0 datalen=0 keylen=255 client=" + client,    "op=25 key=0 datalen=0 keylen=255 client=" + client};
  EXPECT_EQ(traceLines(), expected);
}

TEST_F(RecordManagerTest, VersionSixAndPlainFilesAreSingleFiles) {
  writeDataFile("db/CUST.DAT", 0x60, 0);
  write("db/notes.txt", "plain text");
  fs::create_directories(root / "bak");
  // Neither file has parts, so each counts once and both take the new extension.
  EXPECT_EQ(count("IOCopyBt", {at("db/*.*"), at("bak/*.BAK"), "", "/NM"}), 2);
  EXPECT_EQ(read("bak/notes.BAK"), "plain text");
  EXPECT_TRUE(exists("bak/CUST.BAK"));
  EXPECT_TRUE(ui->messages().empty());  // status 30 for the text file: silent
}

TEST_F(RecordManagerTest, WrongOwnerIsShownThenTheFileIsPlain) {
  writeDataFile("db/PAY.DAT", 0x70, 1, "SECRET");
  fs::create_directories(root / "bak");
  // Without the right owner the entry cannot learn about the part, so only PAY.DAT is copied and
  // the count is 1.
  EXPECT_EQ(count("IOCopyBt", {at("db/PAY.DAT"), at("bak/"), "WRONG", "/NM"}), 1);
  EXPECT_TRUE(exists("bak/PAY.DAT"));
  EXPECT_FALSE(exists("bak/PAY.^01"));  // handled as one plain file
  ASSERT_EQ(ui->messages().size(), 1u);
  EXPECT_EQ(ui->messages()[0].text, "#51 オーナネームが不正です！");
  EXPECT_EQ(ui->messages()[0].caption, "Btrieve Error");
  EXPECT_EQ(ui->messages()[0].icon, brimble::Icon::Error);
  // With /IE no box; the right owner (cut to 8 characters) opens it.
  ui->clear();
  EXPECT_EQ(count("IOExstBt", {at("db/PAY.DAT"), "WRONG", "/NM /IE"}), 1);
  EXPECT_TRUE(ui->messages().empty());
  EXPECT_EQ(count("IOExstBt", {at("db/PAY.DAT"), "SECRETXYZ", "/NM"}), 1);  // "SECRETXY" is wrong
  // The call before this has no /IE, so a box from it could still be in the recorder and would
  // spoil the last check.
  ui->clear();
  EXPECT_EQ(count("IOExstBt", {at("db/PAY.DAT"), "SECRET", "/NM"}), 2);
  EXPECT_TRUE(ui->messages().empty());
}

TEST_F(RecordManagerTest, StatusTexts) {
  struct Case {
    const char* fail;  // forced operation=status, or empty
    bool exclusive;
    const char* text;
  };
  // Each forced failure must give exactly one box. In "15=22,1=8" the close fails as well, yet
  // only the earlier error is shown. The exclusive case forces nothing: its status comes from the
  // flag in the file's header. Statuses 8, 20 and 99 show as a bare number.
  const Case cases[] = {
      {"0=12", false, "#12 指定されたファイルが見つかりません！\n\n（パスに空白が含まれている可能性もあります）"},
      {"0=13", false, "#13 ファイルの拡張部分が見つかりません！"},
      {"15=22", false, "#22 データバッファパラメータが短すぎます！"},
      {"", true, "#88 DBファイルまたは入出力ファイルとして排他的にオープンされています！"},
      {"65=1", false, "#1 オペレーションが不正です！\n\n（Btrieve 7 の環境が設定されていない可能性もあります）"},
      {"25=95", false, "#1 オペレーションが不正です！\n\n（Btrieve 7 の環境が設定されていない可能性もあります）"},
      {"1=8", false, "Error Code: 8"},
      {"15=22,1=8", false, "#22 データバッファパラメータが短すぎます！"},
      {"26=20", false, "Error Code: 20"},
      {"0=99", false, "Error Code: 99"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string file = "db" + std::to_string(n++) + "/ORD.DAT";
    writeDataFile(file, 0x70, 1, "", c.exclusive);
    // Unsetting matters as much as setting: otherwise the case with nothing forced would inherit
    // the status of the case before it.
    if (*c.fail) setenv("RM_STANDIN_FAIL", c.fail, 1);
    else unsetenv("RM_STANDIN_FAIL");
    ui->clear();
    // The file has a part, but after any of these failures it counts as one plain file.
    EXPECT_EQ(count("IOExstBt", {at(file), "", "/NM"}), 1) << c.fail;  // plain file after the box
    EXPECT_EQ(messageTexts(), std::vector<std::string>{c.text}) << c.fail;
  }
}

TEST_F(RecordManagerTest, NotActiveRecordManagerIsNotStopped) {
  writeDataFile("db/ORD.DAT", 0x70, 1);
  setenv("RM_STANDIN_FAIL", "26=20", 1);
  count("IOExstBt", {at("db/ORD.DAT"), "", "/NM /IE"});
  const auto lines = traceLines();
  // When the version call (26) fails, neither an open nor a stop (25) may follow, so the trace
  // holds a single line. The ASSERT also guards the index below.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("op=26 ", 0), 0u);
}

TEST_F(RecordManagerTest, DeleteSizeAndMoveCoverEveryPart) {
  writeDataFile("db/ORDERS.DAT", 0x70, 2);
  // Taken before the move, while all three files are still in db: 40 bytes for the data file and
  // 11 for each part, 62 in all.
  const double total = static_cast<double>(read("db/ORDERS.DAT").size() + read("db/ORDERS.^01").size() +
                                           read("db/ORDERS.^02").size());
  EXPECT_DOUBLE_EQ(real("IOSizeBt", {at("db/ORDERS.DAT"), "", "/NM"}), total);
  fs::create_directories(root / "moved");
  EXPECT_EQ(count("IOMoveBt", {at("db/ORDERS.DAT"), at("moved/"), "", "/NM"}), 3);
  EXPECT_TRUE(exists("moved/ORDERS.^02"));
  EXPECT_FALSE(exists("db/ORDERS.^01"));
  // *.DAT matches only ORDERS.DAT, so the two parts can go only through the data file. The empty
  // directory afterwards proves that none was left behind.
  EXPECT_EQ(count("IODeleBt", {at("moved/*.DAT"), "", "/NM"}), 3);
  EXPECT_TRUE(fs::is_empty(root / "moved"));
}

TEST_F(RecordManagerTest, WithoutAClientLibraryFilesArePlainAndSilent) {
  setenv("BTRIEVE_CLIENT_LIBRARY", at("no-such-library.so").c_str(), 1);
  writeDataFile("db/ORDERS.DAT", 0x70, 2);
  // The two parts on disk are not counted, because only the record manager can tell that they
  // belong to the file.
  EXPECT_EQ(count("IOExstBt", {at("db/ORDERS.DAT"), "", ""}), 1);
  EXPECT_EQ(messageTexts(), std::vector<std::string>{at("db/ORDERS.DAT")});  // only the announcement
  EXPECT_FALSE(exists("trace.txt"));
}

}  // namespace
}  // namespace filwright::testing
