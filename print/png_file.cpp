#include "print/png_file.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace tabulon::print {
namespace {

// Rows per band: some 14 bands for an A4 page at 300 dpi.
constexpr int kBandRows = 256;
// Other threads asked to take bands of one page at most.
constexpr int kHelpers = 3;
constexpr int kLevel = 1;
// The window of zlib's default: a small one would save little memory and
// make zlib move its window all the time.
constexpr int kWindowBits = 15;
constexpr unsigned char kUpFilter = 2;

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};

// A raw deflate stream per thread, reset for every band, fed row by row.
class BandDeflater {
 public:
  BandDeflater() { ready_ = deflateInit2(&stream_, kLevel, Z_DEFLATED, -kWindowBits, 8, Z_RLE) == Z_OK; }
  ~BandDeflater() {
    if (ready_) deflateEnd(&stream_);
  }
  BandDeflater(const BandDeflater&) = delete;
  BandDeflater& operator=(const BandDeflater&) = delete;

  bool start(std::string& out) {
    out_ = &out;
    used_ = 0;
    out.clear();
    return ready_ && deflateReset(&stream_) == Z_OK;
  }
  bool add(const unsigned char* data, size_t size) { return feed(data, size, Z_NO_FLUSH); }
  // Ends the band's blocks byte-aligned (the last band ends the stream),
  // so that bands join by plain concatenation.
  bool end(bool last) {
    const bool ok = feed(nullptr, 0, last ? Z_FINISH : Z_SYNC_FLUSH);
    out_->resize(used_);
    return ok;
  }

 private:
  bool feed(const unsigned char* data, size_t size, int flush) {
    stream_.next_in = const_cast<Bytef*>(data);
    stream_.avail_in = static_cast<uInt>(size);
    std::string& out = *out_;
    for (;;) {
      // The output grows by doubling; what is past used_ is free room.
      if (out.size() - used_ < kMinRoom) out.resize(std::max(out.size() * 2, used_ + 4 * kMinRoom));
      stream_.next_out = reinterpret_cast<Bytef*>(out.data() + used_);
      stream_.avail_out = static_cast<uInt>(out.size() - used_);
      const int result = ::deflate(&stream_, flush);
      used_ = out.size() - stream_.avail_out;
      if (result == Z_STREAM_END) return true;
      if (result != Z_OK && result != Z_BUF_ERROR) return false;
      // Done once the input is taken and, when flushing, the output fitted.
      if (stream_.avail_in == 0 && (flush == Z_NO_FLUSH || stream_.avail_out != 0)) return flush != Z_FINISH;
    }
  }

  static constexpr size_t kMinRoom = 16384;
  z_stream stream_{};
  std::string* out_ = nullptr;
  size_t used_ = 0;
  bool ready_ = false;
};

// The bands of one page and who has done which.
struct Bands {
  Bands(const QImage& page, bool grey) : page(page), grey(grey) {
    count = (page.height() + kBandRows - 1) / kBandRows;
    data.resize(static_cast<size_t>(count));
    checksums.resize(static_cast<size_t>(count));
    lengths.resize(static_cast<size_t>(count));
    ready.resize(static_cast<size_t>(count));
  }
  const QImage& page;  // touched only by whoever took a band
  bool grey;
  int count = 0;
  std::atomic<int> next{0};       // the next band to take
  std::vector<std::string> data;  // each band's blocks, until written
  std::vector<uLong> checksums;   // Adler-32 of each band's filtered rows
  std::vector<uLong> lengths;
  // Under the lock:
  std::mutex mutex;
  std::condition_variable bandDone;
  std::vector<char> ready;
  int done = 0;
  bool failed = false;
};

// Row `y` as PNG samples: grey from the blue channel (the page has no
// colour), else R, G, B from Qt's B, G, R, unused in memory.
void samples(const QImage& page, int y, bool grey, std::vector<unsigned char>& row) {
  const auto* pixels = reinterpret_cast<const uint32_t*>(page.constScanLine(y));
  const int width = page.width();
  if (grey) {
    for (int x = 0; x < width; ++x) row[static_cast<size_t>(x)] = static_cast<unsigned char>(pixels[x] & 0xFF);
    return;
  }
  for (int x = 0; x < width; ++x) {
    const uint32_t p = pixels[x];
    row[3 * static_cast<size_t>(x)] = static_cast<unsigned char>((p >> 16) & 0xFF);
    row[3 * static_cast<size_t>(x) + 1] = static_cast<unsigned char>((p >> 8) & 0xFF);
    row[3 * static_cast<size_t>(x) + 2] = static_cast<unsigned char>(p & 0xFF);
  }
}

bool encodeBand(Bands& b, int band) {
  const int first = band * kBandRows;
  const int end = std::min(b.page.height(), first + kBandRows);
  const size_t rowBytes = static_cast<size_t>(b.page.width()) * (b.grey ? 1 : 3);
  // This thread's rows, kept from band to band: the row above, this row,
  // and the filtered line (filter type, then each byte less the one
  // above it; above the first row of the page there are zeros).
  thread_local std::vector<unsigned char> above, row, line;
  thread_local BandDeflater deflater;
  above.assign(rowBytes, 0);
  row.resize(rowBytes);
  line.resize(rowBytes + 1);
  if (first > 0) samples(b.page, first - 1, b.grey, above);
  const auto i = static_cast<size_t>(band);
  if (!deflater.start(b.data[i])) return false;
  uLong checksum = adler32(0, nullptr, 0);
  line[0] = kUpFilter;
  for (int y = first; y < end; ++y) {
    samples(b.page, y, b.grey, row);
    unsigned char* out = line.data() + 1;
    const unsigned char* now = row.data();
    const unsigned char* before = above.data();
    for (size_t x = 0; x < rowBytes; ++x) out[x] = static_cast<unsigned char>(now[x] - before[x]);
    checksum = adler32(checksum, line.data(), static_cast<uInt>(line.size()));
    if (!deflater.add(line.data(), line.size())) return false;
    above.swap(row);
  }
  b.checksums[i] = checksum;
  b.lengths[i] = static_cast<uLong>(line.size()) * static_cast<uLong>(end - first);
  return deflater.end(band == b.count - 1);
}

// Takes bands until none is left, or until `after` (called after each
// band) says to stop.
void takeBands(Bands& b, const std::function<bool()>& after = {}) {
  for (int band = b.next++; band < b.count; band = b.next++) {
    const bool ok = encodeBand(b, band);
    {
      std::lock_guard lock(b.mutex);
      b.ready[static_cast<size_t>(band)] = 1;
      ++b.done;
      if (!ok) b.failed = true;
    }
    b.bandDone.notify_all();
    if (after && !after()) return;
  }
}

void putUint32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// A chunk whose data is the pieces given, one after the other.
bool putChunk(std::FILE* file, const char* type, std::initializer_list<std::string_view> pieces) {
  size_t size = 0;
  for (const std::string_view piece : pieces) size += piece.size();
  std::string head;
  putUint32(head, static_cast<uint32_t>(size));
  head.append(type, 4);
  uLong crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(type), 4);
  bool ok = std::fwrite(head.data(), 1, head.size(), file) == head.size();
  for (const std::string_view piece : pieces) {
    if (piece.empty()) continue;  // zlib starts the sum anew for no data
    crc = crc32(crc, reinterpret_cast<const Bytef*>(piece.data()), static_cast<uInt>(piece.size()));
    ok = ok && std::fwrite(piece.data(), 1, piece.size(), file) == piece.size();
  }
  std::string tail;
  putUint32(tail, static_cast<uint32_t>(crc));
  return ok && std::fwrite(tail.data(), 1, tail.size(), file) == tail.size();
}

bool putHeader(std::FILE* file, const QImage& page, bool grey, int dpi) {
  static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (std::fwrite(kSignature, 1, sizeof kSignature, file) != sizeof kSignature) return false;
  std::string header;
  putUint32(header, static_cast<uint32_t>(page.width()));
  putUint32(header, static_cast<uint32_t>(page.height()));
  header += static_cast<char>(8);             // bits per sample
  header += static_cast<char>(grey ? 0 : 2);  // grey or RGB
  header += std::string(3, '\0');             // deflate, adaptive filtering, no interlace
  std::string resolution;
  const auto dotsPerMetre = static_cast<uint32_t>(std::lround(dpi / 0.0254));
  putUint32(resolution, dotsPerMetre);
  putUint32(resolution, dotsPerMetre);
  resolution += static_cast<char>(1);  // per metre
  return putChunk(file, "IHDR", {header}) && putChunk(file, "pHYs", {resolution});
}

bool encode(std::FILE* file, const QImage& page, bool grey, int dpi, const PngHelper& helper) {
  if (!putHeader(file, page, grey, dpi)) return false;
  auto shared = std::make_shared<Bands>(page, grey);
  Bands& b = *shared;
  if (helper) {
    // A helper that comes late finds no band left and touches nothing.
    for (int i = 0; i < std::min(kHelpers, b.count - 1); ++i) helper([shared] { takeBands(*shared); });
  }
  // The bands go into the file in order as soon as they are done (one
  // zlib stream: its header, the bands' blocks, the checksum of all), so
  // that a page keeps little of its compressed data in memory.
  size_t written = 0;
  bool ok = true;
  const auto writeReady = [&](bool wait) {
    while (ok && written < b.data.size()) {
      std::string blocks;
      {
        std::unique_lock lock(b.mutex);
        if (wait) b.bandDone.wait(lock, [&] { return b.ready[written] != 0; });
        if (!b.ready[written]) return ok;
        if (b.failed) return ok = false;
        blocks.swap(b.data[written]);
      }
      // deflate, 32 KB window, fastest level
      const std::string_view header = written == 0 ? std::string_view("\x78\x01", 2) : std::string_view();
      std::string checksum;
      if (written + 1 == b.data.size()) {
        uLong all = b.checksums[0];
        for (size_t i = 1; i < b.data.size(); ++i)
          all = adler32_combine(all, b.checksums[i], static_cast<z_off_t>(b.lengths[i]));
        putUint32(checksum, static_cast<uint32_t>(all));
      }
      ok = putChunk(file, "IDAT", {header, blocks, checksum});
      ++written;
    }
    return ok;
  };
  takeBands(b, [&] { return writeReady(false); });
  writeReady(true);
  // No band may still be read from the page when it goes back.
  const int taken = std::min(b.next.exchange(b.count), b.count);
  {
    std::unique_lock lock(b.mutex);
    b.bandDone.wait(lock, [&] { return b.done == taken; });
  }
  return ok && putChunk(file, "IEND", {});
}

bool writeTo(std::FILE* opened, const QImage& page, bool grey, int dpi, const PngHelper& helper) {
  std::unique_ptr<std::FILE, FileCloser> file(opened);
  if (!file) return false;
  if (page.format() != QImage::Format_RGB32 && page.format() != QImage::Format_ARGB32) return false;
  if (page.width() <= 0 || page.height() <= 0) return false;
  if (!encode(file.get(), page, grey, dpi, helper)) return false;
  return std::fclose(file.release()) == 0;
}

}  // namespace

bool writePng(const std::string& path, const QImage& page, bool grey, int dpi, const PngHelper& helper) {
  return writeTo(std::fopen(path.c_str(), "wb"), page, grey, dpi, helper);
}

bool writePng(int fd, const QImage& page, bool grey, int dpi, const PngHelper& helper) {
  const int own = ::dup(fd);
  std::FILE* file = own >= 0 ? ::fdopen(own, "wb") : nullptr;
  if (file == nullptr && own >= 0) ::close(own);
  return writeTo(file, page, grey, dpi, helper);
}

}  // namespace tabulon::print
