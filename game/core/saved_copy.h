// A damaged saved value is moved aside before the game replaces it: its text goes to the same key followed by
// ASIDE_SUFFIX, so a profile damaged on disk or edited by hand loses nothing that cannot be looked at again.
// The move is logged once, with the key and what is wrong.
#pragma once

#include <string>
#include <string_view>

namespace qv {

class PreferenceStore;

struct SavedCopy {
    static constexpr std::string_view ASIDE_SUFFIX = ".bad";

    static std::string AsideKey(std::string_view key);
    // Copies the text under `key` to AsideKey(key) (replacing an older copy) and logs `problem`; the value
    // under `key` is left for the caller to replace. Nothing when the key is absent.
    static void KeepAside(PreferenceStore& prefs, std::string_view key, std::string_view problem);
};

}  // namespace qv
