/*
 * Drives a file send as a state loop: each state method does its part of the dialogue and returns
 * the next state, while the result is passed along by reference until DQ. DS1 makes contact, DS2
 * sends the header, DS3 repeats once per acknowledged record, and DS4 or DS5 closes with EOT. DS2
 * and DS3 leave the resending to exchange() and turn its answer into a result and a next state.
 * DS2 has to come before DS3, because it fills header_, whose kind, fields and record count DS3
 * reads.
 */
#include "send_machine.h"

#include "byte_sequence.h"
#include "line_waiter.h"
#include "packets.h"
#include "result_code.h"

namespace revadedi {

namespace {
// Applies separately to the NAKs and the timeouts of one packet, and to the timeouts of the
// closing EOT.
constexpr unsigned kRetryLimit = 10;
}

SendMachine::SendMachine(Link& link, TransferObserver& observer, SendSource& source,
                         const ProtocolSettings& settings, uint32_t baud)
    : link_(link), observer_(observer), source_(source), settings_(settings), baud_(baud),
      timer_(link) {}

int SendMachine::run() {
  int result = result::kOk;
  State state = State::DS1;
  while (state != State::DQ) {
    switch (state) {
      case State::DS1: state = link(result); break;
      case State::DS2: state = header(result); break;
      case State::DS3: state = data(result); break;
      case State::DS4: state = end(result, false); break;
      case State::DS5: state = end(result, true); break;
      case State::DE: state = abandon(result); break;
      case State::DQ: break;
    }
  }
  timer_.cancel();
  return result;
}

void SendMachine::clearTransmitIfCts() {
  if (link_.cts()) link_.clearTransmit();
}

SendMachine::State SendMachine::aborted(int& result) {
  result = result::kAborted;
  clearTransmitIfCts();
  return State::DE;
}

// DS1: ENQ until the terminal answers ACK.
SendMachine::State SendMachine::link(int& result) {
  clearTransmitIfCts();
  // Drops bytes that came in earlier, so that an old ACK is not taken as the answer to this ENQ.
  link_.clearReceive();
  const uint32_t steps = linkWaitSteps(settings_.linkWait);
  uint32_t unanswered = 0;
  sendByte(link_, kEnq);
  timer_.arm(kShortWaitTicks);
  for (;;) {
    LineWait w = waitOnLine(link_, timer_, observer_);
    if (w.event == LineEvent::Abort) return aborted(result);
    if (w.event == LineEvent::Timeout) {
      ++unanswered;
      // A linkWait of 0 sets no limit: ENQ is then repeated until an ACK or an abort.
      if (settings_.linkWait != 0 && unanswered >= steps) {
        result = result::kSendTimeout;
        return State::DE;
      }
      sendByte(link_, kEnq);
      timer_.arm(kShortWaitTicks);
      continue;
    }
    if (!w.byte.bad && w.byte.value == kAck) return State::DS2;
  }
}

SendMachine::Answer SendMachine::exchange(const std::vector<uint8_t>& packet) {
  const uint32_t wait = packetWaitTicks(static_cast<uint32_t>(packet.size()), baud_);
  // Neither count is reset within a packet, so a mix of NAKs and timeouts also comes to an end.
  unsigned naks = 0;
  unsigned timeouts = 0;
  sendOnLine(link_, packet);
  timer_.arm(wait);
  for (;;) {
    LineWait w = waitOnLine(link_, timer_, observer_);
    if (w.event == LineEvent::Abort) return Answer::Aborted;
    if (w.event == LineEvent::Timeout) {
      if (++timeouts >= kRetryLimit) return Answer::TimedOut;
      // Silence is met with ENQ, which asks for the answer again; the packet itself is repeated
      // only on a NAK.
      sendByte(link_, kEnq);
      timer_.arm(kShortWaitTicks);
      continue;
    }
    // Ignored bytes do not rearm the timer, so noise on the line cannot prolong the wait.
    if (w.byte.bad) continue;
    switch (w.byte.value) {
      case kAck:
        return Answer::Ack;
      case kNak:
        if (++naks >= kRetryLimit) return Answer::TooManyNaks;
        sendOnLine(link_, packet);
        timer_.arm(wait);
        break;
      case kEot:
        return Answer::Eot;
      default:
        break;  // other bytes are not answers
    }
  }
}

// DS2: the header packet.
SendMachine::State SendMachine::header(int& result) {
  std::optional<std::vector<uint8_t>> packet;
  if (source_.header(header_)) packet = buildHeaderPacket(settings_, header_);
  if (!packet) {
    result = result::kFileError;
    return State::DE;
  }
  observer_.showName(header_.name);
  switch (exchange(*packet)) {
    // Without records there is no data packet to carry the last-record mark, so the send goes
    // straight to its end.
    case Answer::Ack: return header_.records > 0 ? State::DS3 : State::DS4;
    case Answer::TooManyNaks: result = result::kNaksReceived; return State::DS5;
    case Answer::Eot: result = result::kEotReceived; return State::DS5;
    case Answer::TimedOut: result = result::kSendTimeout; return State::DE;
    case Answer::Aborted: break;
  }
  return aborted(result);
}

// DS3: one data packet per record.
SendMachine::State SendMachine::data(int& result) {
  std::vector<uint8_t> record;
  int rc = source_.nextRecord(record);
  if (rc != result::kOk) {
    result = rc;
    return State::DE;
  }
  // sent_ grows only on an ACK. With 3 records the serials are 1, 2 and 3, the third packet is
  // marked as last, and its ACK makes sent_ 3 and leads to DS4.
  const unsigned serial = sent_ + 1;
  auto packet = buildDataPacket(settings_, header_.kind, header_.fields, serial,
                                serial == header_.records, record);
  if (!packet) {
    result = result::kFileError;
    return State::DE;
  }
  switch (exchange(*packet)) {
    case Answer::Ack:
      ++sent_;
      observer_.showProgress(sent_, header_.records);
      return sent_ >= header_.records ? State::DS4 : State::DS3;
    case Answer::TooManyNaks: result = result::kNaksReceived; return State::DS5;
    case Answer::Eot: result = result::kEotReceived; return State::DS5;
    case Answer::TimedOut: result = result::kSendTimeout; return State::DE;
    case Answer::Aborted: break;
  }
  return aborted(result);
}

// DS4 (normal) and DS5 (after an error): EOT until the terminal answers ACK.
SendMachine::State SendMachine::end(int& result, bool keepEarlier) {
  clearTransmitIfCts();
  unsigned timeouts = 0;
  sendByte(link_, kEot);
  timer_.arm(kShortWaitTicks);
  for (;;) {
    LineWait w = waitOnLine(link_, timer_, observer_);
    if (w.event == LineEvent::Abort) return aborted(result);
    if (w.event == LineEvent::Timeout) {
      if (++timeouts >= kRetryLimit) {
        // After an error the result that led to DS5, such as 54, outlives a silent terminal; in
        // DS4 the tenth timeout turns 0 into 52.
        if (!keepEarlier || result == result::kOk) result = result::kSendTimeout;
        return State::DQ;
      }
      sendByte(link_, kEot);
      timer_.arm(kShortWaitTicks);
      continue;
    }
    if (!w.byte.bad && w.byte.value == kAck) return State::DQ;
  }
}

// DE: one EOT and out.
SendMachine::State SendMachine::abandon(int&) {
  // Queued packet bytes are dropped first, so that the EOT need not wait behind them.
  clearTransmitIfCts();
  sendByte(link_, kEot);
  return State::DQ;
}

}  // namespace revadedi
