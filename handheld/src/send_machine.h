// Sending a file to the terminal: the states DS1 to DS5, DE and DQ.
#pragma once

#include <vector>

#include "link.h"
#include "send_source.h"
#include "tick_clock.h"
#include "transfer_observer.h"
#include "transfer_settings.h"

namespace revadedi {

class SendMachine {
 public:
  enum class State { DS1, DS2, DS3, DS4, DS5, DE, DQ };

  SendMachine(Link& link, TransferObserver& observer, SendSource& source,
              const ProtocolSettings& settings, uint32_t baud);

  // Runs until DQ and returns the result.
  int run();

 private:
  enum class Answer { Ack, TooManyNaks, Eot, TimedOut, Aborted };

  State link(int& result);
  State header(int& result);
  State data(int& result);
  State end(int& result, bool keepEarlier);
  State abandon(int& result);

  // Sends a packet until it is acknowledged or given up.
  Answer exchange(const std::vector<uint8_t>& packet);
  void clearTransmitIfCts();
  // The end by an abort request: result 90, the transmit queue cleared.
  State aborted(int& result);

  Link& link_;
  TransferObserver& observer_;
  SendSource& source_;
  const ProtocolSettings& settings_;
  uint32_t baud_;
  TickTimer timer_;
  HeaderValues header_;
  unsigned sent_ = 0;
};

}  // namespace revadedi
