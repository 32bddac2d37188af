/*
 * Runs the receiving side of a transfer: the terminal's ENQ, the header, the data packets and the
 * closing EOT. run() calls one method per state, and each returns the next state until result_ is
 * no longer negative. Body bytes gather in packet_; checkHeader and checkData validate them, hand
 * the content to target_ and choose the answer. count_ is the number of records stored so far, and
 * with shape_.total it decides which packet is expected next.
 */
#include "receive_machine.h"

#include <span>

#include "line_waiter.h"
#include "number_codes.h"
#include "packets.h"
#include "result_code.h"

namespace revadedi {

namespace {
// Serial number, the longest record with SEP between 16 fields,
// terminator and block check.
constexpr size_t kMaxDataPacket = 5 + 255 + 2 * 15 + 2 + 1;
}  // namespace

SequenceMatcher::Step SequenceMatcher::feed(uint8_t b) {
  const unsigned n = sequence_.length;
  // An empty sequence never completes; callers have to deal with that case themselves.
  if (n == 0) return Step::None;
  if (b == sequence_[matched_]) {
    if (++matched_ == n) {
      matched_ = 0;
      return Step::Complete;
    }
    return Step::Partial;
  }
  // A mismatching byte may itself begin the sequence: for A B, the input A A B restarts at the
  // second A and completes at B.
  matched_ = 0;
  if (b == sequence_[0]) {
    if (n == 1) return Step::Complete;
    matched_ = 1;
    return Step::Partial;
  }
  return Step::None;
}

ReceiveMachine::ReceiveMachine(Link& link, TransferObserver& observer, ReceiveTarget& target,
                               const ProtocolSettings& settings)
    : link_(link), observer_(observer), target_(target), settings_(settings), timer_(link) {}

int ReceiveMachine::run() {
  State state = State::US1;
  while (result_ < 0) {
    switch (state) {
      case State::US1: state = waitForTerminal(); break;
      case State::US2: state = waitForStart(true); break;
      case State::US3: state = headerBody(); break;
      case State::US4: state = blockCheckByte(true); break;
      case State::US5: state = waitForStart(false); break;
      case State::US6: state = dataBody(false); break;
      case State::US7: state = dataBody(true); break;
      case State::US8: state = blockCheckByte(false); break;
      case State::US9: state = waitForEnd(false); break;
      case State::US10:
      case State::UQ: result_ = result::kReceiveTimeout; break;  // not reached
    }
  }
  // An error that leads to US10 has already set result_, so the loop ends and the wait for the
  // terminal's EOT is done here. The first error is kept unless the user aborts during that wait.
  if (state == State::US10) {
    int kept = result_;
    waitForEnd(true);
    if (result_ != result::kAborted) result_ = kept;
  }
  timer_.cancel();
  return result_;
}

void ReceiveMachine::clearTransmitIfCts() {
  if (link_.cts()) link_.clearTransmit();
}

// An ACK or EOT ends the run of NAKs that refuse() counts, so the limit applies only to NAKs in a
// row.
void ReceiveMachine::answer(uint8_t controlByte) {
  sendByte(link_, controlByte);
  if (controlByte == kAck || controlByte == kEot) naksInRow_ = 0;
}

// Sends NAK and goes to `next`, where the packet is awaited again, or gives up with kNaksSent once
// the limit is reached. The last NAK is still sent.
ReceiveMachine::State ReceiveMachine::refuse(State next) {
  sendByte(link_, kNak);
  if (++naksInRow_ >= kNakLimit) {
    result_ = result::kNaksSent;
    return State::US10;
  }
  return next;
}

// Ends the transfer through US10, which still waits for the terminal's EOT; timedOut() and
// aborted() go to UQ and skip that wait.
ReceiveMachine::State ReceiveMachine::fail(int result) {
  answer(kEot);
  result_ = result;
  return State::US10;
}

ReceiveMachine::State ReceiveMachine::timedOut() {
  answer(kEot);
  result_ = result::kReceiveTimeout;
  return State::UQ;
}

ReceiveMachine::State ReceiveMachine::aborted() {
  clearTransmitIfCts();
  answer(kEot);
  result_ = result::kAborted;
  return State::UQ;
}

void ReceiveMachine::clearPacket() {
  length_ = 0;
  overflow_ = false;
  lineError_ = false;
}

// Bytes beyond the capacity are dropped, and the flag makes the later check refuse the packet.
void ReceiveMachine::storeByte(uint8_t b) {
  if (length_ < capacity_) {
    packet_[length_++] = b;
  } else {
    overflow_ = true;
  }
}

bool ReceiveMachine::tailIs(const ByteSequence& terminator) const {
  const size_t check = settings_.blockCheck ? 1 : 0;
  // Without this guard the unsigned subtraction below would wrap on a short packet.
  if (length_ < terminator.length + check) return false;
  const size_t at = length_ - check - terminator.length;
  for (size_t i = 0; i < terminator.length; ++i)
    if (packet_[at + i] != terminator[i]) return false;
  return true;
}

// Bytes before the terminator, with serial number and separators: 5 digits, a 20-byte record and
// three fields with a one-byte SEP give 5 + 20 + 2 = 27.
size_t ReceiveMachine::dataLength() const {
  return (settings_.serialNumbers ? 5u : 0u) + shape_.recordLength +
         settings_.sep.length * (lineFieldCount(shape_.kind, shape_.fields) - 1);
}

// US1: the terminal's ENQ, within the link wait.
ReceiveMachine::State ReceiveMachine::waitForTerminal() {
  // The timer is armed once, so stray bytes do not lengthen the wait for ENQ.
  if (settings_.linkWait != 0) {
    timer_.arm(linkWaitSteps(settings_.linkWait) * kShortWaitTicks);
  } else {
    timer_.cancel();
  }
  for (;;) {
    LineWait w = waitOnLine(link_, timer_, observer_);
    if (w.event == LineEvent::Abort) return aborted();
    if (w.event == LineEvent::Timeout) return timedOut();
    if (!w.byte.bad && w.byte.value == kEnq) {
      answer(kAck);
      return State::US2;
    }
  }
}

// US2 (SOH of the header) and US5 (STX of a data packet).
ReceiveMachine::State ReceiveMachine::waitForStart(bool header) {
  const ByteSequence& start = header ? settings_.soh : settings_.stx;
  const State self = header ? State::US2 : State::US5;
  // With a total of 3, counts 0 and 1 lead to US6 and count 2 leads to US7, the last record.
  const State body = header ? State::US3 : (count_ + 1 < shape_.total ? State::US6 : State::US7);
  capacity_ = header ? kPacketCapacity : kMaxDataPacket;
  timer_.arm(kReceiveWaitTicks);
  // With no start sequence configured there is nothing to wait for, and the next byte already
  // belongs to the body.
  if (start.empty()) {
    clearPacket();
    return body;
  }
  SequenceMatcher matcher(start);
  for (;;) {
    LineWait w = waitOnLine(link_, timer_, observer_);
    if (w.event == LineEvent::Abort) return aborted();
    if (w.event == LineEvent::Timeout) return timedOut();
    if (w.byte.bad) {
      matcher.reset();
      continue;
    }
    SequenceMatcher::Step step = matcher.feed(w.byte.value);
    if (step == SequenceMatcher::Step::Complete) {
      clearPacket();
      return body;
    }
    // An ENQ counts as a request only when it is no part of the start sequence. After the NAK the
    // loop goes on under the same timer.
    if (step == SequenceMatcher::Step::None && w.byte.value == kEnq) {
      State next = refuse(self);
      if (next != self) return next;
    }
  }
}

// Gives the next good body byte, already stored in packet_, or returns false with the state to
// leave for in `end`. A bad byte is not stored; it breaks any partial terminator and marks the
// packet, which is then read on to its end before being refused.
bool ReceiveMachine::nextBodyByte(SequenceMatcher& etb, SequenceMatcher& etx, uint8_t& b, State& end) {
  for (;;) {
    LineWait w = waitOnLine(link_, timer_, observer_);
    if (w.event == LineEvent::Abort) {
      end = aborted();
      return false;
    }
    if (w.event == LineEvent::Timeout) {
      end = timedOut();
      return false;
    }
    if (!w.byte.bad) {
      b = w.byte.value;
      storeByte(b);
      return true;
    }
    lineError_ = true;
    etb.reset();
    etx.reset();
  }
}

// US3: the header up to ETB or ETX.
ReceiveMachine::State ReceiveMachine::headerBody() {
  // This limit covers the whole header body, not the gap between bytes.
  timer_.arm(kReceiveWaitTicks);
  SequenceMatcher etb(settings_.etb);
  SequenceMatcher etx(settings_.etx);
  for (;;) {
    uint8_t b = 0;
    State end = State::UQ;
    if (!nextBodyByte(etb, etx, b, end)) return end;
    // Either terminator may end the header, so both matchers see every byte; checkHeader decides
    // whether it was the right one.
    SequenceMatcher::Step a = etb.feed(b);
    SequenceMatcher::Step x = etx.feed(b);
    if (a == SequenceMatcher::Step::Complete || x == SequenceMatcher::Step::Complete)
      return settings_.blockCheck ? State::US4 : checkHeader();
    if (a == SequenceMatcher::Step::None && x == SequenceMatcher::Step::None && b == kEnq)
      return refuse(State::US2);
  }
}

// US6 (not the last record: ETB) and US7 (the last: ETX). Terminators are
// looked for only behind the record's data, which may hold their bytes;
// an ENQ that is no part of a terminator is answered with NAK anywhere.
ReceiveMachine::State ReceiveMachine::dataBody(bool last) {
  timer_.arm(kReceiveWaitTicks);
  const size_t data = dataLength();
  SequenceMatcher etb(settings_.etb);
  SequenceMatcher etx(settings_.etx);
  // The last record may still meet the previous packet sent again, which
  // ends in ETB; when ETB and ETX differ it is matched too.
  const bool matchEtb = !last || !(settings_.etb == settings_.etx);
  for (;;) {
    uint8_t b = 0;
    State end = State::UQ;
    if (!nextBodyByte(etb, etx, b, end)) return end;
    // length_ already counts this byte: with 27 data bytes, the 28th is the first one given to the
    // matchers.
    if (length_ <= data) {
      // No terminator can start yet, so an ENQ here is the terminal asking
      // about a packet that came short.
      if (b == kEnq) return refuse(State::US5);
      continue;
    }
    SequenceMatcher::Step a = matchEtb ? etb.feed(b) : SequenceMatcher::Step::None;
    SequenceMatcher::Step x = last ? etx.feed(b) : SequenceMatcher::Step::None;
    if (a == SequenceMatcher::Step::Complete || x == SequenceMatcher::Step::Complete)
      return settings_.blockCheck ? State::US8 : checkData();
    if (a == SequenceMatcher::Step::None && x == SequenceMatcher::Step::None && b == kEnq)
      return refuse(State::US5);
  }
}

// US4 and US8: the block-check byte.
ReceiveMachine::State ReceiveMachine::blockCheckByte(bool header) {
  timer_.arm(kReceiveWaitTicks);
  for (;;) {
    LineWait w = waitOnLine(link_, timer_, observer_);
    if (w.event == LineEvent::Abort) return aborted();
    if (w.event == LineEvent::Timeout) return timedOut();
    if (w.byte.bad) {
      lineError_ = true;
      continue;
    }
    // The check byte is stored too, so that the XOR over the whole packet can be compared with 0.
    storeByte(w.byte.value);
    return header ? checkHeader() : checkData();
  }
}

ReceiveMachine::State ReceiveMachine::checkHeader() {
  const std::span<const uint8_t> packet(packet_.data(), length_);
  if (overflow_ || lineError_) return refuse(State::US2);
  // packet_ starts after the leading sequence, just as the check does. For 41 03 (hex) the check
  // byte is 42, and XOR of the three is 0.
  if (settings_.blockCheck && (length_ < 2 || blockCheck(packet) != 0)) return refuse(State::US2);

  RecordShape shape;
  int rc = target_.checkHeader(packet, shape);
  // These two codes from the target ask for the header again; any other error ends the transfer.
  if (rc == result::kBadHeaderLength || rc == result::kReceiveTimeout) return refuse(State::US2);
  if (rc != result::kOk) return fail(rc);
  // Which terminator is right depends on the record count, known only after the target has read
  // the header. A mismatch therefore has to be undone with abandonHeader().
  if (!tailIs(shape.total > 0 ? settings_.etb : settings_.etx)) {
    target_.abandonHeader();
    return refuse(State::US2);
  }
  shape_ = shape;
  count_ = 0;
  observer_.showProgress(0, shape_.total);
  answer(kAck);
  return shape_.total == 0 ? State::US9 : State::US5;
}

ReceiveMachine::State ReceiveMachine::checkData() {
  const std::span<const uint8_t> packet(packet_.data(), length_);
  if (overflow_ || lineError_) return refuse(State::US5);
  if (settings_.blockCheck && (length_ < 2 || blockCheck(packet) != 0)) return refuse(State::US5);

  // Without a readable serial number the packet is taken to be the expected one.
  unsigned number = count_ + 1;
  if (settings_.serialNumbers && length_ >= 5) {
    if (auto n = decodeFiveDigits(packet_.data())) number = *n;  // unreadable: the expected one
  }
  // The terminator follows from the packet's own number: with 2 of 3 records stored, a repeated
  // packet 2 must end in ETB, while packet 3 must end in ETX. A number above the total has none
  // and is refused.
  const ByteSequence* terminator = number < shape_.total    ? &settings_.etb
                                   : number == shape_.total ? &settings_.etx
                                                            : nullptr;
  if (!terminator) return refuse(State::US5);
  const size_t expected = dataLength() + terminator->length + (settings_.blockCheck ? 1 : 0);
  if (length_ != expected || !tailIs(*terminator)) return refuse(State::US5);

  if (settings_.serialNumbers) {
    if (number == count_ && count_ >= 1) {
      // It is acknowledged but not stored again, and count_ stays as it is.
      answer(kAck);  // the previous packet again: its ACK was lost
      return State::US5;
    }
    if (number != count_ + 1) return refuse(State::US5);
  } else if (count_ >= shape_.total) {
    return refuse(State::US5);
  }

  const size_t skip = settings_.serialNumbers ? 5 : 0;
  // The target gets the record without the serial number but with its separators.
  int rc = target_.store(packet.subspan(skip, dataLength() - skip));
  // count_ has not moved, so the same record is expected again.
  if (rc == ReceiveTarget::kRefused) return refuse(State::US5);
  if (rc != result::kOk) return fail(rc);
  ++count_;
  observer_.showProgress(count_, shape_.total);
  // The ACK goes out only after the target has taken the record, since it lets the terminal move
  // on.
  answer(kAck);
  return count_ >= shape_.total ? State::US9 : State::US5;
}

// US9 (all stored) and US10 (after an error): the terminal's EOT.
ReceiveMachine::State ReceiveMachine::waitForEnd(bool afterError) {
  timer_.arm(kReceiveWaitTicks);
  for (;;) {
    LineWait w = waitOnLine(link_, timer_, observer_);
    if (w.event == LineEvent::Abort) {
      result_ = result::kAborted;
      return State::UQ;
    }
    if (w.event == LineEvent::Timeout) {
      answer(kEot);
      // After an error the earlier result stands; otherwise a missing EOT makes the transfer fail
      // even though all records are stored.
      if (!afterError) result_ = result::kReceiveTimeout;
      return State::UQ;
    }
    if (w.byte.bad) continue;
    if (w.byte.value == kEot) {
      answer(kAck);
      if (!afterError) result_ = result::kOk;
      return State::UQ;
    }
    // An ENQ shows that the terminal is still waiting, so EOT is sent again and the wait restarts;
    // other bytes are ignored and do not extend it.
    if (w.byte.value == kEnq) {
      answer(kEot);
      timer_.arm(kReceiveWaitTicks);
    }
  }
}

}  // namespace revadedi
