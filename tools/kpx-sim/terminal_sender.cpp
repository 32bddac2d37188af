// The terminal sends a file: ENQ, header, data packets, EOT; every packet
// is answered by the PC with ACK, NAK or EOT.
#include <algorithm>
#include <unistd.h>

#include "byte_sequence.h"
#include "line_waiter.h"
#include "packets.h"
#include "terminal.h"

namespace kpxsim {

using namespace revadedi;

namespace {

// Adds nothing to its base; it is there because waitOnLine takes an observer and awaitAnswer has
// nothing to report.
class NullObserver : public TransferObserver {};

// Waits up to `ms` for one of the control bytes the PC answers with.
std::optional<uint8_t> awaitAnswer(Link& link, int ms) {
  NullObserver none;
  TickTimer timer(link);
  // Rounded up to whole units of ten milliseconds, so 25 ms arms 3 and 1 ms still arms 1. Armed
  // once, outside the loop, so skipped bytes do not arm it again.
  timer.arm(static_cast<uint32_t>((ms + 9) / 10));
  for (;;) {
    LineWait w = waitOnLine(link, timer, none);
    if (w.event != LineEvent::Byte) return std::nullopt;
    if (w.byte.bad) continue;  // a damaged answer is no answer
    uint8_t b = w.byte.value;
    if (b == kAck || b == kNak || b == kEot) return b;
  }
}

// Keeps references to the link, options and report, so all three must outlive it. One fault plan
// serves the whole transfer.
class Sender {
 public:
  Sender(Link& link, const TerminalOptions& options, TerminalReport& report)
      : link_(link), options_(options), report_(report), faults_(options.faults) {}

  bool run(const TerminalFile& file);
  const FaultCounts& faultCounts() const { return faults_.counts(); }

 private:
  // Ended covers both an EOT from the PC and too many unanswered waits; Refused means the NAK
  // limit was reached.
  enum class Outcome { Accepted, Refused, Ended };
  Outcome exchange(const std::vector<uint8_t>& packet, bool data);
  bool connect();
  void finish();
  bool fail(const std::string& why) {
    report_.error = why;
    return false;
  }

  Link& link_;
  const TerminalOptions& options_;
  TerminalReport& report_;
  FaultPlan faults_;
};

// Each try adds the full answerWaitMs, even if another answer came early. With linkWaitMs 1000 and
// answerWaitMs 300, ENQ goes out at most four times. answerWaitMs must be positive for the count
// to advance.
bool Sender::connect() {
  int waited = 0;
  while (waited < options_.linkWaitMs) {
    link_.write(std::span<const uint8_t>(&kEnq, 1));
    auto a = awaitAnswer(link_, options_.answerWaitMs);
    if (a == kAck) return true;
    waited += options_.answerWaitMs;
  }
  return false;
}

// Sends a packet until the PC accepts it.
Sender::Outcome Sender::exchange(const std::vector<uint8_t>& packet, bool data) {
  unsigned refusals = 0;
  unsigned silences = 0;
  // Set for the first pass and after a NAK only. Silence does not repeat the packet, it only sends
  // ENQ.
  bool resend = true;
  for (;;) {
    if (resend) {
      resend = false;
      if (options_.paceMs > 0) usleep(static_cast<useconds_t>(options_.paceMs) * 1000);
      waitLineTime(packet.size(), options_.lineBaud);
      // Decided after the pacing and line time, so a lost packet takes as long as a sent one.
      if (faults_.drop()) {
        // lost on the way: nothing reaches the PC
      } else if (faults_.corrupt()) {
        link_.write(faults_.damage(packet, 0));
      } else {
        link_.write(packet);
      }
    }
    auto a = awaitAnswer(link_, options_.answerWaitMs);
    if (!a) {
      // Silences are counted over the whole exchange, apart from NAKs. With retryLimit 3, nine of
      // them are followed by ENQ and the tenth ends the exchange.
      if (++silences > options_.retryLimit * 3) return Outcome::Ended;
      link_.write(std::span<const uint8_t>(&kEnq, 1));  // ask for the answer
      continue;
    }
    if (*a == kAck) {
      if (data && faults_.repeat()) {
        // The ACK is taken as lost: the same packet comes once more.
        link_.write(packet);
        // The packet is already accepted, so the answer to the repeat is read to keep it from
        // being taken for the next packet's. Only EOT changes the result.
        auto again = awaitAnswer(link_, options_.answerWaitMs);
        if (again == kEot) return Outcome::Ended;
      }
      return Outcome::Accepted;
    }
    if (*a == kNak) {
      ++report_.naksReceived;
      // With retryLimit 3 the third NAK gives up, so the packet is tried at most three times.
      if (++refusals >= options_.retryLimit) return Outcome::Refused;
      resend = true;
      continue;
    }
    return Outcome::Ended;  // EOT from the PC
  }
}

// EOT until the PC acknowledges it.
void Sender::finish() {
  for (unsigned i = 0; i < options_.retryLimit; ++i) {
    link_.write(std::span<const uint8_t>(&kEot, 1));
    auto a = awaitAnswer(link_, options_.answerWaitMs);
    if (a == kAck) return;
  }
}

bool Sender::run(const TerminalFile& file) {
  const ProtocolSettings& p = options_.protocol;
  if (!connect()) return fail("the PC did not answer ENQ");

  const unsigned total = static_cast<unsigned>(file.records.size());
  // Goes into the header only. The loop below runs over the real record count, so the two can be
  // made to disagree.
  const unsigned announced = file.headerCount.value_or(total);
  std::vector<uint8_t> header;
  if (file.rawHeader) {
    header.assign(p.soh.bytes, p.soh.bytes + p.soh.length);
    header.insert(header.end(), file.rawHeader->begin(), file.rawHeader->end());
    const ByteSequence& term = announced > 0 ? p.etb : p.etx;
    header.insert(header.end(), term.bytes, term.bytes + term.length);
    // The check covers everything after the SOH bytes, terminator included.
    if (p.blockCheck)
      header.push_back(blockCheck(std::span<const uint8_t>(header).subspan(p.soh.length)));
  } else {
    HeaderValues values{file.name, announced, file.kind, file.fields};
    auto built = buildHeaderPacket(p, values);
    if (!built) return fail("the header cannot be built");
    header = *built;
  }
  Outcome o = exchange(header, false);
  if (o != Outcome::Accepted) {
    finish();
    return fail(o == Outcome::Refused ? "header refused" : "the PC ended the transfer");
  }
  for (unsigned i = 0; i < total; ++i) {
    if (faults_.eot()) {
      finish();
      return fail("gave up with EOT (fault)");
    }
    // Packets are numbered from 1; of three records, i = 2 gives number 3 and the last-packet
    // flag.
    auto packet = buildDataPacket(p, file.kind, file.fields, i + 1, i + 1 == total, file.records[i]);
    if (!packet) return fail("a record has the wrong length");
    o = exchange(*packet, true);
    if (o != Outcome::Accepted) {
      finish();
      return fail(o == Outcome::Refused ? "record refused" : "the PC ended the transfer");
    }
  }
  finish();
  return true;
}

}  // namespace

TerminalReport sendFromTerminal(Link& link, const TerminalOptions& options, const TerminalFile& file) {
  TerminalReport report;
  Sender sender(link, options, report);
  report.ok = sender.run(file);
  report.faults = sender.faultCounts();
  report.name = file.name;
  report.total = static_cast<unsigned>(file.records.size());
  report.kind = file.kind;
  report.fields = file.fields;
  return report;
}

// Counts ten bits per byte: 96 bytes at 9600 baud take 100000 microseconds. A baud of 0 means no
// delay.
void waitLineTime(size_t bytes, unsigned baud) {
  if (baud == 0) return;
  usleep(static_cast<useconds_t>(bytes * 10 * 1000000ull / baud));
}

std::vector<std::vector<uint8_t>> recordsFromLines(const std::string& text, unsigned length,
                                                   FileKind kind) {
  std::vector<std::vector<uint8_t>> records;
  size_t at = 0;
  while (at < text.size()) {
    size_t eol = text.find('\n', at);
    std::string line = text.substr(at, eol == std::string::npos ? std::string::npos : eol - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<uint8_t> record(line.begin(), line.end());
    // Cuts long lines as well as padding short ones: outside FileKind::Field, "12" with length 4
    // becomes "1200". An empty line becomes a record of fill characters.
    record.resize(length, kind == FileKind::Field ? ' ' : '0');
    records.push_back(record);
    if (eol == std::string::npos) break;
    at = eol + 1;
  }
  return records;
}

}  // namespace kpxsim
