/*
 * Formats values as PDF syntax, compresses data and writes numbered objects to a sink in one pass.
 * ObjectWriter counts the bytes it puts out and notes where each object starts, and finish turns
 * those positions into the cross-reference table. A number is reserved first and its object
 * written later, in any order. A failure is remembered in ok_, after which put sends nothing more.
 */
#include "render/pdf/pdf_objects.h"

#include <libdeflate.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace tabulon::render::pdf {

// Scales to an integer, then splits it into whole part and fraction. 1.05 with 3 decimals becomes
// 1050: whole part 1, fraction 50, cut to 5 with two places left, and filling from the right
// restores the zero, giving "1.05 ".
void appendNumber(std::string& out, double value, int decimals) {
  // Integer arithmetic instead of printf: content streams are mostly numbers.
  static constexpr double kScale[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  decimals = std::clamp(decimals, 0, 6);
  // The limit keeps the scaled value within long long: 1e12 times 1e6 is 1e18. Larger, infinite
  // and NaN values are written as 0.
  if (!std::isfinite(value) || std::abs(value) > 1e12) value = 0;
  long long scaled = std::llround(value * kScale[decimals]);
  // The sign is tested after rounding, so -0.0004 with 3 decimals gives "0" and not "-0".
  if (scaled < 0) {
    out += '-';
    scaled = -scaled;
  }
  const long long unit = static_cast<long long>(kScale[decimals]);
  out += std::to_string(scaled / unit);
  long long fraction = scaled % unit;
  if (fraction != 0) {
    char digits[8];
    int n = decimals;
    while (fraction % 10 == 0) {
      fraction /= 10;
      --n;
    }
    for (int i = n - 1; i >= 0; --i) {
      digits[i] = static_cast<char>('0' + fraction % 10);
      fraction /= 10;
    }
    out += '.';
    out.append(digits, static_cast<size_t>(n));
  }
  out += ' ';
}

std::string number(double value, int decimals) {
  std::string s;
  appendNumber(s, value, decimals);
  s.pop_back();
  return s;
}

std::string textString(std::u32string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "<FEFF";
  const auto unit = [&](unsigned u) {
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(u >> shift) & 0xF];
  };
  for (char32_t c : text) {
    // Lone surrogates and values beyond Unicode become the replacement character, as they have no
    // UTF-16 form.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c >= 0x10000) {
      // Characters above U+FFFF become a surrogate pair: U+1F600 leaves 0xF600, written as D83D
      // DE00.
      const unsigned v = static_cast<unsigned>(c) - 0x10000;
      unit(0xD800 + (v >> 10));
      unit(0xDC00 + (v & 0x3FF));
    } else {
      unit(static_cast<unsigned>(c));
    }
  }
  out += '>';
  return out;
}

std::string literalString(std::string_view bytes) {
  std::string out = "(";
  for (const char c : bytes) {
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    // A bare carriage return inside a literal string would be read back as a line feed.
    if (c == '\r') {
      out += "\\r";
      continue;
    }
    out += c;
  }
  out += ')';
  return out;
}

namespace {

// One compressor per thread and level, kept: setting one up allocates
// some hundreds of kilobytes, which on drawing threads meant fresh memory
// (page faults) for every page.
class Deflater {
 public:
  explicit Deflater(int level) : compressor_(libdeflate_alloc_compressor(level)) {}
  ~Deflater() {
    if (compressor_) libdeflate_free_compressor(compressor_);
  }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  // The output is sized for the worst case first and then cut to what was written; 0 bytes written
  // means failure.
  bool run(std::string_view data, std::string& out) {
    if (!compressor_) return false;
    out.resize(libdeflate_zlib_compress_bound(compressor_, data.size()));
    const size_t written = libdeflate_zlib_compress(compressor_, data.data(), data.size(), out.data(), out.size());
    out.resize(written);
    return written != 0;
  }

 private:
  libdeflate_compressor* compressor_;
};

}  // namespace

// The compressors are local to the thread, so drawing threads need no lock. Even empty data yields
// a few bytes of zlib format, so an empty result can only mean failure.
std::string deflate(std::string_view data, int level) {
  level = std::clamp(level, 0, kBestCompression);
  thread_local std::unique_ptr<Deflater> deflaters[kBestCompression + 1];
  std::unique_ptr<Deflater>& deflater = deflaters[level];
  if (!deflater) deflater = std::make_unique<Deflater>(level);
  std::string out;
  if (!deflater->run(data, out)) return {};
  return out;
}

ObjectWriter::ObjectWriter(ByteSink& sink) : sink_(sink) {
  // The binary comment marks the file as binary for transfer programs.
  put("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
}

void ObjectWriter::put(std::string_view bytes) {
  if (!ok_) return;
  ok_ = sink_.write(bytes);
  offset_ += bytes.size();
}

// Numbers start at 1, as object 0 heads the list of free entries.
int ObjectWriter::reserve() {
  offsets_.push_back(0);
  return static_cast<int>(offsets_.size());
}

void ObjectWriter::object(int number, std::string_view body) {
  // Taken before the first byte of the object goes out. It cannot be 0, since the constructor has
  // already written the file header, which leaves 0 free to mean not written.
  offsets_[static_cast<size_t>(number) - 1] = offset_;
  put(std::to_string(number) + " 0 obj\n");
  put(body);
  put("\nendobj\n");
}

void ObjectWriter::stream(int number, std::string_view dictionary, std::string_view data, bool alreadyDeflated,
                          int level) {
  // Declared outside the branch because data may point into it until the stream is written.
  std::string packed;
  if (!alreadyDeflated) {
    packed = deflate(data, level);
    if (packed.empty() && !data.empty()) ok_ = false;
    data = packed;
  }
  offsets_[static_cast<size_t>(number) - 1] = offset_;
  put(std::to_string(number) + " 0 obj\n<< ");
  put(dictionary);
  put(" /Filter /FlateDecode /Length " + std::to_string(data.size()) + " >>\nstream\n");
  put(data);
  put("\nendstream\nendobj\n");
}

// Each entry must be exactly 20 bytes long, because readers find an object's entry by multiplying;
// the blank before the line feed is part of that. The sizes count one more than the reserved
// objects, for entry 0.
bool ObjectWriter::finish(int catalogue, int info) {
  const uint64_t xref = offset_;
  std::string table = "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n";
  char line[32];
  for (const uint64_t at : offsets_) {
    // An object reserved but never written stays free.
    std::snprintf(line, sizeof line, at ? "%010llu 00000 n \n" : "%010llu 65535 f \n",
                  static_cast<unsigned long long>(at));
    table += line;
  }
  table += "trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root " + std::to_string(catalogue) +
           " 0 R /Info " + std::to_string(info) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  put(table);
  return ok_;
}

}  // namespace tabulon::render::pdf
