// Preparing a send and reading its records in text and binary mode.
#include <gtest/gtest.h>

#include "command_line.h"
#include "file_sender.h"
#include "script_link.h"
#include "temp_dir.h"

namespace revadedi {
namespace {

using testing::TempDir;

struct Prepared {
  int result;
  std::unique_ptr<FileSender> sender;
};

Prepared prepare(const TempDir& dir, const std::string& options) {
  TransferCommand cmd;
  EXPECT_EQ(parseCommand(dir.path() + options, cmd), 0) << options;
  SendRequest r;
  r.path = cmd.path;
  if (cmd.name) r.name = *cmd.name;
  r.kind = cmd.kind;
  r.fields = cmd.fields;
  r.mode = cmd.mode;
  TransferObserver observer;
  MonotonicClock clock;
  auto sender = std::make_unique<FileSender>();
  int rc = sender->prepare(r, observer, clock);
  return {rc, std::move(sender)};
}

std::vector<std::string> readAll(FileSender& s, int* lastResult = nullptr) {
  std::vector<std::string> out;
  for (unsigned i = 0; i < s.records(); ++i) {
    std::vector<uint8_t> rec;
    int rc = s.nextRecord(rec);
    if (lastResult) *lastResult = rc;
    if (rc != 0) break;
    out.emplace_back(rec.begin(), rec.end());
  }
  return out;
}

TEST(FileSender, PreparationResults) {
  TempDir dir;
  dir.write("ITEMS.DAT", "a\r\nb\r\n");
  dir.write("ITEMS.PD3", "x\r\n");
  dir.write("BAD.FLD", "FIELDS 1\n");
  dir.write("NOLAYOUT.DAT", "a\r\n");
  dir.write("NOLAYOUT.FLD", "FILE OTHER.DAT\nFIELDS 3\n");
  dir.write("WITHFLD.DAT", "abc\r\n");
  dir.write("withfld.fld", "FIELDS 2 1\n");
  struct Case { std::string options; int result; };
  const Case cases[] = {
      {"ITEMS.DAT +F10,20", 0},
      {"ITEMS.PD3 +F10", 7},
      {"ITEMS.PD3", 0},
      {"ITEMS.DAT", 8},        // no field option, no ITEMS.FLD
      {"BAD.FLD", 8},          // a field-definition file itself
      {"NOLAYOUT.DAT", 8},
      {"WITHFLD.DAT", 0},      // layout from withfld.fld, found without regard to case
      {"items.dat +F1", 0},
      {"ITEMS.DAT +F128,127", 6},  // 255 + 2 fields
      {"ITEMS.DAT +F126,127", 0},
      {"MISSING.DAT +F1", 1},
      {" +F1", 1},             // no name at all
  };
  for (const Case& c : cases) EXPECT_EQ(prepare(dir, c.options).result, c.result) << c.options;
}

TEST(FileSender, TooManyRecords) {
  TempDir dir;
  dir.write("BIG.DAT", std::string(32768, '\n'));
  EXPECT_EQ(prepare(dir, "BIG.DAT +F1").result, 3);
  dir.write("MAX.DAT", std::string(32767, '\n'));
  auto p = prepare(dir, "MAX.DAT +F1");
  EXPECT_EQ(p.result, 0);
  EXPECT_EQ(p.sender->records(), 32767u);
  // In binary mode the count comes from the size: (129 bytes per record).
  dir.write("BIG.PD3", std::string(130 * 32768, '0'));
  EXPECT_EQ(prepare(dir, "BIG.PD3 +X").result, 3);
}

TEST(FileSender, TextRecordsArePaddedAndCut) {
  TempDir dir;
  dir.write("T.DAT", "short\r\nexactly10ch\r\nlonger than ten\nlast");
  auto p = prepare(dir, "T.DAT +F4,6");
  ASSERT_EQ(p.result, 0);
  EXPECT_EQ(p.sender->records(), 4u);
  EXPECT_EQ(readAll(*p.sender), (std::vector<std::string>{"short     ", "exactly10c", "longer tha", "last      "}));

  dir.write("T.PD3", "12\r\n");
  auto f = prepare(dir, "T.PD3");
  ASSERT_EQ(f.result, 0);
  EXPECT_EQ(readAll(*f.sender), (std::vector<std::string>{"12" + std::string(126, '0')}));
}

TEST(FileSender, BinaryRecords) {
  TempDir dir;
  // Kind 0: fixed length, each followed by CR LF; a CR inside is data.
  dir.write("B.DAT", "ab\rd\r\nefgh\r\n");
  auto p = prepare(dir, "B.DAT +F4 +X");
  ASSERT_EQ(p.result, 0);
  EXPECT_EQ(p.sender->records(), 2u);
  EXPECT_EQ(readAll(*p.sender), (std::vector<std::string>{"ab\rd", "efgh"}));

  // A kind-0 record not followed by CR LF is longer than the fields: 6.
  dir.write("L.DAT", "abcdeX\r\n");
  auto l = prepare(dir, "L.DAT +F5 +X");
  ASSERT_EQ(l.result, 0);
  int rc = 0;
  readAll(*l.sender, &rc);
  EXPECT_EQ(rc, 6);

  // Fixed kinds stop at CR and pad with '0'.
  dir.write("S.PD3", "xy\r\n" + std::string(128, 'z') + "\r\n");
  auto s = prepare(dir, "S.PD3 +X");
  ASSERT_EQ(s.result, 0);
  EXPECT_EQ(readAll(*s.sender), (std::vector<std::string>{"xy" + std::string(126, '0'), std::string(128, 'z')}));
}

TEST(FileSender, EmptyFileHasNoRecords) {
  TempDir dir;
  dir.write("E.DAT", "");
  for (const char* o : {"E.DAT +F3", "E.DAT +F3 +X"}) {
    auto p = prepare(dir, o);
    ASSERT_EQ(p.result, 0);
    EXPECT_EQ(p.sender->records(), 0u) << o;
  }
}

}  // namespace
}  // namespace revadedi
