// The skin records of the catalogue: one per bike-and-rider look, in the three lists of SkinData.
#pragma once

#include <cstdint>

#include "engine/reflection.h"

namespace qv {

// Which list a skin comes from. Premium and coin are also the shop tabs that show them.
enum class SkinKind { None = 0, Premium = 1, Rescue = 2, Coin = 3 };

struct Skin {
    int32_t skinID = 0;       // unique across the three lists; selects "Moto/moto {id}"
    int32_t levelUnlock = 0;  // the map whose finish offers this skin (0: none)
    // Not stored: set on a copy taken out of its list (a level offer), so that the record still says
    // which list it came from.
    SkinKind kind = SkinKind::None;

    // Shared by the derived records, whose tables start with these two fields.
    template <class T>
    static void ReflectSkin(Fields<T>& f) {
        f.template Field<int32_t>("skinID", &T::skinID);
        f.template Field<int32_t>("levelUnlock", &T::levelUnlock);
    }
    template <class F>
    static void Reflect(F& f) {
        ReflectSkin(f);
    }
};

// Sold only through the random coin purchase; `coin` is the price label of its button.
struct CoinSkin : Skin {
    int32_t coin = 3000;
    template <class F>
    static void Reflect(F& f) {
        ReflectSkin(f);
        f.Field("coin", &CoinSkin::coin);
    }
};

// Every premium skin counts as owned; `isFree` only marks the button.
struct PremiumSkin : Skin {
    bool isFree = false;
    template <class F>
    static void Reflect(F& f) {
        ReflectSkin(f);
        f.Field("isFree", &PremiumSkin::isFree);
    }
};

// Earned by map progress: offered once its `levelUnlock` map has been finished.
struct RescueSkin : Skin {
    template <class F>
    static void Reflect(F& f) {
        ReflectSkin(f);
    }
};

}  // namespace qv
