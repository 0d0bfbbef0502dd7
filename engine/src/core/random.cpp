/*
 * Produces repeatable random numbers: Seed stretches one 64-bit value over the state, NextU64
 * advances that state, and the float and int helpers draw from it.
 */
#include "engine/random.h"

namespace qv {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

// xoshiro256**: small, fast and the same on every platform, which std::uniform_*_distribution is not.
void Random::Seed(uint64_t seed) {
    for (auto& s : state_) s = SplitMix(seed);
}

uint64_t Random::NextU64() {
    const uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
}

float Random::Value() {
    // The top 24 bits fit a float exactly, so the largest result, (2^24 - 1) / 2^24, stays below
    // 1.
    return static_cast<float>(NextU64() >> 40) / static_cast<float>(1ULL << 24);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range draws nothing, leaving the sequence where it was.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits so the difference cannot overflow an int. Range(3, 6) has span 3 and
    // yields 3, 4 or 5.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return minInclusive + static_cast<int>(NextU64() % span);
}

}  // namespace qv
