// Writes the CP932 decoding table as C++ source, at build time: the code
// point iconv's "CP932" converter gives for every single byte and for every
// lead/trail pair, 0 where it refuses the bytes. The program then decodes
// through the table without opening a converter or filling a table at run
// time, with exactly iconv's result.
//
// Usage: cp932-table-gen OUTPUT
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "text/cp932.h"

namespace {

bool isLeadByte(int b) { return tabulon::text::cp932IsLeadByte(static_cast<unsigned char>(b)); }
bool isTrailByte(int b) { return tabulon::text::cp932IsTrailByte(static_cast<unsigned char>(b)); }

// "0x" and the code point in hexadecimal, then a comma.
std::string hexEntry(char32_t cp) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%X,", static_cast<unsigned>(cp));
  return hex;
}

// The one code point `bytes` decode to, 0 when iconv refuses them or gives
// anything else than one character.
char32_t decode(iconv_t cd, const char* bytes, std::size_t size) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char in[2] = {bytes[0], size > 1 ? bytes[1] : '\0'};
  unsigned char out[8] = {};
  char* src = in;
  std::size_t srcLeft = size;
  char* dst = reinterpret_cast<char*>(out);
  std::size_t dstLeft = sizeof out;
  if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) || srcLeft != 0) return 0;
  if (iconv(cd, nullptr, nullptr, &dst, &dstLeft) == static_cast<std::size_t>(-1)) return 0;
  if (sizeof out - dstLeft != 4) return 0;
  return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | static_cast<std::uint32_t>(out[3]) << 24);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: cp932-table-gen OUTPUT\n";
    return 2;
  }
  iconv_t cd = iconv_open("UTF-32LE", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr)
    std::perror("cp932-table-gen: iconv_open CP932");
    return 1;
  }
  std::string text =
      "// Made by tools/cp932-table/cp932_table_gen.cpp from iconv's CP932 converter; do not edit.\n"
      "// kCp932Single: the code point of every single byte (0 for lead bytes and refused bytes).\n"
      "// kCp932Pairs: the code point of lead (0x81-0x9F, 0xE0-0xFC) and trail (0x40-0xFC), 0 where refused.\n"
      "inline constexpr char32_t kCp932Single[256] = {\n";
  bool failed = false;
  for (int b = 0; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    // NUL decodes to itself, which 0 also means here.
    const char32_t cp = b == 0 || isLeadByte(b) ? 0 : decode(cd, &byte, 1);
    text += hexEntry(cp);
    if (b % 16 == 15) text += "\n";
  }
  text += "};\ninline constexpr char16_t kCp932Pairs[kCp932LeadCount][kCp932TrailCount] = {\n";
  for (int lead = 0; lead < 256; ++lead) {
    if (!isLeadByte(lead)) continue;
    text += "{";
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      const char32_t cp = isTrailByte(trail) ? decode(cd, bytes, 2) : 0;
      if (cp > 0xFFFF) {
        std::fprintf(stderr, "cp932-table-gen: %02X %02X decodes outside the BMP (U+%X)\n", lead, trail,
                     static_cast<unsigned>(cp));
        failed = true;
      }
      text += hexEntry(cp);
      if ((trail - 0x40) % 16 == 15) text += "\n";
    }
    text += "},\n";
  }
  text += "};\n";
  iconv_close(cd);
  if (failed) return 1;
  const std::string temporary = std::string(argv[1]) + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
      std::cerr << "cp932-table-gen: cannot write " << temporary << "\n";
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), argv[1]) != 0) {
    std::perror("cp932-table-gen: rename");
    return 1;
  }
  return 0;
}
