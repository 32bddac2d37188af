// The PDF object layer: numbered objects, streams compressed with zlib,
// the cross-reference table and the trailer, written in one pass to a
// byte sink. Also the small formatters the content streams use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tabulon::render::pdf {

// Where the file's bytes go; write() returns false once anything failed.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual bool write(std::string_view bytes) = 0;
};

// A number as PDF writes it: no exponent, at most `decimals` digits after
// the point, no trailing zeros.
std::string number(double value, int decimals = 3);
// Appends `number(value)` and a blank.
void appendNumber(std::string& out, double value, int decimals = 3);
// A text string (UTF-16BE with its byte-order mark, in hexadecimal) from
// UTF-32 characters.
std::string textString(std::u32string_view text);
// A literal string with the bytes PDF needs escaped.
std::string literalString(std::string_view bytes);
// `data` compressed in the zlib format (what /FlateDecode reads) at
// `level`, 0 (stored) to kBestCompression; empty on failure.
constexpr int kBestCompression = 12;
std::string deflate(std::string_view data, int level);

class ObjectWriter {
 public:
  explicit ObjectWriter(ByteSink& sink);

  // A new object number, for references written before the object.
  int reserve();
  // Writes object `number` with the given body ("<< ... >>", "[...]", ...).
  void object(int number, std::string_view body);
  // Writes a stream object: `dictionary` holds the entries besides
  // /Length and /Filter; `data` is compressed unless `compressed` is
  // already true of it.
  void stream(int number, std::string_view dictionary, std::string_view data, bool alreadyDeflated = false,
              int level = 6);
  // Ends the file: cross-references and the trailer naming the catalogue
  // and the information dictionary. False when any write failed.
  bool finish(int catalogue, int info);
  bool ok() const { return ok_; }
  // Marks the file failed, for data that could not be made ready.
  void fail() { ok_ = false; }

 private:
  void put(std::string_view bytes);

  ByteSink& sink_;
  bool ok_ = true;
  uint64_t offset_ = 0;
  std::vector<uint64_t> offsets_;  // by object number - 1; 0 = not written
};

}  // namespace tabulon::render::pdf
