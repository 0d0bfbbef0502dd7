/*
 * Copies a saved text to a second key and logs why, before the caller overwrites the first.
 */
#include "game/core/saved_copy.h"

#include "engine/log.h"
#include "engine/prefs/preference_store.h"

namespace qv {

std::string SavedCopy::AsideKey(std::string_view key) {
    return std::string(key) + std::string(ASIDE_SUFFIX);
}

void SavedCopy::KeepAside(PreferenceStore& prefs, std::string_view key, std::string_view problem) {
    // Without this, an absent key would still replace an earlier copy and log a warning.
    if (!prefs.HasKey(key)) return;
    const std::string aside = AsideKey(key);
    prefs.SetString(aside, prefs.GetString(key));
    Log::Warning("saved \"" + std::string(key) + "\": " + std::string(problem) +
                 "; the text is kept under \"" + aside + "\" and a sound value is used");
}

}  // namespace qv
