/*
 * Turns the configured rates into random decisions drawn from one seeded generator, so the same
 * seed and the same order of calls give the same faults.
 */
#include "fault_plan.h"

namespace kpxsim {

bool FaultPlan::roll(double p, unsigned& counter) {
  // A rate of 0 uses up no random number.
  if (p <= 0) return false;
  if (std::uniform_real_distribution<double>(0.0, 1.0)(rng_) >= p) return false;
  ++counter;
  return true;
}

unsigned FaultPlan::nakBurst() {
  unsigned dummy = 0;
  if (!roll(rates_.nak, dummy)) return 0;
  ++counts_.nakBursts;
  unsigned max = rates_.nakBurstMax == 0 ? 1 : rates_.nakBurstMax;
  return std::uniform_int_distribution<unsigned>(1, max)(rng_);
}

std::vector<uint8_t> FaultPlan::damage(std::span<const uint8_t> packet, size_t keep) {
  std::vector<uint8_t> out(packet.begin(), packet.end());
  if (out.size() <= keep) return out;
  size_t at = std::uniform_int_distribution<size_t>(keep, out.size() - 1)(rng_);
  // Starting at 1 makes the XOR change the byte in every case.
  uint8_t flip = static_cast<uint8_t>(std::uniform_int_distribution<unsigned>(1, 255)(rng_));
  out[at] ^= flip;
  return out;
}

}  // namespace kpxsim
