#include "plugins/bind/text_cp932.h"

#include <cerrno>
#include <iconv.h>

namespace brimble {
namespace {

// One conversion with iconv. With `lossy`, an invalid input byte is
// replaced by `replacement` and conversion goes on with the next byte.
std::optional<std::string> convert(const char* to, const char* from, std::string_view in,
                                   bool lossy, std::string_view replacement) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out;
  out.reserve(in.size() * 3 / 2 + 8);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char buffer[1024];
  bool ok = true;
  while (srcLeft > 0) {
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buffer, static_cast<size_t>(dst - buffer));
    if (rc != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL: a bad or cut-off sequence.
    if (!lossy) {
      ok = false;
      break;
    }
    out.append(replacement);
    ++src;
    --srcLeft;
  }
  iconv_close(cd);
  if (!ok) return std::nullopt;
  return out;
}

}  // namespace

std::optional<std::string> cp932ToUtf8(std::string_view cp932) {
  return convert("UTF-8", "CP932", cp932, false, {});
}

std::optional<std::string> utf8ToCp932(std::string_view utf8) {
  return convert("CP932", "UTF-8", utf8, false, {});
}

std::string utf8ToCp932OrUnchanged(std::string_view utf8) {
  return utf8ToCp932(utf8).value_or(std::string(utf8));
}

std::string cp932ToUtf8Lossy(std::string_view cp932) {
  return convert("UTF-8", "CP932", cp932, true, "\xEF\xBF\xBD").value_or(std::string(cp932));
}

}  // namespace brimble
