// The one seeded random source of a run. Everything that reaches the simulation draws from it, so a ride
// with the same seed and inputs is the same ride.
#pragma once

#include <cstdint>

namespace qv {

class Random {
  public:
    explicit Random(uint64_t seed = 0x5eed5eedULL) { Seed(seed); }

    void Seed(uint64_t seed);
    uint64_t NextU64();
    // Uniform in [0, 1).
    float Value();
    // Uniform in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // Uniform in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);

  private:
    uint64_t state_[4] = {};
};

}  // namespace qv
