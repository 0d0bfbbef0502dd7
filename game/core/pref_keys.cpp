/*
 * Builds the per-map and per-skin keys by joining a fixed prefix and a number.
 */
#include "game/core/pref_keys.h"

namespace qv {

namespace {

// The number is neither checked nor separated: skin -1 would give "KEYSKIN-1".
std::string Composed(std::string_view prefix, int number) {
    std::string key(prefix);
    key += std::to_string(number);
    return key;
}

}  // namespace

std::string PrefKeys::StarAtMapKey(int map) {
    return Composed(STAR_AT_MAP, map);
}
std::string PrefKeys::BestTimeAtMapKey(int map) {
    return Composed(BEST_TIME_AT_MAP, map);
}
std::string PrefKeys::KeySkinKey(int skinId) {
    return Composed(KEYSKIN, skinId);
}
std::string PrefKeys::KeyTrySkinKey(int skinId) {
    return Composed(KEYTRYSKIN, skinId);
}

}  // namespace qv
