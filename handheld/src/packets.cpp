/*
 * Assembles header and data packets in one common order: leading sequence, body, terminator, then
 * an optional check byte. Both builders note where the body starts once the leading sequence is
 * in, and finish() uses that offset to keep the sequence out of the check. A value that does not
 * fit gives nullopt, and the partly built bytes are dropped.
 */
#include "packets.h"

#include "number_codes.h"

namespace revadedi {

// XOR cancels itself, so running this over a body, its terminator and its check byte gives 0,
// which is how the receiver tests a packet.
uint8_t blockCheck(std::span<const uint8_t> bytes) {
  uint8_t x = 0;
  for (uint8_t b : bytes) x ^= b;
  return x;
}

namespace {

void append(std::vector<uint8_t>& out, std::span<const uint8_t> bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

void appendChars(std::vector<uint8_t>& out, const char* chars, size_t n) {
  for (size_t i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(chars[i]));
}

// Adds the terminator and, when on, the block check over everything after
// the leading sequence.
void finish(std::vector<uint8_t>& out, size_t bodyStart, const ByteSequence& terminator,
            bool withBlockCheck) {
  // The terminator must go in before the check is computed, because the check covers it.
  append(out, terminator.view());
  if (withBlockCheck)
    out.push_back(blockCheck(std::span<const uint8_t>(out).subspan(bodyStart)));
}

}  // namespace

std::optional<std::vector<uint8_t>> buildHeaderPacket(const ProtocolSettings& settings,
                                                      const HeaderValues& header) {
  if (header.name.empty() || header.name.size() > 12) return std::nullopt;
  std::vector<uint8_t> out;
  append(out, settings.soh.view());
  size_t bodyStart = out.size();

  std::string name = header.name;
  name.resize(12, ' ');
  appendChars(out, name.data(), 12);

  char digits[5];
  if (!encodeFiveDigits(header.records, digits)) return std::nullopt;
  appendChars(out, digits, 5);

  if (header.kind == FileKind::Field) {
    if (header.fields.count < 1 || header.fields.count > kMaxFields) return std::nullopt;
    char code[2];
    encodeLength(header.fields.count, code);
    appendChars(out, code, 2);
    for (unsigned i = 0; i < header.fields.count; ++i) {
      if (!encodeLength(header.fields.lengths[i], code)) return std::nullopt;
      appendChars(out, code, 2);
    }
  }
  // With no records no data packet follows, so the header itself closes with ETX.
  finish(out, bodyStart, header.records > 0 ? settings.etb : settings.etx, settings.blockCheck);
  return out;
}

std::optional<std::vector<uint8_t>> buildDataPacket(const ProtocolSettings& settings,
                                                    FileKind kind, const FieldTable& fields,
                                                    unsigned serial, bool last,
                                                    std::span<const uint8_t> record) {
  if (record.size() != recordLength(kind, fields)) return std::nullopt;
  std::vector<uint8_t> out;
  append(out, settings.stx.view());
  size_t bodyStart = out.size();

  if (settings.serialNumbers) {
    char digits[5];
    if (!encodeFiveDigits(serial, digits)) return std::nullopt;
    appendChars(out, digits, 5);
  }
  if (kind == FileKind::Field) {
    // `at` is the offset in the unseparated record: lengths 3 and 5 take bytes 0 to 2 and 3 to 7,
    // with SEP written between them.
    size_t at = 0;
    for (unsigned i = 0; i < fields.count; ++i) {
      if (i > 0) append(out, settings.sep.view());
      append(out, record.subspan(at, fields.lengths[i]));
      at += fields.lengths[i];
    }
  } else {
    append(out, record);
  }
  finish(out, bodyStart, last ? settings.etx : settings.etb, settings.blockCheck);
  return out;
}

}  // namespace revadedi
