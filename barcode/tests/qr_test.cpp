// QR code: tables, segmentation, version choice, masks and refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "barcode/qr.h"
#include "barcode/qr_tables.h"
#include "barcode/reed_solomon.h"

namespace tabulon::barcode {
namespace {

class Qr : public ::testing::Test {
 protected:
  std::unique_ptr<QrEncoder> qr = std::make_unique<QrEncoder>();

  bool encode(std::string_view data, int level = 1, int version = 0, bool extend = true, int mask = -1) {
    return qr->encodeQr(level, version, extend, mask, data);
  }

  struct Seg {
    QrMode mode;
    int start;
    int length;
    friend bool operator==(const Seg&, const Seg&) = default;
  };
  std::vector<Seg> segments() const {
    std::vector<Seg> out;
    for (int i = 0; i < qr->segmentCount(); ++i) out.push_back({qr->segment(i).mode, qr->segment(i).start, qr->segment(i).length});
    return out;
  }
};

TEST(QrTables, PublishedDataCapacities) {
  struct Row {
    int version;
    int l, m, q, h;
  };
  const Row rows[] = {
      {1, 19, 16, 13, 9},        {2, 34, 28, 22, 16},       {3, 55, 44, 34, 26},
      {4, 80, 64, 48, 36},       {5, 108, 86, 62, 46},      {6, 136, 108, 76, 60},
      {7, 156, 124, 88, 66},     {8, 194, 154, 110, 86},    {9, 232, 182, 132, 100},
      {10, 274, 216, 154, 122},  {15, 523, 415, 295, 223},  {20, 861, 669, 485, 385},
      {26, 1370, 1062, 754, 596}, {27, 1468, 1128, 808, 628}, {40, 2956, 2334, 1666, 1276},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(detail::qrDataCodewords(r.version, 0), r.l) << r.version;
    EXPECT_EQ(detail::qrDataCodewords(r.version, 1), r.m) << r.version;
    EXPECT_EQ(detail::qrDataCodewords(r.version, 2), r.q) << r.version;
    EXPECT_EQ(detail::qrDataCodewords(r.version, 3), r.h) << r.version;
  }
}

TEST(QrTables, BlocksDivideTheCodewords) {
  // Every version and level: the blocks' data lengths differ by at most one
  // and the error-correction codewords leave room for data.
  for (int v = 1; v <= 40; ++v) {
    for (int l = 0; l < 4; ++l) {
      const int blocks = detail::kQrBlocks[l][v];
      const int total = detail::kQrTotalCodewords[v];
      EXPECT_GT(total / blocks - detail::kQrEccPerBlock[l][v], 0) << v << " " << l;
      EXPECT_LT(total % blocks, blocks);
    }
  }
}

TEST(QrTables, AlignmentCentresAreEvenlySpaced) {
  for (int v = 2; v <= 40; ++v) {
    const uint8_t* c = detail::kQrAlignment[v];
    int count = 0;
    while (count < 7 && c[count] != 0) ++count;
    EXPECT_EQ(count, v / 7 + 2) << v;
    EXPECT_EQ(c[0], 6);
    EXPECT_EQ(c[count - 1], 17 + 4 * v - 7) << v;
    for (int i = 2; i < count; ++i) EXPECT_EQ(c[i] - c[i - 1], c[count - 1] - c[count - 2]) << v;
  }
}

TEST_F(Qr, SegmentationByRule) {
  using M = QrMode;
  struct Case {
    std::string data;
    int version;  // asked, to select the version group
    std::vector<Seg> segments;
  };
  const std::string kanji2 = "\x8a\xbf\x8e\x9a";  // two Kanji characters
  const Case cases[] = {
      {"01234567890123456789", 0, {{M::Numeric, 0, 20}}},
      {kanji2, 0, {{M::Kanji, 0, 4}}},
      // Letter first: the lower-case letter within six bytes makes it bytes.
      {"AB-12a", 0, {{M::Byte, 0, 6}}},
      {"ABCDEF", 0, {{M::Alphanumeric, 0, 6}}},
      {"ABCDEFa", 0, {{M::Alphanumeric, 0, 6}, {M::Byte, 6, 1}}},
      // Digit first: a letter within the look-ahead makes it alphanumeric.
      {"123456A", 0, {{M::Alphanumeric, 0, 7}}},
      {"1234567A", 0, {{M::Numeric, 0, 7}, {M::Alphanumeric, 7, 1}}},
      {"1234567a", 0, {{M::Numeric, 0, 7}, {M::Byte, 7, 1}}},
      {"123a", 0, {{M::Byte, 0, 4}}},
      // A run of six digits ends a byte segment in group 0, eight in group 1.
      {"abc123456xyz", 0, {{M::Byte, 0, 3}, {M::Numeric, 3, 6}, {M::Byte, 9, 3}}},
      {"abc12345xyz", 0, {{M::Byte, 0, 11}}},
      {"abc123456xyz", 10, {{M::Byte, 0, 12}}},
      {"abc12345678xyz", 10, {{M::Byte, 0, 3}, {M::Numeric, 3, 8}, {M::Byte, 11, 3}}},
      // Eleven alphanumerics end a byte segment in group 0.
      {"abcHELLO WORLD", 0, {{M::Byte, 0, 3}, {M::Alphanumeric, 3, 11}}},
      // Thirteen digits end an alphanumeric segment in group 0.
      {"ABCDEF1234567890123", 0, {{M::Alphanumeric, 0, 6}, {M::Numeric, 6, 13}}},
      {"ABCDEF123456789012", 0, {{M::Alphanumeric, 0, 18}}},
      // Kanji pairs start their own segment out of bytes.
      {"ab" + kanji2 + "cd", 0, {{M::Byte, 0, 2}, {M::Kanji, 2, 4}, {M::Byte, 6, 2}}},
      // Not Kanji pairs: lead byte outside the ranges, second byte too low,
      // and the two excluded corners.
      {"\xa0\x40", 0, {{M::Byte, 0, 2}}},
      {"\x81\x3f", 0, {{M::Byte, 0, 2}}},
      {"\x9f\xfd", 0, {{M::Byte, 0, 2}}},
      {"\xeb\xc0", 0, {{M::Byte, 0, 2}}},
      {"\x9f\xfc\xeb\xbf\xe0\x40", 0, {{M::Kanji, 0, 6}}},
      {"\x81", 0, {{M::Byte, 0, 1}}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(encode(c.data, 1, c.version)) << c.data;
    EXPECT_EQ(segments(), c.segments) << c.data;
  }
}

TEST_F(Qr, VersionChoice) {
  struct Case {
    std::string data;
    int level, version;
    bool extend;
    int expectedVersion;  // 0: fails
  };
  const std::string needs5 = std::string(100, 'a');  // 812 bits: 5-L
  const Case cases[] = {
      {"01234567890123456789", 1, 0, true, 1},
      {needs5, 0, 0, true, 5},
      {needs5, 0, 2, true, 5},
      {needs5, 0, 2, false, 0},
      {needs5, 0, 5, false, 5},
      {needs5, 0, 8, false, 8},
      {"A", 3, 40, false, 40},
      // Group 0 cannot hold it; the smallest version of group 1 that can.
      {std::string(250, 'a'), 0, 0, true, 10},
      {std::string(2953, 'a'), 0, 0, true, 40},
      {std::string(2954, 'a'), 0, 0, true, 0},
      {std::string(7089, '7'), 0, 0, true, 40},
      {std::string(7090, '7'), 0, 0, true, 0},
      {std::string(1276 - 3, 'a'), 3, 0, true, 40},
  };
  for (const auto& c : cases) {
    const bool ok = encode(c.data, c.level, c.version, c.extend);
    EXPECT_EQ(ok, c.expectedVersion != 0) << c.data.size() << " v" << c.version;
    EXPECT_EQ(qr->version(), c.expectedVersion) << c.data.size() << " v" << c.version;
    EXPECT_EQ(qr->size(), c.expectedVersion ? 17 + 4 * c.expectedVersion : 0);
  }
}

TEST_F(Qr, RefusalsAndOutOfRangeArguments) {
  EXPECT_FALSE(encode(""));
  EXPECT_EQ(qr->error(), QrError::EmptyData);
  EXPECT_FALSE(qr->encodeQr(1, 0, true, -1, nullptr, 5));
  EXPECT_EQ(qr->error(), QrError::EmptyData);
  // A length of 0 or less takes the zero-terminated length.
  EXPECT_TRUE(qr->encodeQr(1, 0, true, -1, "HELLO", 0));
  EXPECT_EQ(qr->segment(0).length, 5);
  EXPECT_TRUE(qr->encodeQr(1, 0, true, -1, "HELLO\0XX", -3));
  EXPECT_EQ(qr->segment(0).length, 5);
  EXPECT_TRUE(qr->encodeQr(1, 0, true, -1, "HELLO\0XX", 8));
  EXPECT_EQ(qr->segment(0).length, 8);

  EXPECT_FALSE(encode(std::string(100000, 'x')));
  EXPECT_EQ(qr->error(), QrError::TooLong);
  EXPECT_EQ(qr->size(), 0);
  EXPECT_FALSE(encode(std::string(200, 'a'), 0, 2, false));
  EXPECT_EQ(qr->error(), QrError::VersionTooSmall);
  for (int v : {-1, 41, 1000}) {
    EXPECT_FALSE(encode("A", 1, v));
    EXPECT_EQ(qr->error(), QrError::BadVersion);
  }
  // Levels are held to L..H.
  ASSERT_TRUE(encode(std::string(17, 'a'), -4));
  EXPECT_EQ(qr->level(), 0);
  EXPECT_EQ(qr->version(), 1);
  ASSERT_TRUE(encode(std::string(17, 'a'), 7));
  EXPECT_EQ(qr->level(), 3);
  EXPECT_EQ(qr->version(), 3);
  // A failure after a success leaves no symbol behind.
  EXPECT_FALSE(encode(""));
  EXPECT_EQ(qr->size(), 0);
}

TEST_F(Qr, ForcedAndAutomaticMasks) {
  const std::string data = "https://example.com/invoice?no=000123&total=45678";
  int scores[8];
  for (int m = 0; m < 8; ++m) {
    ASSERT_TRUE(encode(data, 2, 0, true, m));
    EXPECT_EQ(qr->mask(), m);
    scores[m] = qr->score();
  }
  int best = 0;
  for (int m = 1; m < 8; ++m)
    if (scores[m] < scores[best]) best = m;
  for (int mask : {-1, 8, -2, 100}) {
    ASSERT_TRUE(encode(data, 2, 0, true, mask));
    EXPECT_EQ(qr->mask(), best) << mask;
  }
}

TEST_F(Qr, SameInputSameSymbolOnReuse) {
  ASSERT_TRUE(encode("REUSE 1234", 1));
  std::vector<bool> first;
  for (int y = 0; y < qr->size(); ++y)
    for (int x = 0; x < qr->size(); ++x) first.push_back(qr->dark(x, y));
  ASSERT_TRUE(encode(std::string(2000, 'z'), 0));
  ASSERT_TRUE(encode("REUSE 1234", 1));
  std::vector<bool> again;
  for (int y = 0; y < qr->size(); ++y)
    for (int x = 0; x < qr->size(); ++x) again.push_back(qr->dark(x, y));
  EXPECT_EQ(first, again);
}

TEST_F(Qr, VersionInformationBlocks) {
  // Version 7's published version information is 000111 110010 010100.
  ASSERT_TRUE(encode("A", 0, 7));
  const int n = qr->size();
  int bits = 0;
  for (int i = 0; i < 18; ++i)
    if (qr->dark(n - 11 + i % 3, i / 3)) bits |= 1 << i;
  EXPECT_EQ(bits, 0x07C94);
  int mirrored = 0;
  for (int i = 0; i < 18; ++i)
    if (qr->dark(i / 3, n - 11 + i % 3)) mirrored |= 1 << i;
  EXPECT_EQ(mirrored, 0x07C94);
}

TEST(QrScore, RulesOnSmallMatrices) {
  auto score = [](const std::vector<std::string>& rows) {
    std::vector<uint8_t> cells;
    for (const auto& r : rows)
      for (char c : r) cells.push_back(c == '#' ? 1 : 0);
    return qrMaskScore(cells.data(), static_cast<int>(rows.size()), static_cast<int>(rows.size()));
  };
  // A checkerboard: no runs, no blocks, half light.
  EXPECT_EQ(score({"#.#.#.", ".#.#.#", "#.#.#.", ".#.#.#", "#.#.#.", ".#.#.#"}), 0);
  // Five dark in a row add nothing; 16 blocks; no light: 10 * (50 / 5).
  EXPECT_EQ(score({"#####", "#####", "#####", "#####", "#####"}), 16 * 3 + 100);
  // Runs of six add 4 in each of 12 lines; 25 blocks.
  EXPECT_EQ(score({"######", "######", "######", "######", "######", "######"}), 12 * 4 + 25 * 3 + 100);
  // Seven rows of the finder-like sequence between the edges: 7 * 40; seven
  // uniform columns of 7 add 5 each; 12 blocks; light 14 of 49 = 28 %.
  const std::string f = "#.###.#";
  EXPECT_EQ(score({f, f, f, f, f, f, f}), 7 * 40 + 7 * 5 + 12 * 3 + 10 * (22 / 5));
}

}  // namespace
}  // namespace tabulon::barcode

namespace tabulon::barcode {
namespace {

TEST(ReedSolomon, WorkedExampleOfVersionOneM) {
  // "01234567" at level M: its 16 data codewords and their 10
  // error-correction codewords.
  const uint8_t data[16] = {0x10, 0x20, 0x0C, 0x56, 0x61, 0x80, 0xEC, 0x11,
                            0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11};
  const uint8_t expected[10] = {0xA5, 0x24, 0xD4, 0xC1, 0xED, 0x36, 0xC7, 0x87, 0x2C, 0x55};
  uint8_t ecc[10];
  detail::rsRemainder(data, 16, detail::rsGenerator(10), ecc);
  EXPECT_TRUE(std::equal(ecc, ecc + 10, expected));
}

}  // namespace
}  // namespace tabulon::barcode
