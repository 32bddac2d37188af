/*
 * Converts text between CP932 and UTF-8 through iconv and offers searching, cutting and case
 * folding that respect two-byte characters. Both directions run the same loop: convert until iconv
 * stops, append a replacement, skip the offending input, reset, and go on. The byte-level helpers
 * step with cp932CharLength from a character boundary, since a trail byte can have the value of an
 * ASCII character and can't be recognised by itself.
 */
#include "document/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <memory>

namespace tabulon::document {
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
  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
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
      // errno is read before anything else is called, since the append below could change it.
      int err = r == static_cast<std::size_t>(-1) ? errno : 0;
      out->append(buffer, static_cast<std::size_t>(dst - buffer));
      // What iconv consumed is removed even when it stopped, so on an error the view begins at the
      // offending byte. The callers' skipping depends on this.
      in->remove_prefix(in->size() - srcLeft);
      // Only the output buffer was full; its content is already appended, so the loop continues
      // with an empty one.
      if (err == E2BIG) continue;
      if (err != 0) return err;
    }
    return 0;
  }

 private:
  iconv_t cd_;
};

Converter& decoder() {
  // Per thread, because a conversion descriptor holds state and must not be used by two threads at
  // once.
  thread_local Converter c("UTF-8", "CP932");
  return c;
}

Converter& encoder() {
  thread_local Converter c("CP932", "UTF-8");
  return c;
}

// Length of the UTF-8 sequence starting with b, 1 for a stray byte.
std::size_t utf8SequenceLength(std::string_view s) {
  const auto b = static_cast<unsigned char>(s[0]);
  std::size_t n = b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
  // A sequence cut off by the end counts byte by byte: F0 9F alone gives two replacements, while
  // the complete F0 9F 98 80 gives one.
  if (n > s.size()) return 1;
  for (std::size_t i = 1; i < n; ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 1;
  return n;
}

std::string encode(std::string_view utf8, char replacement, bool* lossy) {
  std::string out;
  out.reserve(utf8.size());
  Converter& c = encoder();
  // Without a converter the result is empty and marked lossy, which utf8ToCp932 turns into
  // nullopt.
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

std::size_t cp932CharLength(std::string_view s, std::size_t pos) {
  // A lead byte at the very end counts as one byte, so stepping by this length can't pass the end.
  // pos must be less than s.size().
  return cp932IsLeadByte(static_cast<unsigned char>(s[pos])) && pos + 1 < s.size() ? 2 : 1;
}

std::string cp932ToUtf8(std::string_view cp932) {
  static constexpr char kReplacement[] = "\xEF\xBF\xBD";
  std::string out;
  // Sized for two-byte characters that become three UTF-8 bytes; half-width katakana grow from one
  // byte to three, so the string may still have to grow.
  out.reserve(cp932.size() * 3 / 2);
  Converter& c = decoder();
  if (!c.valid()) {
    // No converter: keep ASCII, replace the rest.
    for (std::size_t i = 0; i < cp932.size(); i += cp932CharLength(cp932, i)) {
      const auto b = static_cast<unsigned char>(cp932[i]);
      if (b < 0x80) out.push_back(static_cast<char>(b));
      else out += kReplacement;
    }
    return out;
  }
  c.reset();
  while (!cp932.empty()) {
    if (c.convert(&cp932, &out) == 0) break;
    out += kReplacement;
    // A bad pair whose second byte is a non-ASCII trail byte goes as one
    // character; otherwise only the first byte is dropped and the next one
    // is read again.
    const auto b = static_cast<unsigned char>(cp932[0]);
    // Skipping one byte by default keeps an ASCII byte after a bad lead byte, such as a line end,
    // in the output.
    std::size_t skip = 1;
    if (cp932IsLeadByte(b) && cp932.size() > 1 &&
        static_cast<unsigned char>(cp932[1]) >= 0x80 &&
        cp932IsTrailByte(static_cast<unsigned char>(cp932[1])))
      skip = 2;
    cp932.remove_prefix(skip);
    c.reset();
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

std::size_t cp932CutLength(std::string_view s, std::size_t maxBytes) {
  if (maxBytes >= s.size()) return s.size();
  std::size_t pos = 0;
  while (pos < maxBytes) {
    std::size_t next = pos + cp932CharLength(s, pos);
    // Cutting the bytes 8F A4 95 69 at 3 returns 2, as the second character would end at 4.
    if (next > maxBytes) break;
    pos = next;
  }
  return pos;
}

std::size_t cp932Find(std::string_view s, char c, std::size_t from) {
  // from must be a character boundary. A search for a backslash (5C) then passes over the 5C
  // inside the character 95 5C.
  for (std::size_t i = from; i < s.size(); i += cp932CharLength(s, i))
    if (s[i] == c) return i;
  return std::string_view::npos;
}

std::size_t cp932FindLast(std::string_view s, char c) {
  std::size_t found = std::string_view::npos;
  // Scans forward to the end and keeps the last hit, because going backwards a trail byte can't be
  // told from a character of its own.
  for (std::size_t i = 0; i < s.size(); i += cp932CharLength(s, i))
    if (s[i] == c) found = i;
  return found;
}

std::string cp932FoldAsciiCase(std::string_view s) {
  std::string out(s);
  // Stepping by character leaves trail bytes alone: in 83 41 the second byte equals 'A' but must
  // not change.
  for (std::size_t i = 0; i < out.size(); i += cp932CharLength(out, i))
    if (out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] - 'A' + 'a');
  return out;
}

bool cp932EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
  // Folding keeps the length, so differing sizes settle the answer without making the two copies.
  return a.size() == b.size() && cp932FoldAsciiCase(a) == cp932FoldAsciiCase(b);
}

}  // namespace tabulon::document
