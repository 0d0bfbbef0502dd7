// Saved values kept within the ranges the game works in.
//
// The preference store holds whatever a 32-bit integer can: a profile edited by hand, written by another
// build or damaged on disk may say the highest map is 0 or the balance is -5, and the game must start on it
// all the same. At start the game brings each value it reads into range; a value out of range is logged once
// (the key, the value found, the value used) and replaced in the store, so every later read is in range. A
// value in range, an absent key and a key holding another kind of value are never written.
#pragma once

#include <cstdint>
#include <string_view>

namespace qv {

class PreferenceStore;

struct SavedRange {
    // Brings the integer under `key` into [lo, hi]. True when it was outside and has been replaced (not yet
    // saved).
    static bool Clamp(PreferenceStore& prefs, std::string_view key, int lo, int hi);
    // The warning for a saved value replaced by `used`; `why` says what is wrong with `found`.
    static void Warn(std::string_view key, int found, int used, std::string_view why);
    static void Warn(std::string_view key, int found, std::string_view used, std::string_view why);
    // `value` held within [lo, hi]: sums of two ints computed in 64 bits land here instead of overflowing.
    static int Within(int64_t value, int lo, int hi);
};

}  // namespace qv
