// Faults the simulated terminal injects, drawn at random per packet.
#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <vector>

namespace kpxsim {

struct FaultRates {
  double corrupt = 0;  // a damaged byte in a packet (either direction)
  double drop = 0;     // a packet lost (not sent, or not heard)
  double repeat = 0;   // an answer lost: the packet comes again / is answered late
  double nak = 0;      // a burst of NAKs for a good packet
  double eot = 0;      // the terminal gives up with EOT
  unsigned nakBurstMax = 3;
  uint32_t seed = 1;

  bool any() const { return corrupt > 0 || drop > 0 || repeat > 0 || nak > 0 || eot > 0; }
};

struct FaultCounts {
  unsigned corrupted = 0;
  unsigned dropped = 0;
  unsigned repeated = 0;
  unsigned nakBursts = 0;
  unsigned eots = 0;
};

class FaultPlan {
 public:
  explicit FaultPlan(const FaultRates& rates) : rates_(rates), rng_(rates.seed) {}

  bool corrupt() { return roll(rates_.corrupt, counts_.corrupted); }
  bool drop() { return roll(rates_.drop, counts_.dropped); }
  bool repeat() { return roll(rates_.repeat, counts_.repeated); }
  bool eot() { return roll(rates_.eot, counts_.eots); }
  // Number of NAKs to answer a good packet with (0 = none).
  unsigned nakBurst();
  // A copy of `packet` with one byte after the first `keep` bytes changed.
  std::vector<uint8_t> damage(std::span<const uint8_t> packet, size_t keep);

  const FaultCounts& counts() const { return counts_; }

 private:
  bool roll(double p, unsigned& counter);

  FaultRates rates_;
  std::mt19937 rng_;
  FaultCounts counts_;
};

}  // namespace kpxsim
