/*
 * Splits CP932 input into ASCII bytes, two-byte characters and other single bytes, and appends the
 * Unicode text of each to a QString. ASCII is copied directly, while the rest goes through one
 * process-wide table that calls iconv the first time a code is seen and answers from stored
 * strings afterwards. A mutex guards the table and its iconv descriptor, because all callers share
 * them.
 */
#include "render/qt/cp932_text.h"

#include <iconv.h>

#include <array>
#include <mutex>
#include <vector>

namespace tabulon::render {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Converts one complete CP932 character (1 or 2 bytes) to UTF-16 with
// iconv; returns the replacement character when it does not decode.
QString convertOne(iconv_t cd, const char* bytes, size_t len) {
  char in[2] = {bytes[0], len > 1 ? bytes[1] : '\0'};
  char out[16];
  char* inPtr = in;
  char* outPtr = out;
  size_t inLeft = len;
  size_t outLeft = sizeof out;
  // Resets the descriptor, which is reused for every character, so that state left by an earlier
  // failed conversion cannot affect this one.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) {
    return QString(QChar(kReplacement));
  }
  return QString::fromUtf8(out, static_cast<qsizetype>(outPtr - out));
}

// Lazily filled table of every one- and two-byte code.
class Cp932Table {
 public:
  Cp932Table() {
    cd_ = iconv_open("UTF-8", "CP932");
    single_.fill(-1);
  }
  ~Cp932Table() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }

  // Appends the character at `p` (len 1 or 2) to `out`.
  void append(const unsigned char* p, size_t len, QString& out) {
    if (len == 1 && p[0] < 0x80) {
      out.append(QChar(p[0]));
      return;
    }
    // The bytes 0x82 0x6C, for example, give index 0x826C.
    const unsigned code = len == 1 ? p[0] : (static_cast<unsigned>(p[0]) << 8) | p[1];
    std::lock_guard lock(mutex_);
    if (len == 1) {
      // A negative entry means not looked up yet. Failures are stored as U+FFFD like any other
      // result, so a bad code also reaches iconv only once.
      if (single_[code] < 0) single_[code] = static_cast<int>(lookup(p, 1));
      appendIndex(static_cast<size_t>(single_[code]), out);
      return;
    }
    if (double_.empty()) double_.assign(65536, -1);
    if (double_[code] < 0) double_[code] = static_cast<int>(lookup(p, 2));
    appendIndex(static_cast<size_t>(double_[code]), out);
  }

 private:
  // The caller must hold mutex_. Returns an index, which stays valid when strings_ grows and moves
  // its elements.
  size_t lookup(const unsigned char* p, size_t len) {
    QString s = cd_ == reinterpret_cast<iconv_t>(-1)
                    ? QString(QChar(kReplacement))
                    : convertOne(cd_, reinterpret_cast<const char*>(p), len);
    strings_.push_back(s);
    return strings_.size() - 1;
  }
  void appendIndex(size_t index, QString& out) const { out.append(strings_[index]); }

  iconv_t cd_;
  std::mutex mutex_;
  std::array<int, 256> single_{};
  std::vector<int> double_;
  std::vector<QString> strings_;
};

Cp932Table& table() {
  static Cp932Table instance;
  return instance;
}

}  // namespace

QString decodeCp932(std::string_view bytes) {
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  for (size_t i = 0; i < n;) {
    const unsigned char b = p[i];
    if (b < 0x80) {
      if (b == '\r') {
        out.append(QChar('\n'));
        i += (i + 1 < n && p[i + 1] == '\n') ? 2 : 1;
        continue;
      }
      out.append(QChar(b));
      ++i;
    } else if (isCp932LeadByte(b) && i + 1 < n) {
      table().append(p + i, 2, out);
      i += 2;
    } else {
      // A lead byte at the very end of the input also lands here and is converted alone, so p[i +
      // 1] is never read past the end.
      table().append(p + i, 1, out);
      ++i;
    }
  }
  return out;
}

}  // namespace tabulon::render
