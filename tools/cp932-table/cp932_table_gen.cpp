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
#include <string_view>

#include "text/cp932.h"
#include "tools/cp932-table/iconv_one_character.h"

namespace {

bool isLeadByte(int b) { return tabulon::text::cp932IsLeadByte(static_cast<unsigned char>(b)); }
bool isTrailByte(int b) { return tabulon::text::cp932IsTrailByte(static_cast<unsigned char>(b)); }

// "0x" and the code point in hexadecimal, then a comma.
std::string hexEntry(char32_t cp) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%X,", static_cast<unsigned>(cp));
  return hex;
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
    const char32_t cp = b == 0 || isLeadByte(b) ? 0 : tabulon::tools::iconvOneCharacter(cd, std::string_view(&byte, 1));
    text += hexEntry(cp);
    if (b % 16 == 15) text += "\n";
  }
  text += "};\ninline constexpr char16_t kCp932Pairs[kCp932LeadCount][kCp932TrailCount] = {\n";
  for (int lead = 0; lead < 256; ++lead) {
    if (!isLeadByte(lead)) continue;
    text += "{";
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      const char32_t cp = isTrailByte(trail) ? tabulon::tools::iconvOneCharacter(cd, std::string_view(bytes, 2)) : 0;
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
