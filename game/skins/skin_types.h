// The two ways the game names a kind of skin. Their values differ and are not interchangeable: both are saved
// as numbers, SkinType in the lucky wheel's table and TypeOfSkin in the gift boxes.
#pragma once

#include <cstdint>

namespace qv {

// Which catalogue list a lucky-wheel skin slot draws from.
enum class SkinType : int32_t { CoinSkin = 0, PremiumSkin = 1, RescuaSkin = 2 };

// The style of a gift box: premium boxes have the yellow border.
enum class TypeOfSkin : int32_t { PremiumSkin = 0, CoinSkin = 1 };

}  // namespace qv
