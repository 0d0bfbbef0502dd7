#pragma once

#include <cstdint>

namespace qv {

// What a lucky-wheel slot gives. Saved as its number.
enum class RewardType : int32_t { Coin = 0, Skin = 1 };

}  // namespace qv
