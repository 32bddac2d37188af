// The document's cache of 50 loaded bitmaps, keyed by the file name as
// written in the data (compared exactly). New entries go in front; when
// all 50 are in use the last one is dropped. A file that cannot be loaded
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
  // Loads the image of a name; nothing when it cannot be loaded.
  using Loader = std::function<std::optional<Bitmap>(std::string_view name)>;

  // The cached image of `name`, or the one `load` gives (then cached).
  std::shared_ptr<const Bitmap> get(std::string_view name, const Loader& load);
  std::size_t size() const { return entries_.size(); }
  void clear() override { entries_.clear(); }

 private:
  struct Entry {
    std::string name;
    std::shared_ptr<const Bitmap> image;
  };
  std::deque<Entry> entries_;
};

// Loads and decodes a bitmap file from disk (UTF-8 path).
std::optional<Bitmap> loadBitmapImage(const std::string& path);

}  // namespace tabulon::render
