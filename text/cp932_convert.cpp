// Conversion between CP932 and UTF-8: decoding through a table made from
// iconv at build time, encoding through one iconv converter per thread.
#include "text/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <memory>

namespace tabulon::text {
namespace {

// One converter per direction and thread; iconv_open is not cheap.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (valid()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  // iconv_open reports failure as (iconv_t)-1.
  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }  // NOLINT(performance-no-int-to-ptr)
  void reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

  // Converts as much of *in as possible, appending to out. Returns 0 when
  // everything was converted, else the errno of the stop (EILSEQ, EINVAL).
  int convert(std::string_view* in, std::string* out) {
    char buffer[1024];
    while (!in->empty()) {
      char* src = const_cast<char*>(in->data());
      std::size_t srcLeft = in->size();
      char* dst = buffer;
      std::size_t dstLeft = sizeof buffer;
      std::size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      int err = r == static_cast<std::size_t>(-1) ? errno : 0;
      out->append(buffer, static_cast<std::size_t>(dst - buffer));
      in->remove_prefix(in->size() - srcLeft);
      if (err == E2BIG) continue;
      if (err != 0) return err;
    }
    return 0;
  }

 private:
  iconv_t cd_;
};

Converter& encoder() {
  thread_local Converter c("CP932", "UTF-8");
  return c;
}

// Length of the UTF-8 sequence starting with b, 1 for a stray byte.
std::size_t utf8SequenceLength(std::string_view s) {
  const auto b = static_cast<unsigned char>(s[0]);
  std::size_t n = b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
  if (n > s.size()) return 1;
  for (std::size_t i = 1; i < n; ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 1;
  return n;
}

std::string encode(std::string_view utf8, char replacement, bool* lossy) {
  std::string out;
  out.reserve(utf8.size());
  Converter& c = encoder();
  if (!c.valid()) {
    *lossy = true;
    return out;
  }
  c.reset();
  while (!utf8.empty()) {
    if (c.convert(&utf8, &out) == 0) break;
    *lossy = true;
    out.push_back(replacement);
    utf8.remove_prefix(utf8SequenceLength(utf8));
    c.reset();
  }
  return out;
}

}  // namespace

namespace {

// Decoding table made at build time from iconv's CP932 converter
// (tools/cp932-table): the code point of every single byte and of every
// lead/trail pair, 0 where iconv refuses the bytes. Looking characters up
// here gives exactly iconv's result without a converter at run time.
constexpr int kCp932LeadCount = 60;    // 0x81-0x9F and 0xE0-0xFC
constexpr int kCp932TrailCount = 189;  // 0x40-0xFC
#include "text/cp932_decode_table.inc"

// Row of a lead byte in kCp932Pairs.
constexpr int leadRow(unsigned char lead) { return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + (0x9F - 0x81 + 1); }

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

char32_t cp932DecodeByte(unsigned char b) { return kCp932Single[b]; }

char32_t cp932DecodePair(unsigned char lead, unsigned char trail) {
  if (!cp932IsLeadByte(lead) || !cp932IsTrailByte(trail)) return 0;
  return kCp932Pairs[leadRow(lead)][trail - 0x40];
}

namespace {

// The character at `pos`: its code point, the bytes it takes and whether
// CP932 has it. A bad pair whose second byte is a non-ASCII trail byte
// takes both bytes; otherwise a bad character takes only its first byte,
// and the next one is read again.
struct Decoded {
  char32_t codePoint = 0;
  std::size_t length = 1;
  bool valid = false;
};

Decoded decodeAt(std::string_view s, std::size_t pos) {
  const auto b = static_cast<unsigned char>(s[pos]);
  if (b == 0) return {0, 1, true};
  if (!cp932IsLeadByte(b)) {
    const char32_t cp = cp932DecodeByte(b);
    return {cp, 1, cp != 0};
  }
  const auto trail = pos + 1 < s.size() ? static_cast<unsigned char>(s[pos + 1]) : 0;
  const char32_t cp = trail ? cp932DecodePair(b, trail) : 0;
  if (cp) return {cp, 2, true};
  return {0, static_cast<std::size_t>(trail >= 0x80 && cp932IsTrailByte(trail) ? 2 : 1), false};
}

}  // namespace

std::optional<std::string> cp932ToUtf8(std::string_view cp932) {
  std::string out;
  out.reserve(cp932.size() * 3 / 2);
  for (std::size_t i = 0; i < cp932.size();) {
    const Decoded d = decodeAt(cp932, i);
    if (!d.valid) return std::nullopt;
    appendUtf8(out, d.codePoint);
    i += d.length;
  }
  return out;
}

std::string cp932ToUtf8Lossy(std::string_view cp932) {
  constexpr char32_t kReplacement = 0xFFFD;
  std::string out;
  out.reserve(cp932.size() * 3 / 2);
  for (std::size_t i = 0; i < cp932.size();) {
    const Decoded d = decodeAt(cp932, i);
    appendUtf8(out, d.valid ? d.codePoint : kReplacement);
    i += d.length;
  }
  return out;
}

std::optional<std::string> utf8ToCp932(std::string_view utf8) {
  bool lossy = false;
  std::string out = encode(utf8, '?', &lossy);
  if (lossy) return std::nullopt;
  return out;
}

std::string utf8ToCp932Lossy(std::string_view utf8, char replacement) {
  bool lossy = false;
  return encode(utf8, replacement, &lossy);
}

std::string utf8ToCp932OrUnchanged(std::string_view utf8) {
  return utf8ToCp932(utf8).value_or(std::string(utf8));
}

}  // namespace tabulon::text
