// Code 128 encoder: escapes between "|" name start codes, code-set changes,
// function and control characters; everything else is data in the current
// code set.
#include "barcode/code128.h"

#include <cstdint>
#include <optional>

#include "barcode/linear.h"

namespace tabulon::barcode {
namespace {

// Element widths in modules of each symbol value, bar first: bar, space,
// bar, space, bar, space (11 modules); the stop pattern 106 has a
// seventh element, its closing two-module bar. Values 103 to 105 are the
// start codes A, B and C, 96 to 102 the function and code-set values below.
constexpr std::array<const char*, 107> kWidths = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",  // 0-9
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",  // 10-19
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",  // 20-29
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",  // 30-39
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",  // 40-49
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",  // 50-59
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",  // 60-69
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",  // 70-79
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",  // 80-89
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",  // 90-99
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112",  // 100-106
};

// These are indexes into kWidths. Those below 100 also stand for digit pairs in code set C, so
// what a value means depends on the set in force.
constexpr int kStartA = 103;
constexpr int kStartB = 104;
constexpr int kStartC = 105;
constexpr int kCodeA = 101;
constexpr int kCodeB = 100;
constexpr int kCodeC = 99;
constexpr int kShift = 98;
constexpr int kFnc1 = 102;
constexpr int kFnc2 = 97;
constexpr int kFnc3 = 96;
constexpr int kStop = 106;

// Control-character names; NUL produces 64, US 95.
constexpr std::array<std::string_view, 32> kControlNames = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS", "HT", "LF",
    "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US",
};

enum class CodeSet { A, B, C };

// Reads the data once, byte by byte, collecting symbol values and the readable text side by side.
// Good for a single run, which moves both results out. Plain Code 128 starts in set A with no
// start value pushed: the data names its own, as in "|STARTB|".
class Encoder {
 public:
  explicit Encoder(Code128Kind kind) {
    if (kind == Code128Kind::Ean128) {
      values_.push_back(kStartC);
      values_.push_back(kFnc1);
      set_ = CodeSet::C;
    }
  }

  Code128Result run(std::string_view data) {
    for (size_t i = 0; i < data.size() && !error_; ++i) {
      const char b = data[i];
      if (b == '|' && !escapeOpen_) {
        escapeOpen_ = true;
        name_.clear();
        // A doubled bar opens one escape instead of opening and closing it. A literal bar is
        // therefore written "|||": the first two open, the third closes an empty name and
        // closeEscape adds value 92.
        if (i + 1 < data.size() && data[i + 1] == '|') ++i;
        continue;  // an opening "|" does not end a shift
      }
      if (b == '|') {
        escapeOpen_ = false;
        if (closeEscape()) continue;  // the SHIFT that starts a shift
      } else if (escapeOpen_) {
        name_ += b;
        continue;
      } else {
        dataByte(data, i);
        if (error_) break;
      }
      // A shift lasts for one data character or one closed escape, so the earlier set comes back
      // here.
      endShift();
    }
    // An escape still open at the end is dropped.
    Code128Result r;
    r.text = std::move(text_);
    // After a refused byte the values stay empty, which the caller can test for, while the text
    // holds what was read before it.
    if (error_) return r;
    int64_t sum = 0;
    for (size_t i = 0; i < values_.size(); ++i) {
      // The start value and the one after it both weigh 1, then the weight is the position.
      // Reducing at each step keeps the sum small without changing the result: 104 (start B) and
      // 33 ("A") give 1, then 34, the check value.
      sum = (sum + static_cast<int64_t>(values_[i]) * static_cast<int64_t>(i == 0 ? 1 : i % 103)) % 103;
    }
    values_.push_back(static_cast<int>(sum));
    values_.push_back(kStop);
    r.values = std::move(values_);
    return r;
  }

 private:
  // Looks the closed escape's name up. Returns true when it was a SHIFT that
  // started a shift, which must not end itself.
  bool closeEscape() {
    const std::string_view n = name_;
    if (n.empty()) {
      values_.push_back(92);
      text_ += '|';
    } else if (n == "STARTA") {
      values_.push_back(kStartA);
      set_ = CodeSet::A;
    } else if (n == "STARTB") {
      values_.push_back(kStartB);
      set_ = CodeSet::B;
    } else if (n == "STARTC") {
      values_.push_back(kStartC);
      set_ = CodeSet::C;
    } else if (n == "CODEA") {
      values_.push_back(kCodeA);
      set_ = CodeSet::A;
    } else if (n == "CODEB") {
      values_.push_back(kCodeB);
      set_ = CodeSet::B;
    } else if (n == "CODEC") {
      values_.push_back(kCodeC);
      set_ = CodeSet::C;
    } else if (n == "FNC1") {
      values_.push_back(kFnc1);
    } else if (n == "FNC2") {
      values_.push_back(kFnc2);
    } else if (n == "FNC3") {
      values_.push_back(kFnc3);
    } else if (n == "FNC4") {
      // FNC4 has no number of its own: it is the code that would select the set already in use,
      // 101 in A and 100 in B. Set C has none, so nothing is added.
      if (set_ == CodeSet::A) values_.push_back(kCodeA);
      if (set_ == CodeSet::B) values_.push_back(kCodeB);
    } else if (n == "SHIFT") {
      // In code set C there is no other set to shift to: ignored.
      if (set_ != CodeSet::C && !pending_) {
        // In set A, "|SHIFT|a" adds 98, reads "a" in set B as 65, and then returns to A.
        values_.push_back(kShift);
        pending_ = set_;
        set_ = set_ == CodeSet::A ? CodeSet::B : CodeSet::A;
        return true;
      }
    } else if (n == "DEL") {
      values_.push_back(95);
    } else {
      for (size_t k = 0; k < kControlNames.size(); ++k) {
        if (n == kControlNames[k]) {
          const int value = 64 + static_cast<int>(k);
          values_.push_back(value);
          // The text shows the character that has the same value in set B, so NUL, value 64,
          // appears as character 96. US would give 127, which is not printable, and is left out.
          if (value != 95) text_ += static_cast<char>(32 + value);
          break;
        }
      }
    }
    return false;
  }

  // Takes the index by reference because a pair in set C uses up two bytes; the loop in run then
  // steps past the second.
  void dataByte(std::string_view data, size_t& i) {
    const char b = data[i];
    if (set_ == CodeSet::C) {
      // Parentheses appear in the readable text only and add no bars.
      if (b == '(' || b == ')') {
        text_ += b;
        return;
      }
      // A pair: the two bytes from here, read by their leading digits.
      const size_t count = i + 1 < data.size() ? 2 : 1;
      int value = 0;
      for (size_t k = 0; k < count; ++k) {
        const char c = data[i + k];
        // Stops at the first non-digit, so "12" gives 12, "1x" gives 1 and "x1" gives 0; a lone
        // last "7" gives 7. The value stays within 0 to 99, and the text keeps the bytes as
        // written.
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
      }
      values_.push_back(value);
      text_.append(data.substr(i, count));
      i += count - 1;
      return;
    }
    // Without the unsigned type, bytes from 0x80 up could compare as negative numbers.
    const auto u = static_cast<unsigned char>(b);
    if (u < 0x20 || u > 0x7E) {
      error_ = true;
      return;
    }
    values_.push_back(u - 32);
    text_ += b;
  }

  void endShift() {
    if (pending_) {
      set_ = *pending_;
      pending_.reset();
    }
  }

  std::vector<int> values_;
  std::string text_;
  CodeSet set_ = CodeSet::A;
  // The set to return to, held only while a shift is waiting for its character.
  std::optional<CodeSet> pending_;
  bool escapeOpen_ = false;
  std::string name_;
  bool error_ = false;
};

}  // namespace

const std::array<const char*, 107>& code128Widths() { return kWidths; }

Code128Result encodeCode128(Code128Kind kind, std::string_view data) {
  return Encoder(kind).run(data);
}

Symbol code128Symbol(const Code128Result& r) {
  Symbol s;
  s.width = code128NaturalWidth(r);
  s.height = kLinearHeight;
  s.text = r.text;
  BarWriter w(s, 0, kLinearHeight);
  for (int v : r.values) {
    const char* widths = kWidths[static_cast<size_t>(v)];
    // Running to the terminator instead of a fixed six elements lets the longer stop pattern
    // through.
    for (int e = 0; widths[e] != '\0'; ++e) {
      const int width = widths[e] - '0';
      if (e % 2 == 0) {
        w.bar(width);
      } else {
        w.space(width);
      }
    }
  }
  s.drawnWidth = w.x();
  return s;
}

}  // namespace tabulon::barcode
