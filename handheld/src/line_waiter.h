// The one wait of every protocol state: the next byte, the timer or an
// abort, dispatching the caller's events while nothing has arrived.
#pragma once

#include "link.h"
#include "tick_clock.h"
#include "transfer_observer.h"

namespace revadedi {

enum class LineEvent { Byte, Timeout, Abort };

struct LineWait {
  LineEvent event = LineEvent::Timeout;
  LineByte byte;
};

inline LineWait waitOnLine(Link& link, TickTimer& timer, TransferObserver& observer) {
  for (;;) {
    if (auto b = link.readByte()) return {LineEvent::Byte, *b};
    if (observer.abortRequested()) return {LineEvent::Abort, {}};
    if (timer.fired()) return {LineEvent::Timeout, {}};
    observer.idle();
    if (observer.abortRequested()) continue;
    int timeout = timer.remainingMs();
    int interval = observer.idleIntervalMs();
    if (interval >= 0 && (timeout < 0 || interval < timeout)) timeout = interval;
    link.wait(timeout, observer.wakeDescriptor());
  }
}

// Writes to the line the way the protocol does: the receive queue is
// cleared first, and while CTS is off nothing is written.
inline void sendOnLine(Link& link, std::span<const uint8_t> bytes) {
  link.clearReceive();
  if (link.cts()) link.write(bytes);
}

inline void sendByte(Link& link, uint8_t b) { sendOnLine(link, std::span<const uint8_t>(&b, 1)); }

}  // namespace revadedi
