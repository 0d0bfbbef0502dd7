// The gift boxes and the videos watched toward them, saved under "GIFTDATA".
#pragma once

#include <cstdint>
#include <vector>

#include "engine/reflection.h"
#include "game/rewards/gift_data.h"

namespace qv {

struct ListGiftDataLocal {
    std::vector<GiftData> listGiftDataLocal;  // box i at index i
    uint8_t countVideo = 0;                   // videos banked, shared by all boxes

    template <class F>
    static void Reflect(F& f) {
        f.Field("listGiftDataLocal", &ListGiftDataLocal::listGiftDataLocal);
        f.Field("countVideo", &ListGiftDataLocal::countVideo);
    }
};

}  // namespace qv
