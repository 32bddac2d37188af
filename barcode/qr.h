// QR code (Model 2) encoder: versions 1 to 40, levels L, M, Q, H, and
// numeric, alphanumeric, 8-bit byte and Kanji segments chosen by the
// segmentation rule of qr_segments.h. One encoder object holds every buffer it needs,
// so encoding allocates nothing; reuse it for many symbols. The object is
// about 100 KB: make it on the heap, not on the stack.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tabulon::barcode {

enum class QrMode : uint8_t { Numeric, Alphanumeric, Byte, Kanji };

enum class QrError : uint8_t {
  None,
  EmptyData,        // no data
  TooLong,          // more than version 40 holds at the level
  VersionTooSmall,  // the asked version is too small and auto-extend is off
  BadVersion,       // asked version outside 0 to 40
};

// One segment of the data: its mode and the bytes it covers.
struct QrSegment {
  QrMode mode = QrMode::Byte;
  int start = 0;
  int length = 0;  // in bytes (a Kanji character is two)
};

// The score by which the automatic mask is chosen (lower is better), for a
// size x size matrix whose rows are `stride` bytes apart; bit 0 of a byte
// is set for a dark module.
int qrMaskScore(const uint8_t* cells, int size, int stride);

class QrEncoder {
 public:
  static constexpr int kMaxVersion = 40;
  static constexpr int kMaxSize = 17 + 4 * kMaxVersion;  // 177
  static constexpr int kMaxDataBits = 23648;              // version 40-L
  static constexpr int kMaxCodewords = 3706;              // version 40
  static constexpr int kMaxSegments = kMaxDataBits / 12 + 1;

  // Encodes `length` bytes of `data` (a length of 0 or less takes the
  // length of the zero-terminated data). Level below 0 counts as L and
  // above 3 as H; version 0 picks the smallest that holds the data, 1 to 40
  // asks for that one, anything else fails; mask -1 (or any value outside
  // 0 to 7) picks the mask with the lowest score, 0 to 7 forces it.
  // Returns false, with size() 0, when the data is empty or cannot be held.
  bool encodeQr(int qrLevel, int qrVersion, bool qrAutoExtend, int qrMask, const char* data,
                int length);
  bool encodeQr(int qrLevel, int qrVersion, bool qrAutoExtend, int qrMask, std::string_view data);

  QrError error() const { return error_; }
  int size() const { return size_; }  // modules per side; 0 after a failure
  int version() const { return version_; }
  int level() const { return level_; }
  int mask() const { return mask_; }
  bool dark(int x, int y) const { return (modules_[index(x, y)] & kDark) != 0; }

  // The segments of the last successful encoding.
  int segmentCount() const { return segmentCount_; }
  const QrSegment& segment(int i) const { return segments_[static_cast<size_t>(i)]; }

  // The score of the current matrix by this encoder's mask rule.
  int score() const;

 private:
  static constexpr uint8_t kDark = 1;
  static constexpr uint8_t kFunction = 2;
  static int index(int x, int y) { return y * kMaxSize + x; }

  bool fail(QrError e);
  bool encodeData(const uint8_t* data, int length, int group);
  void segment(const uint8_t* data, int length, int group);
  void appendBits(uint32_t value, int count);
  void completeCodewords(int dataCodewords);
  void addErrorCorrection();
  void buildFunctionPatterns();
  void setFunction(int x, int y, bool dark);
  void placeFinder(int cx, int cy);
  void placeAlignment(int cx, int cy);
  void placeFormat(int mask);
  void placeVersion();
  void placeCodewords();
  void applyMask(int mask);

  QrError error_ = QrError::None;
  int size_ = 0;
  int version_ = 0;
  int level_ = 0;
  int mask_ = 0;

  int segmentCount_ = 0;
  std::array<QrSegment, kMaxSegments> segments_{};

  int bitCount_ = 0;
  bool overflow_ = false;
  std::array<uint8_t, kMaxDataBits / 8 + 8> bits_{};       // data codewords being built
  std::array<uint8_t, kMaxCodewords> codewords_{};          // interleaved final sequence
  std::array<uint8_t, kMaxCodewords> ecc_{};                // error-correction codewords by block
  std::array<uint8_t, kMaxSize * kMaxSize> modules_{};      // kDark | kFunction
  std::array<uint8_t, kMaxSize * kMaxSize> unmasked_{};     // before masking
};

}  // namespace tabulon::barcode
