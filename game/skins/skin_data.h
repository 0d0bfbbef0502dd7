// The skin catalogue: premium, rescue and coin skins, each list in the order of its shop tab. Read from a
// JSON document ("data/skins/skins.json") with "version" and the three lists.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflection.h"
#include "game/skins/skin.h"

namespace qv {

class SkinData {
  public:
    static constexpr int VERSION = 1;
    // Resource path of the catalogue below the data root.
    static constexpr const char* DEFAULT_PATH = "skins/skins";

    std::vector<PremiumSkin> premiumSkin;
    std::vector<RescueSkin> rescueSkin;
    std::vector<CoinSkin> coinSkin;

    template <class F>
    static void Reflect(F& f) {
        f.Field("premiumSkin", &SkinData::premiumSkin);
        f.Field("rescueSkin", &SkinData::rescueSkin);
        f.Field("coinSkin", &SkinData::coinSkin);
    }

    // Parses a catalogue document; nullptr and the error (file, place, problem) on bad data, including a
    // skin id used twice.
    static std::shared_ptr<SkinData> Parse(const std::string& text, const std::string& file,
                                           DataError* error);
    // Reads <dataRoot>/<path>.json.
    static std::shared_ptr<SkinData> LoadFile(const std::string& dataRoot, const std::string& path,
                                              DataError* error);

    bool IsPremiumSkin(int skinId) const;
    // The id is in one of the three lists (the default skin 0 is in none).
    bool HasSkin(int skinId) const;
    // The skin that finishing map `level` offers: the first not-owned skin with that levelUnlock, looking
    // through the rescue, premium and coin lists in that order. None when every such skin is owned.
    std::optional<Skin> GetSkinUnlockByLevel(int level) const;
};

}  // namespace qv
