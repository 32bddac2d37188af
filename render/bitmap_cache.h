// The document's cache of 50 loaded bitmaps, keyed by the file name as
// written in the data (compared exactly). New entries go in front; when
// all 50 are in use the last one is dropped. The decoded images together
// are also held to a byte budget (the oldest go first), since 50 large
// images could otherwise take many gigabytes. A file that cannot be loaded
// is not entered, so the next draw tries it again.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "document/tabulon_doc.h"
#include "render/surface.h"

namespace tabulon::render {

class BitmapCache : public document::DocumentCache {
 public:
  static constexpr std::size_t kCapacity = 50;
  static constexpr std::size_t kDefaultByteBudget = std::size_t{512} << 20;
  explicit BitmapCache(std::size_t byteBudget = kDefaultByteBudget) : byteBudget_(byteBudget) {}
  // Loads the image of a name; nothing when it cannot be loaded.
  using Loader = std::function<std::optional<Bitmap>(std::string_view name)>;

  // The cached image of `name`, or the one `load` gives (then cached).
  std::shared_ptr<const Bitmap> get(std::string_view name, const Loader& load);
  std::size_t size() const { return entries_.size(); }
  std::size_t bytes() const { return bytes_; }
  void clear() override {
    entries_.clear();
    bytes_ = 0;
  }

 private:
  struct Entry {
    std::string name;
    std::shared_ptr<const Bitmap> image;
  };
  static std::size_t bytesOf(const Bitmap& b) { return b.pixels.size() * sizeof(b.pixels[0]); }
  std::deque<Entry> entries_;
  std::size_t byteBudget_;
  std::size_t bytes_ = 0;
};

// Loads and decodes a bitmap file from disk (UTF-8 path): a BMP file with
// the core's reader, a PNG or JPEG file with the installed image decoder
// (render/image_decoder.h), each within kMaxBitmapBytes.
std::optional<Bitmap> loadBitmapImage(const std::string& path);

}  // namespace tabulon::render
