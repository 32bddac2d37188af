// A page of the print document: an ordered list of lines. A line is a byte
// string without line-break bytes and without NUL; a line beginning with
// 0x05 is an internal command record, any other a text line.
//
// The lines of a page are kept in one buffer, so that a document of many
// short lines costs little more memory than its bytes, and an empty page
// costs no more than its place in the list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tabulon::document {

class Page {
 public:
  class Iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;

    Iterator() = default;
    Iterator(const Page* page, size_t index) : page_(page), index_(index) {}
    std::string_view operator*() const { return page_->line(index_); }
    std::string_view operator[](difference_type n) const {
      return page_->line(static_cast<size_t>(static_cast<difference_type>(index_) + n));
    }
    Iterator& operator++() { ++index_; return *this; }
    Iterator operator++(int) { Iterator t = *this; ++index_; return t; }
    Iterator& operator--() { --index_; return *this; }
    Iterator operator--(int) { Iterator t = *this; --index_; return t; }
    Iterator& operator+=(difference_type n) { index_ = static_cast<size_t>(static_cast<difference_type>(index_) + n); return *this; }
    Iterator& operator-=(difference_type n) { return *this += -n; }
    friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
    friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
    friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const Iterator& a, const Iterator& b) {
      return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.index_ == b.index_; }
    friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.index_ <=> b.index_; }

   private:
    const Page* page_ = nullptr;
    size_t index_ = 0;
  };

  Page() = default;
  Page(const Page& other);
  Page& operator=(const Page& other);
  Page(Page&&) noexcept = default;
  Page& operator=(Page&&) noexcept = default;
  ~Page() = default;

  size_t size() const { return lines_ ? lines_->ends.size() : 0; }
  bool empty() const { return size() == 0; }
  std::string_view line(size_t index) const {
    const size_t begin = index == 0 ? 0 : lines_->ends[index - 1];
    return std::string_view(lines_->bytes).substr(begin, lines_->ends[index] - begin);
  }
  std::string_view operator[](size_t index) const { return line(index); }
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, size()); }

  void append(std::string_view line);
  // Replaces one line (ruled-line completion rewrites lines in place).
  void replaceLine(size_t index, std::string_view line);
  // Replaces every line.
  void assign(const std::vector<std::string>& lines);
  // Replaces every line by lines already packed: `bytes` holds them one
  // after the other and `ends` the end offset of each in `bytes`.
  void assignPacked(std::string_view bytes, const std::vector<size_t>& ends);
  std::vector<std::string> copyLines() const;
  // Total bytes of all lines.
  size_t byteCount() const { return lines_ ? lines_->bytes.size() : 0; }
  // Gives back spare capacity once the page is complete.
  void shrinkToFit();

  // 1 once ruled-line completion has been applied to the page.
  uint8_t completionMark = 0;

  friend bool operator==(const Page& a, const Page& b);

 private:
  // The lines, one after the other in one buffer. A page without lines
  // holds nothing at all, so that a document of many empty pages (a file
  // of form feeds) costs little more than the list of its pages.
  struct Lines {
    std::string bytes;
    std::vector<size_t> ends;  // end offset of each line in bytes
  };
  Lines& lines();

  std::unique_ptr<Lines> lines_;
};

}  // namespace tabulon::document
