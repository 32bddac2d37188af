// The terminal receives a file: answers ENQ, reads the header and the data
// packets by their known layout, answers each with ACK or NAK, and ACKs the
// PC's EOT.
#include <algorithm>
#include <unistd.h>

#include "byte_sequence.h"
#include "file_name.h"
#include "line_waiter.h"
#include "number_codes.h"
#include "packets.h"
#include "terminal.h"

namespace kpxsim {

using namespace revadedi;

namespace {

class NullObserver : public TransferObserver {};

class Receiver {
 public:
  Receiver(Link& link, const TerminalOptions& options, TerminalReport& report)
      : link_(link), options_(options), report_(report), faults_(options.faults) {}

  bool run();
  const FaultCounts& faultCounts() const { return faults_.counts(); }

 private:
  enum class Got { Packet, Eot, Silence };

  // Waits for the start sequence. An ENQ on the way gets the ACK held back
  // (a "lost" ACK), else NAK: the PC sends the packet again and its serial
  // number tells whether it is new.
  Got awaitStart(const ByteSequence& start, int ms);
  // Reads exactly `n` bytes of a packet.
  bool readBytes(size_t n, std::vector<uint8_t>& out);
  void answer(uint8_t b) {
    if (options_.paceMs > 0) usleep(static_cast<useconds_t>(options_.paceMs) * 1000);
    link_.write(std::span<const uint8_t>(&b, 1));
  }
  // Applies the answer faults to a good packet; returns false when the
  // packet must be treated as not received.
  bool heard();
  bool fail(const std::string& why) {
    report_.error = why;
    return false;
  }
  // After giving up with EOT: the PC ends with EOT too, which gets ACK.
  bool giveUp();

  Link& link_;
  const TerminalOptions& options_;
  TerminalReport& report_;
  FaultPlan faults_;
  bool answerPending_ = false;  // a packet taken but its ACK "lost"
  unsigned burst_ = 0;
  int pushback_ = -1;           // first byte of a packet without a start sequence
  size_t lastPacketBytes_ = 0;  // bytes of the packet being answered
  bool damaged_ = false;        // a byte of the packet had a line error
};

Receiver::Got Receiver::awaitStart(const ByteSequence& start, int ms) {
  NullObserver none;
  TickTimer timer(link_);
  timer.arm(static_cast<uint32_t>((ms + 9) / 10));
  unsigned matched = 0;
  if (start.empty()) {
    // Without a start sequence the packet begins with the first byte.
    for (;;) {
      LineWait w = waitOnLine(link_, timer, none);
      if (w.event != LineEvent::Byte) return Got::Silence;
      if (w.byte.bad) continue;
      if (w.byte.value == kEnq) {
        answer(answerPending_ ? kAck : kNak);
        answerPending_ = false;
        continue;
      }
      if (w.byte.value == kEot) return Got::Eot;
      pushback_ = w.byte.value;
      return Got::Packet;
    }
  }
  for (;;) {
    LineWait w = waitOnLine(link_, timer, none);
    if (w.event != LineEvent::Byte) return Got::Silence;
    if (w.byte.bad) {
      matched = 0;
      continue;
    }
    uint8_t b = w.byte.value;
    if (matched == 0 && b == kEnq) {
      answer(answerPending_ ? kAck : kNak);
      answerPending_ = false;
      timer.arm(static_cast<uint32_t>((ms + 9) / 10));
      continue;
    }
    if (matched == 0 && b == kEot) return Got::Eot;
    if (b == start[matched]) {
      if (++matched == start.length) return Got::Packet;
    } else {
      matched = b == start[0] ? 1 : 0;
      if (matched == start.length) return Got::Packet;
    }
  }
}

bool Receiver::readBytes(size_t n, std::vector<uint8_t>& out) {
  NullObserver none;
  TickTimer timer(link_);
  timer.arm(static_cast<uint32_t>((options_.packetWaitMs + 9) / 10));
  while (out.size() < n) {
    if (pushback_ >= 0) {
      out.push_back(static_cast<uint8_t>(pushback_));
      pushback_ = -1;
      continue;
    }
    LineWait w = waitOnLine(link_, timer, none);
    if (w.event != LineEvent::Byte) return false;
    if (w.byte.bad) damaged_ = true;
    out.push_back(w.byte.value);
  }
  lastPacketBytes_ = n;
  return true;
}

bool Receiver::heard() {
  waitLineTime(lastPacketBytes_, options_.lineBaud);
  if (burst_ > 0) {
    --burst_;
    answer(kNak);
    ++report_.naksSent;
    return false;
  }
  if (faults_.drop()) return false;  // not heard: no answer, and an ENQ gets NAK
  if (faults_.corrupt()) {
    answer(kNak);
    ++report_.naksSent;
    return false;
  }
  if (unsigned n = faults_.nakBurst()) {
    burst_ = n - 1;
    answer(kNak);
    ++report_.naksSent;
    return false;
  }
  return true;
}

bool Receiver::giveUp() {
  answer(kEot);
  NullObserver none;
  TickTimer timer(link_);
  timer.arm(static_cast<uint32_t>((options_.packetWaitMs + 9) / 10));
  for (;;) {
    LineWait w = waitOnLine(link_, timer, none);
    if (w.event != LineEvent::Byte) break;
    if (!w.byte.bad && w.byte.value == kEot) {
      answer(kAck);
      break;
    }
  }
  return fail("gave up with EOT (fault)");
}

bool Receiver::run() {
  const ProtocolSettings& p = options_.protocol;
  const size_t check = p.blockCheck ? 1 : 0;
  NullObserver none;

  // The PC's ENQ.
  {
    TickTimer timer(link_);
    timer.arm(static_cast<uint32_t>((options_.linkWaitMs + 9) / 10));
    for (;;) {
      LineWait w = waitOnLine(link_, timer, none);
      if (w.event != LineEvent::Byte) return fail("no ENQ from the PC");
      if (!w.byte.bad && w.byte.value == kEnq) break;
    }
    answer(kAck);
  }

  // The header.
  bool haveHeader = false;
  for (unsigned attempts = 0; !haveHeader; ++attempts) {
    if (attempts > options_.retryLimit * 3) return fail("no usable header");
    Got g = awaitStart(p.soh, options_.packetWaitMs);
    if (g == Got::Eot) {
      answer(kAck);
      return fail("the PC ended before the header");
    }
    if (g == Got::Silence) continue;
    std::vector<uint8_t> body;
    damaged_ = false;
    if (!readBytes(17, body)) continue;
    auto name = parseHeaderName(body.data());
    FileKind kind = name ? kindOfExtension(name->extension) : FileKind::Field;
    auto total = decodeFiveDigits(body.data() + 12);
    if (kind == FileKind::Field) {
      if (!readBytes(19, body)) continue;
      auto count = decodeLength(body.data() + 17);
      if (!count || *count < 1 || *count > kMaxFields) {
        answer(kNak);
        continue;
      }
      if (!readBytes(19 + 2 * *count, body)) continue;
    }
    const ByteSequence& term = total && *total > 0 ? p.etb : p.etx;
    const size_t end = body.size() + term.length + check;
    if (!readBytes(end, body)) continue;
    bool good = !damaged_ && name && total && (!p.blockCheck || blockCheck(body) == 0) &&
                std::equal(term.bytes, term.bytes + term.length, body.end() - static_cast<long>(term.length + check));
    FieldTable fields;
    if (good && kind == FileKind::Field) {
      for (size_t i = 0; i < (body.size() - 19 - term.length - check) / 2; ++i) {
        auto len = decodeLength(body.data() + 19 + 2 * i);
        if (!len || *len < 1) good = false;
        else fields.push(*len);
      }
    }
    if (!good) {
      answer(kNak);
      ++report_.naksSent;
      continue;
    }
    if (!heard()) continue;
    if (faults_.eot()) return giveUp();
    report_.name = name->full();
    report_.total = *total;
    report_.kind = kind;
    report_.fields = fields;
    haveHeader = true;
    if (faults_.repeat()) {
      answerPending_ = true;  // the ACK is "lost"; the PC will ask with ENQ
    } else {
      answer(kAck);
    }
  }

  // The records, then the PC's EOT.
  const unsigned fieldCount = lineFieldCount(report_.kind, report_.fields);
  const size_t length = recordLength(report_.kind, report_.fields);
  const size_t data = (p.serialNumbers ? 5 : 0) + length + p.sep.length * (fieldCount - 1);
  unsigned silences = 0;
  for (;;) {
    Got g = awaitStart(p.stx, options_.packetWaitMs);
    if (g == Got::Eot) {
      answer(kAck);
      break;
    }
    if (g == Got::Silence) {
      if (++silences > options_.retryLimit * 3) return fail("the PC went silent");
      continue;
    }
    silences = 0;
    const unsigned expected = static_cast<unsigned>(report_.records.size()) + 1;
    const ByteSequence& term = expected < report_.total ? p.etb : p.etx;
    std::vector<uint8_t> body;
    damaged_ = false;
    if (!readBytes(data + term.length + check, body)) continue;
    unsigned number = expected;
    if (p.serialNumbers) {
      auto n = decodeFiveDigits(body.data());
      number = n ? *n : 0;
    }
    bool good = !damaged_ && (!p.blockCheck || blockCheck(body) == 0) &&
                std::equal(term.bytes, term.bytes + term.length, body.end() - static_cast<long>(term.length + check));
    if (!good || (number != expected && number + 1 != expected)) {
      answer(kNak);
      ++report_.naksSent;
      continue;
    }
    if (number + 1 == expected) {
      answer(kAck);  // the last one again
      continue;
    }
    if (!heard()) continue;
    if (faults_.eot()) return giveUp();
    std::vector<uint8_t> record;
    size_t at = p.serialNumbers ? 5 : 0;
    for (unsigned f = 0; f < fieldCount; ++f) {
      if (f > 0) at += p.sep.length;
      size_t len = report_.kind == FileKind::Field ? report_.fields.lengths[f] : length;
      record.insert(record.end(), body.begin() + static_cast<long>(at), body.begin() + static_cast<long>(at + len));
      at += len;
    }
    report_.records.push_back(record);
    if (faults_.repeat()) {
      answerPending_ = true;
    } else {
      answer(kAck);
    }
  }
  if (report_.records.size() != report_.total) return fail("EOT before all records");
  return true;
}

}  // namespace

TerminalReport receiveOnTerminal(Link& link, const TerminalOptions& options) {
  TerminalReport report;
  Receiver receiver(link, options, report);
  report.ok = receiver.run();
  report.faults = receiver.faultCounts();
  return report;
}

}  // namespace kpxsim
