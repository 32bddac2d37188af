/*
 * Serves decoded images by name from a list kept newest first, calling the caller's loader only on
 * a miss. The disk loader picks a decoder by the file's first bytes, not its extension. bytes_
 * must stay the sum of the entries' sizes, so it changes with each insertion and removal.
 */
#include "render/bitmap_cache.h"

#include <algorithm>

#include <filesystem>
#include <fstream>

#include "render/bitmap_file.h"
#include "render/image_decoder.h"

namespace tabulon::render {

std::shared_ptr<const Bitmap> BitmapCache::get(std::string_view name, const Loader& load) {
  const auto hit = std::find_if(entries_.begin(), entries_.end(),
                                [&](const Entry& e) { return e.name == name; });
  // A hit keeps its place in the list, so eviction follows load order, not last use.
  if (hit != entries_.end()) return hit->image;
  std::optional<Bitmap> loaded = load ? load(name) : std::nullopt;
  if (!loaded) return nullptr;
  // Make room: at most kCapacity entries, and the new image always fits
  // (drawings in progress keep their own reference to a dropped one).
  const std::size_t added = bytesOf(*loaded);
  // An image larger than the whole budget empties the list, which ends the loop, and is then kept
  // alone.
  while (!entries_.empty() && (entries_.size() >= kCapacity || bytes_ + added > byteBudget_)) {
    bytes_ -= bytesOf(*entries_.back().image);
    entries_.pop_back();
  }
  entries_.push_front({std::string(name), std::make_shared<const Bitmap>(std::move(*loaded))});
  bytes_ += added;
  return entries_.front().image;
}

std::optional<Bitmap> loadBitmapImage(const std::string& path) {
  char first[8] = {};
  std::streamsize got = 0;
  {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    in.read(first, sizeof first);
    // A file under eight bytes fails the read, yet gcount still tells how many bytes are real.
    got = in.gcount();
  }
  const ImageKind kind = imageKindOf(std::string_view(first, static_cast<std::size_t>(got)));
  if (kind == ImageKind::Png || kind == ImageKind::Jpeg) {
    const ImageDecoder& decode = imageDecoder();
    if (!decode) return std::nullopt;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxBitmapBytes) return std::nullopt;
    return decode(path, kMaxBitmapBytes);
  }
  std::optional<BitmapFile> file = loadBitmapFile(path);
  if (!file) return std::nullopt;
  return decodeBitmapFile(*file);
}

}  // namespace tabulon::render
