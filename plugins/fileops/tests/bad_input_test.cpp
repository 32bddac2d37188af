// Input a host program may get wrong: missing arguments, cut-off switches,
// overlong items and patterns, bytes that are not CP932, an unusable log.
#include "plugins/fileops/tests/filwright_fixture.h"

namespace filwright::testing {
namespace {

class BadInputTest : public FilwrightTest {};

TEST_F(BadInputTest, EmptyPathsGiveTheParameterError) {
  struct Case {
    const char* entry;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"IOCopyEx", {"", "x", ""}},  {"IOCopyEx", {"x", "", ""}},  {"IOMoveEx", {"", "", ""}},
      {"IODeleEx", {"", ""}},       {"IOExstEx", {"", ""}},       {"IOCopyBt", {"", "x", "", ""}},
      {"IOExstBt", {"", "own", ""}},
  };
  for (const Case& c : cases) {
    ui->clear();
    EXPECT_EQ(count(c.entry, c.args), 0) << c.entry;
    ASSERT_EQ(ui->messages().size(), 1u) << c.entry;
    EXPECT_EQ(ui->messages()[0].text, "ファイル名を指定して下さい！");
    EXPECT_EQ(ui->messages()[0].caption, "Parameter Error");
    EXPECT_EQ(ui->messages()[0].icon, brimble::Icon::Error);
  }
  ui->clear();
  EXPECT_DOUBLE_EQ(real("IOSizeEx", {"", ""}), 0.0);
  EXPECT_EQ(ui->messages().size(), 1u);
}

TEST_F(BadInputTest, NullArgumentsCountAsEmpty) {
  using Copy = int32_t* (*)(char*, char*, char*);
  auto copy = reinterpret_cast<Copy>(filwrightLibrary().table().find("IOCopyEx")->address);
  EXPECT_EQ(*copy(nullptr, nullptr, nullptr), 0);
  write("a.txt", "A");
  std::string source = at("a.txt");
  std::string target = at("b.txt");
  EXPECT_EQ(*copy(source.data(), target.data(), nullptr), 1);
  EXPECT_EQ(ui->messages().size(), 2u);  // the parameter error, then the announcement
}

TEST_F(BadInputTest, LogWithoutClosingQuoteWritesNoLog) {
  write("a.txt", "A");
  EXPECT_EQ(count("IOExstEx", {at("a.txt"), "/NM /LOG=\"" + at("log.txt")}), 1);
  EXPECT_FALSE(exists("log.txt"));
}

TEST_F(BadInputTest, LogThatCannotBeOpenedDropsOnlyTheLine) {
  write("src/a.txt", "A");
  fs::create_directories(root / "log-is-a-directory");
  EXPECT_EQ(count("IOCopyEx", {at("src/a.txt"), at("dst.txt"), "/NM" + logOption("log-is-a-directory")}), 1);
  EXPECT_EQ(read("dst.txt"), "A");
  EXPECT_TRUE(ui->messages().empty());
}

TEST_F(BadInputTest, OverlongPatternsAndItemsAreHarmless) {
  write("d/a.txt", "A");
  const std::string longPattern(10000, '*');
  EXPECT_EQ(count("IOExstEx", {at("d/") + longPattern, "/NM"}), 1);
  const std::string longName(10000, 'q');
  EXPECT_EQ(count("IOExstEx", {at("d/") + longName + "?*", "/NM"}), 0);
  EXPECT_EQ(count("IOCopyEx", {at("d/a.txt"), at("d/") + std::string(5000, '?') + ".*", "/NM /IE"}), 0);
  const std::string longItem(300, 'a');
  EXPECT_EQ(count("IOExstEx", {at("d/*.*"), "/NM /IF=\"" + longItem + "\""}), 1);
  // A long item is cut at 260 bytes: its first 260 bytes still exclude.
  write("d/" + std::string(255, 'a'), "");
  EXPECT_EQ(count("IOExstEx", {at("d/*"), "/NM /IF=\"" + longItem + "\""}), 2);
  // An unclosed log path of thousands of bytes.
  EXPECT_EQ(count("IOExstEx", {at("d/a.txt"), "/NM /LOG=\"" + std::string(4000, 'L')}), 1);
}

TEST_F(BadInputTest, InvalidCp932SelectsNothing) {
  write("d/a.txt", "A");
  // 0x81 0x20 is no CP932 character; neither is a lone lead byte at the end.
  const std::string dir = tabulon::text::utf8ToCp932(at("d/")).value();
  EXPECT_EQ(callRaw("IOExstEx", {dir + "\x81\x20*", "/NM"}).number, 0);
  EXPECT_EQ(callRaw("IOExstEx", {dir + "*\x81", "/NM"}).number, 0);
  EXPECT_EQ(callRaw("IOCopyEx", {dir + "a.txt", dir + "\x81\x20*.*", "/NM /IE"}).number, 0);
  EXPECT_EQ(callRaw("IOCopyEx", {dir + "a.txt", dir + "\xFF\\", "/NM /IE /OR"}).number, 0);
  EXPECT_EQ(read("d/a.txt"), "A");
  // A destination directory that cannot exist: each file says it was not copied.
  ui->clear();
  EXPECT_EQ(callRaw("IOCopyEx", {dir + "a.txt", dir + "\x81\x20\\", "/NM"}).number, 0);
  ASSERT_EQ(ui->messages().size(), 1u);
  EXPECT_EQ(ui->messages()[0].text, at("d/a.txt") + " は複写されませんでした。");
}

}  // namespace
}  // namespace filwright::testing
