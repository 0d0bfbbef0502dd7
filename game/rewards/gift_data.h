// One gift box, as saved in the "GIFTDATA" record.
#pragma once

#include <cstdint>

#include "engine/reflection.h"
#include "game/skins/skin_types.h"

namespace qv {

struct GiftData {
    TypeOfSkin typeOfSkin = TypeOfSkin::PremiumSkin;  // box style
    int32_t idSkin = 0;                               // the skin in the box
    int32_t idGift = 0;                               // the box's index in the row
    uint8_t numberVideoUnlock = 0;                    // videos the box costs
    bool isUnlock = false;                            // the box's skin has been given
    bool isView = false;                              // the box has been opened

    // The saved member order.
    template <class F>
    static void Reflect(F& f) {
        f.Field("typeOfSkin", &GiftData::typeOfSkin);
        f.Field("idSkin", &GiftData::idSkin);
        f.Field("idGift", &GiftData::idGift);
        f.Field("numberVideoUnlock", &GiftData::numberVideoUnlock);
        f.Field("isUnlock", &GiftData::isUnlock);
        f.Field("isView", &GiftData::isView);
    }
};

}  // namespace qv
