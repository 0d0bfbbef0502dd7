/*
 * Keeps the table of gift boxes and the shared count of watched videos, and applies what the
 * player does to them. Enabling collects the Gift components, loads the saved table or draws a new
 * one, and shows it. Taps arrive from the boxes as an index; each handler changes listGiftData,
 * saves it with UpdateData and redraws with SetViewGift. The saved table is read again when a box
 * is opened, so a change that was not saved would be lost there.
 */
#include "game/rewards/list_gift.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/data/json_text.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/prefs/pref_record.h"
#include "engine/prefs/preference_store.h"
#include "game/core/gameplay_manager.h"
#include "game/core/saved_copy.h"
#include "game/rewards/gift.h"
#include "game/skins/shop_manager.h"
#include "game/skins/skin_data.h"

namespace qv {
namespace {

constexpr uint8_t DEFAULT_PRICE = 6;

const SkinData* Catalogue() {
    GameplayManager* gameplay = GameplayManager::Instance();
    return gameplay ? gameplay->skinData.get() : nullptr;
}

bool IsCoinSkin(const SkinData* catalogue, int id) {
    if (!catalogue) return false;
    for (const CoinSkin& s : catalogue->coinSkin)
        if (s.skinID == id) return true;
    return false;
}

// The video count a damaged table still tells, if any: a number, brought into 0..255.
int SalvageCount(const std::string& text) {
    // Reads the text as plain JSON and needs nothing but countVideo, so a table with broken boxes
    // can still give its count. 300 becomes 255 and 4.7 becomes 4; a missing or non-numeric value
    // gives -1.
    DataError error;
    std::optional<Json> j = ParseJsonText(text, "GIFTDATA", error);
    if (!j || !j->is_object() || !j->contains("countVideo")) return -1;
    const Json& count = (*j)["countVideo"];
    if (!count.is_number()) return -1;
    const double v = count.get<double>();
    // Must precede the cast: clamp lets NaN through, and converting NaN to int is undefined.
    if (!std::isfinite(v)) return -1;
    return static_cast<int>(std::clamp(v, 0.0, double{ListGift::MAX_COUNT}));
}

}  // namespace

PreferenceStore* ListGift::Prefs() const {
    return engine().GetSystem<PreferenceStore>();
}

// The price is stored in a uint8_t, where 300 would turn into 44, and Problem refuses a box that
// costs 0. A setting outside 1..255 is therefore replaced by DEFAULT_PRICE.
uint8_t ListGift::VideoPrice() {
    const int price = GameplayManager::NUMBER_VIDEO_COIN;
    if (price >= 1 && price <= MAX_COUNT) return static_cast<uint8_t>(price);
    static int warned = 0;
    if (warned != price) {
        warned = price;
        Log::Warning("NUMBER_VIDEO_COIN " + std::to_string(price) + " is outside 1..255; a gift box costs " +
                     std::to_string(DEFAULT_PRICE) + " videos");
    }
    return DEFAULT_PRICE;
}

// DrawBoxes takes the box styles from this copy after the table itself has been replaced.
void ListGift::OnCreated() {
    authored_ = listGiftData;
}

void ListGift::OnEnabled() {
    // The boxes are collected before CreateKey, because both checking a saved table and drawing a
    // new one depend on how many there are.
    listGif_.clear();
    object().GetComponentsInChildren(listGif_, true);
    CreateKey();
    SetViewGift();
}

void ListGift::CreateKey() {
    PreferenceStore* prefs = Prefs();
    if (prefs && prefs->HasKey(KEYGIFTDATA))
        GetListInLocal();
    else
        CreateNewData();
}

void ListGift::CreateNewData() {
    DrawBoxes(std::clamp(GameplayManager::START_VIDEO_GIFT, 0, MAX_COUNT));
}

// Fills each box and saves the table, with `count` as the new video count. Skins the player lacks
// are used first, then owned ones as already unlocked, then nothing. With 4 boxes and 3 coin
// skins, one of them owned, boxes 0 and 1 get the missing skins, box 2 the owned one and box 3
// NO_SKIN.
void ListGift::DrawBoxes(int count) {
    const SkinData* catalogue = Catalogue();
    ShopManager* shop = ShopManager::Instance();
    std::vector<int> notOwned, owned;
    // Without a shop ownership can't be told, and every skin counts as not owned.
    if (catalogue)
        for (const CoinSkin& s : catalogue->coinSkin)
            (shop && shop->IsOwnSkin(s.skinID) ? owned : notOwned).push_back(s.skinID);
    Random& random = engine().random();
    // Removes the skin it returns, so no two boxes hold the same one, which Problem insists on.
    // The pool must not be empty.
    auto take = [&random](std::vector<int>& pool) {
        const int at = random.Range(0, static_cast<int>(pool.size()));
        const int id = pool[at];
        pool.erase(pool.begin() + at);
        return id;
    };
    auto& boxes = listGiftData.listGiftDataLocal;
    // One entry a box on the screen: the saved table is checked against the boxes shown.
    boxes.resize(listGif_.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
        GiftData& box = boxes[i];
        if (i < authored_.listGiftDataLocal.size())
            box.typeOfSkin = authored_.listGiftDataLocal[i].typeOfSkin;
        box.idGift = static_cast<int32_t>(i);
        box.isView = false;
        if (!notOwned.empty()) {
            box.idSkin = take(notOwned);
            box.isUnlock = false;
            // Replaces the authored style; only boxes with an owned skin or none keep it.
            box.typeOfSkin = TypeOfSkin::CoinSkin;
        } else if (!owned.empty()) {
            box.idSkin = take(owned);
            box.isUnlock = true;
        } else {
            // More boxes than coin skins: nothing to put in this one.
            box.idSkin = NO_SKIN;
            box.isUnlock = true;
        }
        box.numberVideoUnlock = VideoPrice();
    }
    listGiftData.countVideo = static_cast<uint8_t>(std::clamp(count, 0, MAX_COUNT));
    UpdateData();
}

void ListGift::GetListInLocal() {
    PreferenceStore* prefs = Prefs();
    if (!prefs) return;
    const std::string text = prefs->GetString(KEYGIFTDATA);
    ListGiftDataLocal saved;
    // The wording matters: the prefix "does not parse" decides below whether the count comes from
    // SalvageCount or from the parsed record, so no message from Problem may begin with it.
    std::string problem;
    if (auto error = RecordFromText(text, saved, std::string("\"") + KEYGIFTDATA + "\""))
        problem = "does not parse (" + error->ToString() + ")";
    else
        problem = Problem(saved);
    if (problem.empty()) {
        listGiftData = std::move(saved);
        return;
    }
    // Drawn again, but the videos the player banked are kept whenever the text still tells them.
    int count = problem.rfind("does not parse", 0) == 0 ? SalvageCount(text) : saved.countVideo;
    // Before DrawBoxes, which saves the new table over the same key.
    SavedCopy::KeepAside(*prefs, KEYGIFTDATA, problem);
    // SalvageCount's -1 means the text gave no count.
    if (count < 0) count = 0;
    DrawBoxes(count);
}

std::string ListGift::Problem(ListGiftDataLocal& saved) const {
    auto& boxes = saved.listGiftDataLocal;
    if (boxes.size() != listGif_.size())
        return std::to_string(boxes.size()) + " boxes where the screen has " +
               std::to_string(listGif_.size());
    const SkinData* catalogue = Catalogue();
    std::set<int> seen;
    for (size_t i = 0; i < boxes.size(); ++i) {
        GiftData& box = boxes[i];
        const std::string at = "box " + std::to_string(i);
        if (box.idSkin != NO_SKIN) {
            // Skipped without a catalogue, so that a table is not thrown away only because its
            // skins can't be looked up.
            if (catalogue && !IsCoinSkin(catalogue, box.idSkin))
                return at + " holds " + std::to_string(box.idSkin) + ", which is not a coin skin";
            if (!seen.insert(box.idSkin).second) return at + " holds the skin of an earlier box again";
        }
        if (box.numberVideoUnlock == 0) return at + " costs no videos";
        // Corrected, not refused: the handlers use idGift as an index into the table, so it has to
        // match the position. A stored 7 in box 2 becomes 2.
        box.idGift = static_cast<int32_t>(i);
    }
    return {};
}

void ListGift::UpdateData() {
    if (PreferenceStore* prefs = Prefs()) {
        WriteRecord(*prefs, KEYGIFTDATA, listGiftData);
        prefs->Save();
    }
}

// Catches skins the player got by another way, such as the shop. Returns whether the table changed
// and needs saving.
bool ListGift::MarkOwnedUnlocked() {
    ShopManager* shop = ShopManager::Instance();
    if (!shop) return false;
    bool changed = false;
    for (GiftData& box : listGiftData.listGiftDataLocal)
        if (!box.isUnlock && box.idSkin != NO_SKIN && shop->IsOwnSkin(box.idSkin)) {
            box.isUnlock = true;
            changed = true;
        }
    return changed;
}

// Ownership is brought up to date first, so the boxes are drawn from the current state. Boxes
// without a skin, or beyond the end of the table, are hidden.
void ListGift::SetViewGift() {
    if (MarkOwnedUnlocked()) UpdateData();
    const auto& boxes = listGiftData.listGiftDataLocal;
    for (size_t i = 0; i < listGif_.size(); ++i) {
        const bool holds = i < boxes.size() && boxes[i].idSkin != NO_SKIN;
        listGif_[i]->object().SetActive(holds);
        if (holds) listGif_[i]->SetViewGift(boxes[i], listGiftData.countVideo);
    }
}

void ListGift::OnClickInsideGift(int index) {
    CreateKey();
    auto& boxes = listGiftData.listGiftDataLocal;
    // A box opens once; a repeated animation event ends here.
    if (index < 0 || index >= static_cast<int>(boxes.size()) || boxes[index].isView) return;
    boxes[index].isView = true;
    SetViewGift();
    UpdateData();
}

void ListGift::OnClickGetSkin() {
    GameplayManager* gameplay = GameplayManager::Instance();
    if (!gameplay) return;
    // The callback can run after this list is gone, so it holds a handle and tests it before
    // touching the table.
    Ref<ListGift> self = refAs<ListGift>();
    gameplay->ShowVideoReward(
        [self] {
            if (!self) return;
            uint8_t& count = self->listGiftData.countVideo;
            // Stops at the limit, where a uint8_t would otherwise wrap round to 0.
            if (count < MAX_COUNT) ++count;
            self->SetViewGift();
            self->UpdateData();
        },
        GameplayManager::RewardFor::GetSkinGift);
}

void ListGift::OnClickUnlockSkin(int indexGift) {
    auto& boxes = listGiftData.listGiftDataLocal;
    if (indexGift < 0 || indexGift >= static_cast<int>(boxes.size())) return;
    GiftData& box = boxes[indexGift];
    // A second tap, or a tap on a box that is not open: nothing to give, nothing to spend.
    if (box.isUnlock || !box.isView || box.idSkin == NO_SKIN) return;
    ShopManager* shop = ShopManager::Instance();
    const bool owned = shop && shop->IsOwnSkin(box.idSkin);
    // Ensures that the subtraction below can't go under 0: 8 videos at a price of 6 leave 2, while
    // 5 videos end here.
    if (!owned && listGiftData.countVideo < box.numberVideoUnlock) return;
    // No videos are spent on a skin the player has already.
    if (!owned)
        listGiftData.countVideo = static_cast<uint8_t>(listGiftData.countVideo - box.numberVideoUnlock);
    box.isUnlock = true;
    // Copied out of the table, so the calls below do not depend on `box` still referring to the
    // same entry.
    const int skin = box.idSkin;
    UpdateData();
    if (shop && !owned) {
        shop->UnlockSkin(skin, true);
        shop->SetCurrentSkinSelect(skin);
    }
    // All boxes are drawn again, since the spent videos change the progress of the others too.
    SetViewGift();
}

}  // namespace qv
