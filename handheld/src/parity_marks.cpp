/*
 * Undoes the driver's FF marking one raw byte at a time, keeping its state between calls so that a
 * mark may be split over two reads.
 */
#include "link.h"

namespace revadedi {

std::optional<LineByte> ParityMarkDecoder::feed(uint8_t raw) {
  switch (state_) {
    case State::Plain:
      if (raw == 0xFF) {
        state_ = State::AfterFF;
        return std::nullopt;
      }
      return LineByte{raw, false};
    case State::AfterFF:
      if (raw == 0xFF) {
        state_ = State::Plain;
        return LineByte{0xFF, false};
      }
      if (raw == 0x00) {
        state_ = State::AfterFF00;
        return std::nullopt;
      }
      // Not a mark the driver writes; take the FF as damaged.
      state_ = State::Plain;
      return LineByte{raw, true};
    case State::AfterFF00:
      // The third byte is taken literally: FF 00 FF gives one bad FF and starts no new mark.
      state_ = State::Plain;
      return LineByte{raw, true};
  }
  return std::nullopt;
}

}  // namespace revadedi
