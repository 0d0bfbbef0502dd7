// The gift boxes' data: the box views below this container, the table saved under "GIFTDATA" and the
// operations of the boxes. The boxes and their skins are drawn once per profile; from then on the saved
// table is the truth.
//
// Sound rules kept on top of the table: the shared video count stops at 255; a box's price is
// NUMBER_VIDEO_COIN when that lies in 1..255, else its default; a box unlocks only once, and only when the
// count covers its price; a box whose skin the player has come to own otherwise shows unlocked without
// costing a video; a box with no coin skin left to hold is hidden. A saved table that cannot be used is moved
// aside and the boxes are drawn again, keeping the videos banked whenever the text still says how many.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/reflection.h"
#include "game/rewards/list_gift_data_local.h"

namespace qv {

class Gift;
class PreferenceStore;

class ListGift : public Component {
  public:
    static constexpr const char* KEYGIFTDATA = "GIFTDATA";
    static constexpr int MAX_COUNT = 255;  // the video count is 8 bits wide
    static constexpr int NO_SKIN = -1;     // a box with nothing to hold, hidden

    ListGiftDataLocal listGiftData;  // authored: each box's style; after the first draw, the saved table

    template <class F>
    static void Reflect(F& f) {
        f.Field("listGiftData", &ListGift::listGiftData);
    }

    void CreateKey();
    void CreateNewData();
    void GetListInLocal();
    void UpdateData();
    void SetViewGift();
    void OnClickInsideGift(int index);
    void OnClickGetSkin();
    void OnClickUnlockSkin(int indexGift);

    // The price of a box: NUMBER_VIDEO_COIN within 1..255, else its default (logged).
    static uint8_t VideoPrice();
    const std::vector<Gift*>& listGif() const { return listGif_; }

    void OnCreated() override;
    void OnEnabled() override;

  private:
    // Why a saved table cannot be used for these boxes; empty when it can (small faults mended on the way).
    std::string Problem(ListGiftDataLocal& saved) const;
    // Draws the boxes' skins with `count` videos banked.
    void DrawBoxes(int count);
    // Boxes whose skin the player owns by now are unlocked, without spending videos.
    bool MarkOwnedUnlocked();
    PreferenceStore* Prefs() const;

    ListGiftDataLocal authored_;
    std::vector<Gift*> listGif_;
};

}  // namespace qv
