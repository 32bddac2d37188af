// The control-code matcher: recognises a control-code table entry in the
// data bytes that follow an ESC byte.
//
// An entry is literal bytes and argument markers "%" + argument number +
// type letter. The letter says how many data bytes the argument takes:
//   d 1 decimal digit      x 1 hexadecimal digit
//   D 2 decimal digits     X 2 hexadecimal digits
//   L 4 decimal digits     W 6 decimal digits
// A marker with another letter is dropped and takes no data; a marker cut
// short by the end of the entry is dropped too.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tabulon::document {

struct ControlMatch {
  bool matched = false;
  size_t used = 0;            // data bytes the entry covers
  std::array<int, 9> args{};  // args[0] is argument 1; 0 when not set
  int arg(int number) const { return number >= 1 && number <= 9 ? args[number - 1] : 0; }
};

// One entry turned into its pattern, to be matched many times.
class ControlPattern {
 public:
  ControlPattern() = default;
  explicit ControlPattern(std::string_view entry);

  ControlMatch match(std::string_view data) const;
  // Whether the entry matches, without reading the arguments' values.
  bool matches(std::string_view data) const;
  // Whether the entry matches; `value` gets argument `number` (0 when the
  // entry does not set it).
  bool matchArgument(std::string_view data, int number, int& value) const;

  // Data bytes a match covers.
  size_t coveredLength() const { return covered_; }
  // False for an empty entry, which never matches.
  bool usable() const { return usable_; }
  // Whether a match can begin with byte b (false when nothing is covered).
  bool acceptsFirst(unsigned char b) const;

 private:
  enum class Kind : uint8_t { Literal, Slot };
  struct Element {
    Kind kind = Kind::Literal;
    unsigned char byte = 0;  // literal byte
    char type = 0;           // slot type letter
    int argument = 0;        // slot argument number (kept only if 1..9)
    int width = 0;           // data bytes the element takes
  };
  std::vector<Element> elements_;
  std::string literal_;        // the whole entry when it has no slots
  bool literalOnly_ = true;
  size_t covered_ = 0;
  bool usable_ = false;
};

// Matches one entry against the data after an ESC byte.
ControlMatch matchControlCode(std::string_view data, std::string_view entry);

// A whole control-code table, compiled once per load.
class ControlTable {
 public:
  ControlTable() = default;
  explicit ControlTable(std::vector<std::string> entries);

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const std::vector<std::string>& entries() const { return entries_; }
  const std::string& entry(size_t index) const { return entries_[index]; }

  const ControlPattern& pattern(size_t index) const { return patterns_[index]; }

  // Matches entry `index` (0-based); no match for an index out of range.
  ControlMatch match(size_t index, std::string_view data) const;

  // The first entry, in table order, that matches the data; -1 if none.
  int firstMatch(std::string_view data, ControlMatch* result = nullptr) const;
  // The data bytes the first matching entry covers; -1 when none matches.
  long firstMatchLength(std::string_view data) const;

 private:
  std::vector<std::string> entries_;
  std::vector<ControlPattern> patterns_;
  // Entries whose match may begin with a given byte, in table order.
  std::array<std::vector<uint16_t>, 256> byFirstByte_;
  // Entries that cover no data bytes (match anything, even nothing).
  std::vector<uint16_t> zeroLength_;
};

}  // namespace tabulon::document
