/*
 * Checks line speeds and converts packet sizes and seconds into timer ticks and wait steps.
 */
#include "transfer_settings.h"

namespace revadedi {

bool isSupportedBaud(uint32_t baud) {
  static constexpr uint32_t kRates[] = {256000, 128000, 115200, 57600, 56000, 38400, 19200,
                                        14400,  9600,   4800,   2400,  1200,  600,   300};
  for (uint32_t r : kRates)
    if (r == baud) return true;
  return false;
}

// Counts ten line bits per byte: 790 bytes at 9600 baud take 7900 / 96 = 82 ticks, plus the short
// wait.
uint32_t packetWaitTicks(uint32_t bytes, uint32_t baud) {
  uint32_t perHundred = baud / 100;
  if (perHundred == 0) perHundred = 1;
  return bytes * 10 / perHundred + kShortWaitTicks;
}

uint32_t linkWaitSteps(uint32_t linkWaitSeconds) {
  uint64_t ticks = static_cast<uint64_t>(linkWaitSeconds) * 100;
  // Rounds up, so a nonzero wait gives at least one step.
  return static_cast<uint32_t>((ticks + kShortWaitTicks - 1) / kShortWaitTicks);
}

}  // namespace revadedi
