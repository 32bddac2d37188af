#include "render/fonts/scaled_face.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "text/cp932.h"

namespace tabulon::render::fonts {
namespace {

// The same limits as the painter surface's fonts.
constexpr int kDefaultCellHeight = 15;  // logical units
constexpr int kMinPixelSize = 8;
constexpr int kMaxPixelSize = 1024;
constexpr double kMaxCellPixels = 1.0e6;
constexpr size_t kCacheSize = 256;
constexpr int kRatioProbeSize = 1000;

// Cell height (ascent + descent) per pixel of em size.
double cellRatio(const FontFace& face) {
  const PixelMetrics m = face.metrics(kRatioProbeSize);
  const double ratio = (m.ascent + m.descent) / kRatioProbeSize;
  return ratio > 0.1 && ratio < 10.0 ? ratio : 1.0;
}

std::shared_ptr<const FontFace> openFace(const std::string& family, bool bold, bool italic, FaceFile& chosen) {
  chosen = faceFile(family, bold, italic);
  if (auto face = FontFace::open(chosen)) return face;
  chosen = faceFile("IPAMincho", false, false);
  return FontFace::open(chosen);
}

std::shared_ptr<const ScaledFace> build(const FontSpec& request, double ppu) {
  auto result = std::make_shared<ScaledFace>();
  result->family = installedFamily(request.face);
  const int weight = std::clamp(request.weight <= 0 ? 400 : request.weight, 1, 1000);
  const bool bold = weight >= 600;
  FaceFile chosen;
  result->face = openFace(result->family, bold, request.italic, chosen);
  if (!result->face) return result;
  result->embolden = bold && !result->face->bold();
  result->slant = request.italic && !result->face->italic();
  const FontFace& face = *result->face;
  const double ratio = cellRatio(face);

  const double cell = request.height == 0 ? kDefaultCellHeight
                      : request.height > 0 ? request.height
                                           : -static_cast<double>(request.height) * ratio;
  const double cellPx = std::clamp(cell * ppu, 0.01, kMaxCellPixels);
  const double emPx = cellPx / ratio;
  const int pixelSize = std::clamp(static_cast<int>(std::lround(emPx)), kMinPixelSize, kMaxPixelSize);
  result->pixelSize = pixelSize;
  result->natural = face.metrics(pixelSize);

  const PixelMetrics& m = result->natural;
  const double naturalCell = m.ascent + m.descent;
  result->sy = naturalCell > 0 ? cellPx / naturalCell : 1.0;
  const double naturalAverage = m.averageWidth > 0 ? m.averageWidth : pixelSize / 2.0;
  if (request.width == 0) {
    result->sx = result->sy;
  } else {
    const double widthPx = std::min(std::abs(static_cast<double>(request.width)) * ppu, kMaxCellPixels);
    result->sx = std::max(widthPx / naturalAverage, 1.0e-4);
  }
  result->ascent = m.ascent * result->sy;
  result->descent = m.descent * result->sy;
  result->averageWidth = naturalAverage * result->sx;
  result->maxWidth = m.maxWidth * result->sx;
  result->valid = true;
  return result;
}

std::string cacheKey(const FontSpec& s, double ppu) {
  std::string key = s.face;
  key.push_back('\0');
  const int values[] = {s.height, s.width, s.weight, s.italic};
  key.append(reinterpret_cast<const char*>(values), sizeof values);
  key.append(reinterpret_cast<const char*>(&ppu), sizeof ppu);
  return key;
}

// The process-wide cache, shared by every thread.
std::shared_ptr<const ScaledFace> sharedScaledFace(const FontSpec& request, double pixelsPerUnit) {
  // Most recently used first; the map points into the list.
  using Entry = std::pair<std::string, std::shared_ptr<const ScaledFace>>;
  static std::list<Entry> order;
  static std::unordered_map<std::string, std::list<Entry>::iterator> index;
  static std::mutex mutex;

  std::lock_guard lock(mutex);
  std::string key = cacheKey(request, pixelsPerUnit);
  if (auto it = index.find(key); it != index.end()) {
    order.splice(order.begin(), order, it->second);
    return it->second->second;
  }
  auto face = build(request, pixelsPerUnit);
  order.emplace_front(key, face);
  index.emplace(std::move(key), order.begin());
  if (order.size() > kCacheSize) {
    index.erase(order.back().first);
    order.pop_back();
  }
  return face;
}

// What a request's realised face depends on.
bool sameRequest(const FontSpec& a, const FontSpec& b) {
  return a.height == b.height && a.width == b.width && a.weight == b.weight && a.italic == b.italic && a.face == b.face;
}

// The faces this thread asked for last. Pages switch between a few fonts
// all the time; asking the shared cache each time would take its lock and
// count every use on the shared face's reference count, whose cache line
// then moves between the drawing threads' cores. A face handed out here
// shares ownership through a holder of this thread's own.
struct LocalFace {
  FontSpec request;
  double pixelsPerUnit = 0;
  std::shared_ptr<const ScaledFace> face;
};
constexpr size_t kLocalCacheSize = 16;

}  // namespace

void openUsualFaces(void (*opened)(const FontFace&)) {
  // The faces the usual Windows names map to, the default one last (the
  // first page is most likely opening it at the same time).
  const std::pair<const char*, bool> usual[] = {
      {"ＭＳ ゴシック", false}, {"ＭＳ 明朝", true}, {"ＭＳ ゴシック", true}, {"ＭＳ 明朝", false}};
  std::vector<std::shared_ptr<const FontFace>> faces;
  for (const auto& [name, bold] : usual) {
    const std::string family = installedFamily(text::utf8ToCp932Lossy(name));
    std::shared_ptr<const FontFace> face = FontFace::open(faceFile(family, bold, false));
    if (face && std::find(faces.begin(), faces.end(), face) == faces.end()) faces.push_back(std::move(face));
  }
  if (opened)
    for (const auto& face : faces) opened(*face);
}

std::shared_ptr<const ScaledFace> scaledFace(const FontSpec& request, double pixelsPerUnit) {
  thread_local std::vector<LocalFace> recent;  // most recently used first
  for (auto it = recent.begin(); it != recent.end(); ++it) {
    if (it->pixelsPerUnit == pixelsPerUnit && sameRequest(it->request, request)) {
      if (it != recent.begin()) std::rotate(recent.begin(), it, it + 1);
      return recent.front().face;
    }
  }
  auto holder = std::make_shared<std::shared_ptr<const ScaledFace>>(sharedScaledFace(request, pixelsPerUnit));
  std::shared_ptr<const ScaledFace> local(holder, holder->get());
  if (recent.size() >= kLocalCacheSize) recent.pop_back();
  recent.insert(recent.begin(), LocalFace{request, pixelsPerUnit, local});
  return local;
}

}  // namespace tabulon::render::fonts
