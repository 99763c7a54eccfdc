// The program's one uniform random source, injected wherever randomness is used so that a test
// or a benchmark can repeat a run exactly.
#pragma once

#include <cstdint>

namespace gp {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { reseed(seed); }

  void reseed(std::uint64_t seed) {
    state_ = seed * 0x9E3779B97F4A7C15ULL + 0x632BE59BD9B4E019ULL;
    if (state_ == 0) state_ = 1;
  }
  // Uniform in [0, 1).
  double next() { return static_cast<double>(next_u64() >> 11) * (1.0 / 9007199254740992.0); }
  // Uniform integer 1..n: floor(n * r) + 1.
  int random_int(int n) { return static_cast<int>(n * next()) + 1; }

  std::uint64_t state() const { return state_; }

 private:
  // xorshift64*: small, fast and good enough for shuffling move orders.
  std::uint64_t next_u64() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1DULL;
  }
  std::uint64_t state_ = 1;
};

}  // namespace gp
