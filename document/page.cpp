/*
 * Edits, copies and compares pages whose text and line ends sit in two parallel containers that
 * must change together. Line i runs from the end of line i-1 to its own end, so a changed length
 * shifts every later end. Views taken from a page go stale once its bytes are changed.
 */
#include "document/page.h"

namespace tabulon::document {

Page::Page(const Page& other) : completionMark(other.completionMark) {
  if (other.lines_) lines_ = std::make_unique<Lines>(*other.lines_);
}

Page& Page::operator=(const Page& other) {
  if (this != &other) {
    lines_ = other.lines_ ? std::make_unique<Lines>(*other.lines_) : nullptr;
    completionMark = other.completionMark;
  }
  return *this;
}

Page::Lines& Page::lines() {
  if (!lines_) lines_ = std::make_unique<Lines>();
  return *lines_;
}

void Page::append(std::string_view line) {
  Lines& l = lines();
  l.bytes.append(line);
  l.ends.push_back(l.bytes.size());
}

void Page::replaceLine(size_t index, std::string_view line) {
  if (index >= size()) return;
  Lines& l = *lines_;
  const size_t begin = index == 0 ? 0 : l.ends[index - 1];
  const size_t oldLength = l.ends[index] - begin;
  l.bytes.replace(begin, oldLength, line);
  const auto delta = static_cast<std::ptrdiff_t>(line.size()) - static_cast<std::ptrdiff_t>(oldLength);
  for (size_t i = index; i < l.ends.size(); ++i) {
    l.ends[i] = static_cast<size_t>(static_cast<std::ptrdiff_t>(l.ends[i]) + delta);
  }
}

void Page::assign(const std::vector<std::string>& lines) {
  if (lines.empty()) {
    lines_.reset();
    return;
  }
  Lines& l = this->lines();
  l.bytes.clear();
  l.ends.clear();
  size_t total = 0;
  for (const std::string& line : lines) total += line.size();
  l.bytes.reserve(total);
  l.ends.reserve(lines.size());
  for (const std::string& line : lines) append(line);
}

// The ends are taken unchecked: they must ascend and stay within the bytes.
void Page::assignPacked(std::string_view bytes, const std::vector<size_t>& ends) {
  if (ends.empty()) {
    lines_.reset();
    return;
  }
  Lines& l = lines();
  l.bytes.assign(bytes.data(), bytes.size());
  l.ends.assign(ends.begin(), ends.end());
}

std::vector<std::string> Page::copyLines() const {
  std::vector<std::string> result;
  result.reserve(size());
  for (std::string_view line : *this) result.emplace_back(line);
  return result;
}

void Page::shrinkToFit() {
  if (!lines_) return;
  lines_->bytes.shrink_to_fit();
  lines_->ends.shrink_to_fit();
}

bool operator==(const Page& a, const Page& b) {
  // Settles pages without a buffer before the pointers are followed.
  if (a.empty() || b.empty()) return a.empty() && b.empty();
  // Equal bytes may be split differently: "ab","c" ends at 2, 3 but "a","bc" at 1, 3. The
  // completion mark is not compared.
  return a.lines_->bytes == b.lines_->bytes && a.lines_->ends == b.lines_->ends;
}

}  // namespace tabulon::document
