/*
 * Streams a document as one JSON object, settings first and then page by page, without building
 * the whole text in memory. Strings held in CP932 are decoded to UTF-8 before they reach
 * jsonString, which quotes and escapes them; the path and printer name go to it directly. Each
 * line also carries its raw bytes in hex, because the decoding is lossy and the hex is not.
 */
#include "app/dump_pages.h"

#include "document/command_record.h"
#include "document/tabulon_doc.h"
#include "text/cp932.h"

namespace tabulon::app {

namespace {

// Length of the valid UTF-8 sequence at s[i], 0 when it is not one.
size_t utf8SequenceLength(std::string_view s, size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) return 1;
  size_t length = 0;
  // The smallest code point that needs this length; anything below it is an overlong form.
  uint32_t min = 0;
  uint32_t cp = 0;
  if ((b & 0xE0) == 0xC0) {
    length = 2, min = 0x80, cp = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    length = 3, min = 0x800, cp = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    length = 4, min = 0x10000, cp = b & 0x07;
  } else {
    // A continuation byte (80 to BF) or a lead byte from F8 up cannot begin a sequence.
    return 0;
  }
  if (i + length > s.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  // Refuses overlong forms, surrogates and values past Unicode's end. C0 AF, for example, decodes
  // to 0x2F, which is below 0x80, so it does not pass as "/".
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

std::string hex(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) {
    // Without the unsigned cast a byte from 80 up could be negative, and the shift would index
    // outside the digits.
    const auto b = static_cast<unsigned char>(c);
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 15]);
  }
  return out;
}

const char* dataKindName(document::DataKind kind) {
  switch (kind) {
    case document::DataKind::Csv:
      return "csv";
    case document::DataKind::Icv:
      return "icv";
    case document::DataKind::Text:
      break;
  }
  return "text";
}

void writeLine(std::ostream& out, std::string_view line) {
  out << "{\"hex\": \"" << hex(line) << "\"";
  if (document::isCommandRecord(line)) {
    const document::CommandRecordView record = document::parseCommandRecord(line);
    out << ", \"command\": " << record.command << ", \"args\": [";
    for (size_t i = 0; i < record.args.size(); ++i) {
      if (i) out << ", ";
      out << jsonString(text::cp932ToUtf8Lossy(record.args[i]));
    }
    out << "]";
  } else {
    out << ", \"text\": " << jsonString(text::cp932ToUtf8Lossy(line));
  }
  out << "}";
}

}  // namespace

std::string jsonString(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() + 2);
  out.push_back('"');
  size_t i = 0;
  while (i < utf8.size()) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const size_t length = utf8SequenceLength(utf8, i);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      // Only one byte is skipped, so a good character after a bad one survives: E3 41 gives U+FFFD
      // and then "A".
      ++i;
      continue;
    }
    if (length > 1) {
      out.append(utf8.substr(i, length));
      i += length;
      continue;
    }
    switch (b) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        if (b < 0x20 || b == 0x7F) {
          static const char digits[] = "0123456789abcdef";
          out += "\\u00";
          out.push_back(digits[b >> 4]);
          out.push_back(digits[b & 15]);
        } else {
          out.push_back(static_cast<char>(b));
        }
    }
    ++i;
  }
  out.push_back('"');
  return out;
}

void writePagesJson(std::ostream& out, const document::CTabulonDoc& doc) {
  out << "{\"file\": " << jsonString(doc.path());
  out << ",\n \"setting\": " << jsonString(text::cp932ToUtf8Lossy(doc.settingName()));
  out << ",\n \"section\": " << jsonString(text::cp932ToUtf8Lossy(doc.settingSection()));
  out << ",\n \"data\": \"" << dataKindName(doc.dataKind()) << "\"";
  out << ",\n \"pageSize\": {\"width\": " << doc.pageSize().width << ", \"height\": " << doc.pageSize().height
      << "}";
  out << ",\n \"printer\": " << jsonString(doc.printerName());
  out << ",\n \"printerFound\": " << (doc.printerFound() ? "true" : "false");
  out << ",\n \"pages\": [";
  // Page numbers start at 1, while the lines within a page are indexed from 0.
  for (int n = 1; n <= doc.pageCount(); ++n) {
    out << (n == 1 ? "\n  " : ",\n  ") << "{\"lines\": [";
    const document::Page& page = doc.page(n);
    for (size_t i = 0; i < page.size(); ++i) {
      out << (i == 0 ? "\n    " : ",\n    ");
      writeLine(out, page[i]);
    }
    out << (page.empty() ? "]}" : "\n  ]}");
  }
  // With no pages the bracket closes on the line where it opened, giving "pages": [].
  out << (doc.pageCount() ? "\n ]}\n" : "]}\n");
}

}  // namespace tabulon::app
