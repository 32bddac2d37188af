// Receiving a file from the terminal: the states US1 to US10 and UQ. It
// reads from any Link, so it runs on a port or on a byte buffer.
#pragma once

#include <array>
#include <cstdint>

#include "byte_sequence.h"
#include "link.h"
#include "receive_target.h"
#include "tick_clock.h"
#include "transfer_observer.h"
#include "transfer_settings.h"

namespace revadedi {

// Matches a control sequence byte by byte; a mismatching byte restarts
// the match (and may begin a new one).
class SequenceMatcher {
 public:
  enum class Step { None, Partial, Complete };

  explicit SequenceMatcher(const ByteSequence& sequence) : sequence_(sequence) {}
  Step feed(uint8_t b);
  void reset() { matched_ = 0; }

 private:
  const ByteSequence& sequence_;
  unsigned matched_ = 0;
};

class ReceiveMachine {
 public:
  enum class State { US1, US2, US3, US4, US5, US6, US7, US8, US9, US10, UQ };

  static constexpr size_t kPacketCapacity = 790;
  static constexpr unsigned kNakLimit = 10;

  ReceiveMachine(Link& link, TransferObserver& observer, ReceiveTarget& target,
                 const ProtocolSettings& settings);

  // Runs the receive; returns the result (the target is not finished here).
  int run();

  unsigned stored() const { return count_; }

 private:
  State waitForTerminal();                    // US1
  State waitForStart(bool header);            // US2, US5
  State headerBody();                         // US3
  State dataBody(bool last);                  // US6, US7
  State blockCheckByte(bool header);          // US4, US8
  State checkHeader();
  State checkData();
  State waitForEnd(bool afterError);          // US9, US10

  void clearPacket();
  void storeByte(uint8_t b);
  // Waits for the next byte of a packet body and stores it. False with
  // `end` set on an abort or a timeout. A byte the line marked bad sets the
  // line error, restarts both terminator matches and is not stored.
  bool nextBodyByte(SequenceMatcher& etb, SequenceMatcher& etx, uint8_t& b, State& end);
  bool tailIs(const ByteSequence& terminator) const;
  // NAK and the count of NAKs in a row; the tenth ends the receive.
  State refuse(State next);
  void answer(uint8_t controlByte);
  State fail(int result);  // EOT, then the error end
  State timedOut();
  State aborted();
  void clearTransmitIfCts();
  // Length of a data packet up to its terminator.
  size_t dataLength() const;

  Link& link_;
  TransferObserver& observer_;
  ReceiveTarget& target_;
  const ProtocolSettings& settings_;
  TickTimer timer_;

  std::array<uint8_t, kPacketCapacity> packet_{};
  size_t length_ = 0;
  size_t capacity_ = kPacketCapacity;  // bytes stored of the packet at most
  bool overflow_ = false;
  bool lineError_ = false;

  RecordShape shape_;
  unsigned count_ = 0;
  unsigned naksInRow_ = 0;
  int result_ = -1;  // -1 while no result is set
};

}  // namespace revadedi
