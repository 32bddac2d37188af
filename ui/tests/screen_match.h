// Finding a page image on a screen grab and comparing the two, with the
// tolerance that glyph hinting and smoothing need.
#pragma once

#include <QImage>
#include <QPoint>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace tabulon::ui::testing {

// Darkness summed along rows (per column) or columns (per row).
inline std::vector<double> inkProfile(const QImage& gray, bool perColumn) {
  std::vector<double> profile(static_cast<std::size_t>(perColumn ? gray.width() : gray.height()), 0.0);
  for (int y = 0; y < gray.height(); ++y) {
    const uchar* line = gray.constScanLine(y);
    for (int x = 0; x < gray.width(); ++x) profile[static_cast<std::size_t>(perColumn ? x : y)] += 255 - line[x];
  }
  return profile;
}

// The shift of `part` within `whole` whose profiles correlate best.
inline int bestShift(const std::vector<double>& whole, const std::vector<double>& part) {
  int best = 0;
  double bestScore = -1e300;
  for (std::size_t shift = 0; shift + part.size() <= whole.size(); ++shift) {
    double sum = 0, sumW = 0, sumW2 = 0;
    for (std::size_t i = 0; i < part.size(); ++i) {
      const double w = whole[shift + i];
      sum += w * part[i];
      sumW += w;
      sumW2 += w * w;
    }
    const double n = static_cast<double>(part.size());
    const double spread = std::sqrt(std::max(1e-9, sumW2 - sumW * sumW / n));
    const double score = (sum - sumW * std::accumulate(part.begin(), part.end(), 0.0) / n) / spread;
    if (score > bestScore) {
      bestScore = score;
      best = static_cast<int>(shift);
    }
  }
  return best;
}

// Where `page` (grayscale) lies on `screen` (grayscale).
inline QPoint locate(const QImage& screen, const QImage& page) {
  return {bestShift(inkProfile(screen, true), inkProfile(page, true)),
          bestShift(inkProfile(screen, false), inkProfile(page, false))};
}

struct Mismatch {
  long long ink = 0;  // inked pixels of the page
  long long off = 0;  // of them and of the rest, pixels the screen shows otherwise
  double ratio() const { return ink > 0 ? static_cast<double>(off) / static_cast<double>(ink) : 1.0; }
};

// Each page pixel against the darkest and lightest of its neighbours up
// to `radius` pixels away on the screen at `at`, so edges that lie that
// far apart do not count.
inline Mismatch compareAt(const QImage& screen, const QImage& page, QPoint at, int radius = 1) {
  Mismatch m;
  for (int y = radius; y < page.height() - radius; ++y) {
    for (int x = radius; x < page.width() - radius; ++x) {
      const int sx = x + at.x(), sy = y + at.y();
      if (sx < radius || sy < radius || sx >= screen.width() - radius || sy >= screen.height() - radius) continue;
      const int p = page.constScanLine(y)[x];
      int lo = 255, hi = 0;
      for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
          const int q = screen.constScanLine(sy + dy)[sx + dx];
          lo = std::min(lo, q);
          hi = std::max(hi, q);
        }
      m.ink += p < 128;
      m.off += p < lo - 96 || p > hi + 96;
    }
  }
  return m;
}

}  // namespace tabulon::ui::testing
