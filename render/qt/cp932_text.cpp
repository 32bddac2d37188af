/*
 * Walks the bytes once, choosing by the first byte of each character: ASCII is copied with line
 * ends normalised, and the rest goes through the CP932 tables to appendCodePoint.
 */
#include "render/qt/cp932_text.h"

#include "text/cp932.h"

namespace tabulon::render {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

void appendCodePoint(char32_t cp, QString& out) {
  // Zero from the tables means undecodable; a real NUL byte is ASCII and never gets here.
  if (cp == 0) {
    out.append(QChar(kReplacement));
  } else if (cp <= 0xFFFF) {
    out.append(QChar(static_cast<char16_t>(cp)));
  } else {
    out.append(QString::fromUcs4(&cp, 1));
  }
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
    } else if (text::cp932IsLeadByte(b) && i + 1 < n) {
      // A lead byte takes the next byte with it, whatever it is.
      appendCodePoint(text::cp932DecodePair(b, p[i + 1]), out);
      i += 2;
    } else {
      // Also takes a lead byte cut off at the end of the string.
      appendCodePoint(text::cp932DecodeByte(b), out);
      ++i;
    }
  }
  return out;
}

}  // namespace tabulon::render
