#include "document/page.h"

namespace tabulon::document {

void Page::replaceLine(size_t index, std::string_view line) {
  if (index >= ends_.size()) return;
  const size_t begin = index == 0 ? 0 : ends_[index - 1];
  const size_t oldLength = ends_[index] - begin;
  bytes_.replace(begin, oldLength, line);
  const auto delta = static_cast<std::ptrdiff_t>(line.size()) - static_cast<std::ptrdiff_t>(oldLength);
  for (size_t i = index; i < ends_.size(); ++i) {
    ends_[i] = static_cast<size_t>(static_cast<std::ptrdiff_t>(ends_[i]) + delta);
  }
}

void Page::assign(const std::vector<std::string>& lines) {
  bytes_.clear();
  ends_.clear();
  size_t total = 0;
  for (const std::string& l : lines) total += l.size();
  bytes_.reserve(total);
  ends_.reserve(lines.size());
  for (const std::string& l : lines) append(l);
}

void Page::assignPacked(std::string_view bytes, const std::vector<size_t>& ends) {
  bytes_.assign(bytes.data(), bytes.size());
  ends_.assign(ends.begin(), ends.end());
}

std::vector<std::string> Page::copyLines() const {
  std::vector<std::string> lines;
  lines.reserve(size());
  for (std::string_view l : *this) lines.emplace_back(l);
  return lines;
}

void Page::shrinkToFit() {
  bytes_.shrink_to_fit();
  ends_.shrink_to_fit();
}

}  // namespace tabulon::document
