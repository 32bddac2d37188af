// The file side of a receive, as the receive state machine sees it.
#pragma once

#include <cstdint>
#include <span>

#include "record_layout.h"

namespace revadedi {

struct RecordShape {
  unsigned total = 0;
  FileKind kind = FileKind::Field;
  FieldTable fields;
  unsigned recordLength = 0;
};

class ReceiveTarget {
 public:
  static constexpr int kRefused = -1;  // answer the packet with NAK

  virtual ~ReceiveTarget() = default;
  // Checks a received header (the bytes after SOH, terminator and block
  // check included) and opens the target. Returns 0, 51 or 99 (answer NAK,
  // nothing stays open) or another result that ends the transfer.
  virtual int checkHeader(std::span<const uint8_t> packet, RecordShape& shape) = 0;
  // The accepted header is refused after all: close and forget the target.
  virtual void abandonHeader() = 0;
  // Stores one record (the packet's data, without serial number,
  // terminator and block check). Returns 0, kRefused, 71 or 72.
  virtual int store(std::span<const uint8_t> data) = 0;
  // Ends the receive with the transfer's result; returns the final result.
  virtual int finish(int result) = 0;
};

}  // namespace revadedi
