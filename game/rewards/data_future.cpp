/*
 * Keeps a lucky wheel's reward table, draws a slot for a spin, pays the reward and gives the skin
 * slots new skins afterwards. ActionRotate lowers the drawn slot's weight and saves a pending
 * reward; ClaimReward pays it when the wheel stops, or OnDisabled when the screen is left first,
 * both through PayPending. spinning_ lets just one of those two settle a spin, and refreshDue_
 * does the same for the redraw that follows. OnCreated has to copy the authored table before
 * OnStarted replaces it with the saved one.
 */
#include "game/rewards/data_future.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/prefs/pref_record.h"
#include "engine/prefs/preference_store.h"
#include "game/core/gameplay_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/saved_copy.h"
#include "game/rewards/data_child.h"
#include "game/rewards/popup_reward.h"
#include "game/rewards/spin_panel.h"
#include "game/rewards/wheel_odds.h"
#include "game/rewards/wheel_of_future.h"
#include "game/skins/shop_manager.h"
#include "game/skins/skin_data.h"

namespace qv {

void DataFuture::Reflect(Fields<DataFuture>& f) {
    f.Field("wheelOfFuture", &DataFuture::wheelOfFuture);
    f.Field("listRewardDaily", &DataFuture::listRewardDaily);
    f.Field("parrentDataChild", &DataFuture::parrentDataChild);
    f.Field("popupReward", &DataFuture::popupReward);
    f.Field("spinPanel", &DataFuture::spinPanel);
}
namespace {

// Wording for Problem's messages; a value other than Skin reads as "coin".
const char* KindName(RewardType type) {
    return type == RewardType::Skin ? "skin" : "coin";
}

// The ids of one catalogue list, in catalogue order, that `keep` accepts.
template <class List, class Keep>
std::vector<int> IdsOf(const List& list, Keep keep) {
    std::vector<int> ids;
    for (const auto& skin : list)
        if (keep(skin)) ids.push_back(skin.skinID);
    return ids;
}

}  // namespace

// Can be null, so each caller tests the result and goes on without saving.
PreferenceStore* DataFuture::Prefs() const {
    return engine().GetSystem<PreferenceStore>();
}

// Taken while listRewardDaily still holds the authored values. Problem compares saved tables with
// this copy, and RebuildWeights and the fallbacks in CreateReWard return to it.
void DataFuture::OnCreated() {
    authored_ = listRewardDaily;
}

// The faces are collected before CreateReWard runs, because CreateNewReward only chooses skins for
// slots that have a face.
void DataFuture::OnStarted() {
    listDataChild_.clear();
    if (Object* parent = parrentDataChild.Get()) parent->GetComponentsInChildren(listDataChild_, true);
    const size_t faces = listDataChild_.size();
    // Without a wheel the face count stands in for numberGift, so a missing wheel alone does not
    // raise the error below.
    const int gifts = wheelOfFuture ? wheelOfFuture->numberGift : static_cast<int>(faces);
    if (faces != authored_.listRewardData.size() || static_cast<size_t>(gifts) != faces)
        Log::Error("DataFuture on '" + object().name() + "': the wheel has " + std::to_string(faces) +
                   " slot faces, " + std::to_string(authored_.listRewardData.size()) +
                   " authored slots and numberGift " + std::to_string(gifts) +
                   "; they must be equal (only the slots that have a face are shown)");
    CreateReWard();
    loaded_ = true;
    UpdateView();
}

// Until OnStarted has loaded the table there is nothing to redraw. On later openings, skins
// obtained elsewhere in the meantime are replaced before the faces are filled.
void DataFuture::OnEnabled() {
    if (!loaded_) return;
    RedrawOwnedSkins();
    UpdateView();
}

void DataFuture::OnDisabled() {
    // Left during a spin: the wheel stops where it is and the reward drawn is paid all the same.
    if (spinning_) {
        // Cleared before paying, so a late callback from the wheel is turned away at the top of
        // ClaimReward.
        spinning_ = false;
        PayPending(engine());
        refreshDue_ = true;
    }
    // Covers both a spin cut short just above and a finished one whose RefreshAfterSpin is still
    // waiting. With the flag cleared, that routine ends without a second redraw. The faces are not
    // updated here; OnEnabled does that.
    if (refreshDue_) {
        refreshDue_ = false;
        CreateNewReward();
    }
    // Withdraws the second share: ClaimX2 adds nothing until another coin reward has been paid.
    x2Open_ = false;
}

// --- the table ---------------------------------------------------------------------------------------------

void DataFuture::CreateReWard() {
    // A first start, or a missing store, begins from the authored table with skins chosen for this
    // player.
    PreferenceStore* prefs = Prefs();
    if (!prefs || !prefs->HasKey(KEYDATA)) {
        listRewardDaily = authored_;
        CreateNewReward();
        return;
    }
    ReWardSpinDaily saved;
    std::string problem;
    bool repaired = false;
    // Problem runs only on a record that parsed, and may set weights in `saved` to 0 while it
    // checks.
    if (auto error = RecordFromText(prefs->GetString(KEYDATA), saved, std::string("\"") + KEYDATA + "\""))
        problem = "does not parse (" + error->ToString() + ")";
    else
        problem = Problem(saved, repaired);
    if (!problem.empty()) {
        // Has to come before CreateNewReward, which saves the fresh table over the same key.
        SavedCopy::KeepAside(*prefs, KEYDATA, problem);
        listRewardDaily = authored_;
        CreateNewReward();
        return;
    }
    if (repaired) SavedCopy::KeepAside(*prefs, KEYDATA, "weights below 0 or not numbers, counted as 0");
    listRewardDaily = std::move(saved);
    // Written as "not above 0" so that a total that is not a number also leads to a rebuild.
    // RebuildWeights saves through CreateNewReward, so the other branch saves only when a weight
    // was repaired, and an intact table is not written back.
    if (!(WheelOdds::Total(listRewardDaily.listRewardData) > 0.0f))
        RebuildWeights();
    else if (repaired)
        Save();
}

// Stops at the first mismatch and returns its description. Weights of earlier slots may have been
// zeroed by then, which does not matter because the caller drops a refused table.
std::string DataFuture::Problem(ReWardSpinDaily& saved, bool& repaired) const {
    const auto& want = authored_.listRewardData;
    auto& slots = saved.listRewardData;
    if (slots.size() != want.size())
        return std::to_string(slots.size()) + " slots where the wheel has " + std::to_string(want.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        const std::string at = "slot " + std::to_string(i);
        if (slots[i].rewardType != want[i].rewardType)
            return at + " is a " + KindName(slots[i].rewardType) + " slot where the wheel has a " +
                   KindName(want[i].rewardType) + " slot";
        if (slots[i].rewardType == RewardType::Skin && slots[i].skinType != want[i].skinType)
            return at + " draws from another skin list than the wheel's";
        // Coin amounts may differ from the authored ones; only negative ones are refused. A saved
        // 50 against an authored 100 passes, while -50 in slot 2 gives "slot 2 pays -50 coins".
        if (slots[i].rewardType == RewardType::Coin && slots[i].number < 0)
            return at + " pays " + std::to_string(slots[i].number) + " coins";
        // A bad weight is repaired instead of costing the whole table: 10, -3, NaN becomes 10, 0,
        // 0 and `repaired` tells the caller to save it.
        if (!std::isfinite(slots[i].rate) || slots[i].rate < 0.0f) {
            slots[i].rate = 0.0f;
            repaired = true;
        }
    }
    return {};
}

// Copies only the weights. CreateNewReward then chooses the skins again and puts the weight back
// to 0 for slots whose list has nothing left to win.
void DataFuture::RebuildWeights() {
    Log::Warning(
        "DataFuture: no slot of the lucky wheel can be won any more; the weights start again from the "
        "authored table");
    auto& slots = listRewardDaily.listRewardData;
    for (size_t i = 0; i < slots.size() && i < authored_.listRewardData.size(); ++i)
        slots[i].rate = authored_.listRewardData[i].rate;
    CreateNewReward();
}

// Returns false, with the slot untouched, when the catalogue or the shop is missing. True means
// the slot was set, including the case where nothing is left to win; RedrawOwnedSkins uses this to
// decide whether to save.
bool DataFuture::ChooseSkin(RewardData& slot) {
    GameplayManager* gameplay = GameplayManager::Instance();
    ShopManager* shop = ShopManager::Instance();
    const SkinData* catalogue = gameplay ? gameplay->skinData.get() : nullptr;
    if (!catalogue || !shop) return false;
    auto notOwned = [shop](const Skin& s) { return !shop->IsOwnSkin(s.skinID); };
    auto any = [](const Skin&) { return true; };
    std::vector<int> candidates, all;
    switch (slot.skinType) {
        case SkinType::CoinSkin:
            candidates = IdsOf(catalogue->coinSkin, notOwned);
            all = IdsOf(catalogue->coinSkin, any);
            break;
        case SkinType::PremiumSkin:
            candidates = IdsOf(catalogue->premiumSkin, notOwned);
            all = IdsOf(catalogue->premiumSkin, any);
            break;
        case SkinType::RescuaSkin: {
            // Rescue skins must also be within the player's progress: with Map() at 10, a skin
            // with levelUnlock 12 is no candidate. It still belongs to `all`, so it can be shown
            // in a slot that can't be won.
            const int reached = gameplay->Map();
            candidates = IdsOf(catalogue->rescueSkin,
                               [&](const Skin& s) { return notOwned(s) && s.levelUnlock <= reached; });
            all = IdsOf(catalogue->rescueSkin, any);
            break;
        }
    }
    Random& random = engine().random();
    if (!candidates.empty()) {
        // Relies on Range leaving out its upper bound: three candidates give an index of 0, 1 or
        // 2.
        slot.number = candidates[random.Range(0, static_cast<int>(candidates.size()))];
        return true;
    }
    // Nothing left to win in that list: the slot shows one of its skins and can no longer be drawn.
    if (!all.empty()) slot.number = all[random.Range(0, static_cast<int>(all.size()))];
    slot.rate = 0.0f;
    return true;
}

// Chooses a new skin for each skin slot that has a face and leaves coin slots alone. Slots are
// drawn independently, so two slots of the same list can show the same skin. The faces change only
// with the next UpdateView.
void DataFuture::CreateNewReward() {
    auto& slots = listRewardDaily.listRewardData;
    for (size_t i = 0; i < slots.size() && i < listDataChild_.size(); ++i) {
        if (slots[i].rewardType != RewardType::Skin) continue;
        if (Text* t = listDataChild_[i]->text.Get()) t->text = DataChild::SKIN_TEXT;
        ChooseSkin(slots[i]);
    }
    Save();
}

void DataFuture::RedrawOwnedSkins() {
    ShopManager* shop = ShopManager::Instance();
    // During a spin the slots must stay as they were when the reward was drawn.
    if (!shop || spinning_) return;
    // ChooseSkin stands on the left of the || below so that it runs for each such slot; the other
    // way round, the first change would skip the rest.
    bool changed = false;
    for (RewardData& slot : listRewardDaily.listRewardData)
        if (slot.rewardType == RewardType::Skin && WheelOdds::Weight(slot) > 0.0f &&
            shop->IsOwnSkin(slot.number))
            changed = ChooseSkin(slot) || changed;
    if (changed) Save();
}

// Without a store the table lives in memory only.
void DataFuture::Save() {
    if (PreferenceStore* prefs = Prefs()) {
        WriteRecord(*prefs, KEYDATA, listRewardDaily);
        prefs->Save();
    }
}

void DataFuture::UpdateView() {
    const auto& slots = listRewardDaily.listRewardData;
    for (size_t i = 0; i < listDataChild_.size() && i < slots.size(); ++i)
        listDataChild_[i]->SetData(slots[i]);
}

// --- a spin
// --------------------------------------------------------------------------------------------------

void DataFuture::ActionRotate() {
    auto& slots = listRewardDaily.listRewardData;
    if (slots.empty()) {
        Log::Error("DataFuture on '" + object().name() + "': the lucky wheel has no slots to draw from");
        // No wheel turns in this case, so the panel is told here that the spin is over.
        if (SpinPanel* panel = spinPanel.Get()) panel->SpinDone(), panel->RefreshText();
        return;
    }
    if (!(WheelOdds::Total(slots) > 0.0f)) RebuildWeights();
    const int drawn = WheelOdds::Draw(slots, engine().random().Value());
    // A negative result means no slot was drawn and keeps the previous index. The clamp then fits
    // it to the table: an old index of 9 with 8 slots becomes 7. The empty table was turned away
    // above, so the upper bound is at least 0.
    if (drawn >= 0) randomIndex_ = drawn;
    randomIndex_ = std::clamp(randomIndex_, 0, static_cast<int>(slots.size()) - 1);

    // Settled now, paid when the wheel stops: a spin cut short by leaving or quitting still pays.
    WheelOdds::LowerAfterWin(slots[randomIndex_]);
    if (PreferenceStore* prefs = Prefs()) {
        // Copied after the weight was lowered; PayPending uses only the type and the number. Both
        // records are written before the one Save, so the reward and the lowered weight are stored
        // together.
        RewardData won = slots[randomIndex_];
        WriteRecord(*prefs, PrefKeys::SPIN_RAWARD_PENDING, won);
        WriteRecord(*prefs, KEYDATA, listRewardDaily);
        prefs->Save();
    }
    // Must be set before the wheel is started, since ClaimReward returns at once without it, also
    // when called directly for lack of a wheel.
    spinning_ = true;
    Ref<DataFuture> self = refAs<DataFuture>();
    if (WheelOfFuture* wheel = wheelOfFuture.Get())
        wheel->RotateCallBack(randomIndex_, [self] {
            if (self) self->ClaimReward();
        });
    else
        ClaimReward();
}

void DataFuture::ClaimReward() {
    // One payment a spin: a second call, or one after OnDisabled has settled the spin, ends here.
    if (!spinning_) return;
    spinning_ = false;
    // Empty when nothing could be paid. The panel is released and the redraw scheduled even then,
    // but no popup opens.
    const std::optional<RewardData> paid = PayPending(engine());
    if (SpinPanel* panel = spinPanel.Get()) {
        panel->RefreshText();
        panel->SpinDone();
    }
    // Set before the routine starts, so that leaving during the delay lets OnDisabled do the
    // redraw.
    refreshDue_ = true;
    StartRoutine(RefreshAfterSpin());
    if (paid && paid->rewardType == RewardType::Coin)
        if (PopupReward* popup = popupReward.Get()) {
            // Set before the popup opens, so ClaimX2 has the amount ready. A slot of 100 coins has
            // paid 100 by now, and ClaimX2 adds another 100.
            lastPaid_ = *paid;
            x2Open_ = true;
            popup->ActivePoup(*paid);
        }
}

Routine DataFuture::RefreshAfterSpin() {
    co_await WaitSeconds{REFRESH_DELAY};
    // OnDisabled may have made the redraw during the wait.
    if (!refreshDue_) co_return;
    refreshDue_ = false;
    CreateNewReward();
    UpdateView();
}

void DataFuture::Claim() {
    x2Open_ = false;
    if (SpinPanel* panel = spinPanel.Get()) panel->RefreshText();
}

void DataFuture::ClaimX2() {
    if (!x2Open_) return;
    // Cleared before the coins are added, so a repeated call adds nothing.
    x2Open_ = false;
    if (GameplayManager* gameplay = GameplayManager::Instance())
        if (lastPaid_.rewardType == RewardType::Coin && lastPaid_.number > 0)
            gameplay->AddCoin(lastPaid_.number);
    if (SpinPanel* panel = spinPanel.Get()) panel->RefreshText();
}

// Static, so it needs only the engine and no open wheel screen. An empty result means no store, no
// pending record, an unusable record, or a reward that can't be paid yet. A reward is returned
// even if nothing was added for it, such as a skin that was already owned.
std::optional<RewardData> DataFuture::PayPending(Engine& engine) {
    PreferenceStore* prefs = engine.GetSystem<PreferenceStore>();
    const std::string_view key = PrefKeys::SPIN_RAWARD_PENDING;
    if (!prefs || !prefs->HasKey(key)) return std::nullopt;
    RewardData reward;
    std::string problem;
    if (auto error = RecordFromText(prefs->GetString(key), reward, "\"" + std::string(key) + "\""))
        problem = "does not parse (" + error->ToString() + ")";
    else if (reward.rewardType != RewardType::Coin && reward.rewardType != RewardType::Skin)
        problem = "not a reward of the wheel";
    if (!problem.empty()) {
        // The text is copied aside before its key is deleted; with the key gone, later calls do
        // not meet the same bad record again.
        SavedCopy::KeepAside(*prefs, key, problem);
        prefs->DeleteKey(key);
        prefs->Save();
        return std::nullopt;
    }
    GameplayManager* gameplay = GameplayManager::Instance();
    ShopManager* shop = ShopManager::Instance();
    const SkinData* catalogue = gameplay ? gameplay->skinData.get() : nullptr;
    // Kept for a later try while there is nothing to pay it with.
    if (!gameplay || (reward.rewardType == RewardType::Skin && (!shop || !catalogue))) return std::nullopt;
    // Forgotten before it is paid: every payment below saves the store, and with it this.
    prefs->DeleteKey(key);
    if (reward.rewardType == RewardType::Coin) {
        if (reward.number > 0) gameplay->AddCoin(reward.number);
    } else {
        const bool known = catalogue->HasSkin(reward.number);
        // The skin is given and selected only if the catalogue knows it and the player lacks it.
        // Otherwise the pending record is used up with a warning.
        if (known && !shop->IsOwnSkin(reward.number)) {
            shop->UnlockSkin(reward.number, true);
            shop->SetCurrentSkinSelect(reward.number);
        } else {
            Log::Warning("DataFuture: the lucky wheel's skin " + std::to_string(reward.number) +
                         (known ? " is owned already" : " is not in the catalogue") +
                         "; nothing more is given");
        }
    }
    // Also stores the deletion when no payment was made above, such as for 0 coins or an owned
    // skin.
    prefs->Save();
    return reward;
}

}  // namespace qv
