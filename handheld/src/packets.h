// Building header and data packets, and the block check.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "record_layout.h"
#include "transfer_settings.h"

namespace revadedi {

// XOR of all bytes.
uint8_t blockCheck(std::span<const uint8_t> bytes);

struct HeaderValues {
  std::string name;  // 8.3 name in capitals, at most 12 characters
  unsigned records = 0;
  FileKind kind = FileKind::Field;
  FieldTable fields;  // kind 0 only
};

// SOH, name (12), record count (5), [field count (2), lengths (2 each)],
// ETB or ETX, [block check]. Nothing when a value does not fit.
std::optional<std::vector<uint8_t>> buildHeaderPacket(const ProtocolSettings& settings,
                                                      const HeaderValues& header);

// STX, [serial (5)], record with SEP between fields, ETB or ETX for the
// last, [block check]. `record` holds the record length's bytes.
std::optional<std::vector<uint8_t>> buildDataPacket(const ProtocolSettings& settings,
                                                    FileKind kind, const FieldTable& fields,
                                                    unsigned serial, bool last,
                                                    std::span<const uint8_t> record);

}  // namespace revadedi
