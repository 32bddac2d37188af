/*
 * Compiles table entries into patterns and matches them against data bytes. A ControlPattern turns
 * its entry into a list of literals and slots once and adds up the bytes they cover; the match
 * methods then need one length check before walking the list. ControlTable holds one pattern per
 * entry and sorts the entry indexes by the first byte they accept, so a search tries only the
 * entries that could begin there. Where several entries fit, the earliest in the table wins.
 */
#include "document/control_matcher.h"

#include <cstring>

namespace tabulon::document {

namespace {

bool isDecimal(unsigned char b) { return b >= '0' && b <= '9'; }

bool isHex(unsigned char b) {
  return isDecimal(b) || (b >= 'a' && b <= 'f') || (b >= 'A' && b <= 'F');
}

int hexValue(unsigned char b) {
  if (isDecimal(b)) return b - '0';
  if (b >= 'a' && b <= 'f') return b - 'a' + 10;
  return b - 'A' + 10;
}

// Data bytes taken by a slot of this type letter; 0 for an unknown letter.
int slotWidth(char type) {
  switch (type) {
    case 'd':
    case 'x':
      return 1;
    case 'D':
    case 'X':
      return 2;
    case 'L':
      return 4;
    case 'W':
      return 6;
    default:
      return 0;
  }
}

bool slotIsHex(char type) { return type == 'x' || type == 'X'; }

}  // namespace

ControlPattern::ControlPattern(std::string_view entry) {
  // Set from the entry text, not from the elements: "%1z" yields no element but is usable, and so
  // matches any data with length 0.
  usable_ = !entry.empty();
  size_t i = 0;
  while (i < entry.size()) {
    const auto b = static_cast<unsigned char>(entry[i]);
    if (b != '%') {
      elements_.push_back({Kind::Literal, b, 0, 0, 1});
      covered_ += 1;
      ++i;
      continue;
    }
    // For "M%1" the marker starts at 1 and 1 + 2 reaches the size 3, so only the literal "M"
    // remains.
    if (i + 2 >= entry.size()) break;  // marker cut short: dropped
    const int argument = static_cast<unsigned char>(entry[i + 1]) - '0';
    const char type = entry[i + 2];
    i += 3;
    const int width = slotWidth(type);
    // literalOnly_ stays true here, so "A%1zB" is compiled to the plain literal "AB" covering 2
    // bytes.
    if (width == 0) continue;  // unknown letter: dropped, takes no data
    elements_.push_back({Kind::Slot, 0, type, argument, width});
    covered_ += static_cast<size_t>(width);
    literalOnly_ = false;
  }
  if (literalOnly_) {
    for (const Element& e : elements_) literal_.push_back(static_cast<char>(e.byte));
  }
}

bool ControlPattern::acceptsFirst(unsigned char b) const {
  if (!usable_ || elements_.empty()) return false;
  const Element& e = elements_.front();
  if (e.kind == Kind::Literal) return e.byte == b;
  return slotIsHex(e.type) ? isHex(b) : isDecimal(b);
}

ControlMatch ControlPattern::match(std::string_view data) const {
  ControlMatch result;
  // covered_ is the sum of all element widths, so this one check keeps each data index below in
  // range. Longer data is fine; the rest is ignored.
  if (!usable_ || data.size() < covered_) return result;
  if (literalOnly_) {
    if (std::memcmp(data.data(), literal_.data(), covered_) != 0) return result;
    result.matched = true;
    result.used = covered_;
    return result;
  }
  size_t pos = 0;
  for (const Element& e : elements_) {
    if (e.kind == Kind::Literal) {
      // A fresh result is returned because earlier slots may already have stored arguments in this
      // one.
      if (static_cast<unsigned char>(data[pos]) != e.byte) return ControlMatch{};
      ++pos;
      continue;
    }
    const bool hex = slotIsHex(e.type);
    int value = 0;
    for (int k = 0; k < e.width; ++k) {
      const auto b = static_cast<unsigned char>(data[pos + static_cast<size_t>(k)]);
      if (hex ? !isHex(b) : !isDecimal(b)) return ControlMatch{};
      // With "C%1X%2X%3X" and the data "CFF8000", the slots give 15 * 16 + 15 = 255, then 128 and
      // 0, with 7 bytes used.
      value = value * (hex ? 16 : 10) + (hex ? hexValue(b) : b - '0');
    }
    pos += static_cast<size_t>(e.width);
    // A slot numbered outside 1 to 9 must still find valid digits, but its value is dropped. If a
    // number occurs twice, the later slot overwrites the earlier.
    if (e.argument >= 1 && e.argument <= 9) result.args[static_cast<size_t>(e.argument - 1)] = value;
  }
  result.matched = true;
  result.used = covered_;
  return result;
}

bool ControlPattern::matches(std::string_view data) const {
  if (!usable_ || data.size() < covered_) return false;
  if (literalOnly_) {
    for (size_t k = 0; k < covered_; ++k)
      if (data[k] != literal_[k]) return false;
    return true;
  }
  size_t pos = 0;
  for (const Element& e : elements_) {
    if (e.kind == Kind::Literal) {
      if (static_cast<unsigned char>(data[pos]) != e.byte) return false;
      ++pos;
      continue;
    }
    const bool hex = slotIsHex(e.type);
    for (int k = 0; k < e.width; ++k, ++pos) {
      const auto b = static_cast<unsigned char>(data[pos]);
      if (hex ? !isHex(b) : !isDecimal(b)) return false;
    }
  }
  return true;
}

bool ControlPattern::matchArgument(std::string_view data, int number, int& value) const {
  value = 0;
  if (!usable_ || data.size() < covered_) return false;
  // Without slots there is no argument to read, so value stays 0 even on a match.
  if (literalOnly_) return matches(data);
  // One pass: every element is checked, and the value of the argument is
  // taken as its slot goes by (the last slot of that number wins).
  int found = 0;
  size_t pos = 0;
  for (const Element& e : elements_) {
    if (e.kind == Kind::Literal) {
      if (static_cast<unsigned char>(data[pos]) != e.byte) return false;
      ++pos;
      continue;
    }
    const bool hex = slotIsHex(e.type);
    int v = 0;
    for (int k = 0; k < e.width; ++k, ++pos) {
      const auto b = static_cast<unsigned char>(data[pos]);
      if (hex ? !isHex(b) : !isDecimal(b)) return false;
      v = v * (hex ? 16 : 10) + (hex ? hexValue(b) : b - '0');
    }
    if (e.argument == number) found = v;
  }
  // Assigned only once the whole entry has matched; on any failure the caller sees 0.
  value = found;
  return true;
}

ControlMatch matchControlCode(std::string_view data, std::string_view entry) {
  return ControlPattern(entry).match(data);
}

ControlTable::ControlTable(std::vector<std::string> entries) : entries_(std::move(entries)) {
  patterns_.reserve(entries_.size());
  for (size_t i = 0; i < entries_.size(); ++i) {
    // Unusable entries get a pattern too, so that patterns_[i] belongs to entries_[i].
    patterns_.emplace_back(entries_[i]);
    const ControlPattern& p = patterns_.back();
    if (!p.usable()) continue;
    const auto index = static_cast<uint16_t>(i);
    if (p.coveredLength() == 0) {
      // An entry covering nothing fits before any byte, so it goes into all 256 lists as well as
      // the one for empty data. As indexes are added in ascending order, each list stays in table
      // order.
      zeroLength_.push_back(index);
      for (auto& list : byFirstByte_) list.push_back(index);
      continue;
    }
    for (int b = 0; b < 256; ++b) {
      if (p.acceptsFirst(static_cast<unsigned char>(b))) byFirstByte_[static_cast<size_t>(b)].push_back(index);
    }
  }
}

ControlMatch ControlTable::match(size_t index, std::string_view data) const {
  if (index >= patterns_.size()) return {};
  return patterns_[index].match(data);
}

long ControlTable::firstMatchLength(std::string_view data) const {
  // Empty data has no first byte to look up, and only entries of length 0 can match it.
  const std::vector<uint16_t>& candidates =
      data.empty() ? zeroLength_ : byFirstByte_[static_cast<unsigned char>(data.front())];
  for (uint16_t index : candidates) {
    const ControlPattern& p = patterns_[index];
    // The length may be 0 for a real match, so callers must compare with -1 to detect failure.
    if (p.matches(data)) return static_cast<long>(p.coveredLength());
  }
  return -1;
}

int ControlTable::firstMatch(std::string_view data, ControlMatch* result) const {
  const std::vector<uint16_t>& candidates =
      data.empty() ? zeroLength_ : byFirstByte_[static_cast<unsigned char>(data.front())];
  // With the built-in table, "e21" gives index 26, because "e%1d%2d" stands before the literal
  // "e21" at 27.
  for (uint16_t index : candidates) {
    ControlMatch m = patterns_[index].match(data);
    if (m.matched) {
      if (result) *result = m;
      return index;
    }
  }
  if (result) *result = ControlMatch{};
  return -1;
}

}  // namespace tabulon::document
