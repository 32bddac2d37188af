/*
 * Fills one queue of items and plays it back through a single cursor, pos_. The builder methods
 * and decode append good bytes, damaged bytes and gaps. readByte hands out bytes until it meets a
 * gap; only wait steps over a gap or moves the clock, so a reader has to call wait whenever
 * readByte returns nothing.
 */
#include "script_link.h"

namespace revadedi::testing {

ScriptLink& ScriptLink::bytes(std::span<const uint8_t> data) {
  for (uint8_t b : data) items_.push_back({b, false, false});
  return *this;
}

ScriptLink& ScriptLink::bytes(std::initializer_list<uint8_t> data) {
  for (uint8_t b : data) items_.push_back({b, false, false});
  return *this;
}

ScriptLink& ScriptLink::text(const char* s) {
  while (*s) items_.push_back({static_cast<uint8_t>(*s++), false, false});
  return *this;
}

ScriptLink& ScriptLink::bad(uint8_t value) {
  items_.push_back({value, true, false});
  return *this;
}

ScriptLink& ScriptLink::gap() {
  items_.push_back({0, false, true});
  return *this;
}

// An FF that ends the script becomes a damaged FF, and a final FF 00 a damaged 0. FF 00 41 and FF
// 41 both give a damaged 41.
ScriptLink ScriptLink::decode(std::span<const uint8_t> encoded) {
  ScriptLink link;
  for (size_t i = 0; i < encoded.size(); ++i) {
    uint8_t b = encoded[i];
    if (b != 0xFF) {
      link.items_.push_back({b, false, false});
      continue;
    }
    if (i + 1 >= encoded.size()) {
      link.items_.push_back({0xFF, true, false});
      break;
    }
    uint8_t next = encoded[++i];
    if (next == 0xFF) {
      link.items_.push_back({0xFF, false, false});
    } else if (next == 0x01) {
      link.items_.push_back({0, false, true});
    } else if (next == 0x00 && i + 1 < encoded.size()) {
      link.items_.push_back({encoded[++i], true, false});
    } else {
      link.items_.push_back({next, true, false});
    }
  }
  return link;
}

void ScriptLink::write(std::span<const uint8_t> data) {
  written_.insert(written_.end(), data.begin(), data.end());
}

std::optional<LineByte> ScriptLink::readByte() {
  if (hold_) {
    hold_ = false;  // the bytes after a gap come after the timer fired
    return std::nullopt;
  }
  if (pos_ >= items_.size() || items_[pos_].gap) return std::nullopt;
  const Item& it = items_[pos_++];
  return LineByte{it.value, it.bad};
}

void ScriptLink::wait(int timeoutMs, int) {
  // With a byte ready the wait ends at once and costs no simulated time.
  if (pos_ < items_.size() && !items_[pos_].gap) return;
  if (pos_ < items_.size()) {
    ++pos_;  // the gap is spent by this wait
    hold_ = true;
  }
  if (timeoutMs < 0) {
    // A gap that was the last item is already spent here, so the same wait marks the script as
    // stalled.
    if (pos_ >= items_.size()) stalled_ = true;
    now_ += 3600 * 1000;
    return;
  }
  now_ += timeoutMs;
}

}  // namespace revadedi::testing
