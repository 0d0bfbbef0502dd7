/*
 * Decides which skins are owned, on trial and ridden, and keeps the answers in the
 * PreferenceStore. A skin key marks ownership, a try key marks a skin as on trial, TRYSKIN holds
 * the id being tried and CURENTSKIN the lasting choice, which a trial covers without overwriting.
 * Unlocking or marking a trial has to come before SetCurrentSkinSelect, which ignores a skin that
 * is neither owned nor marked. Selections and unlocks are saved first and then published on
 * RxManager, so a subscriber that reads back sees the new state. Skeleton loading by skin id and
 * the daily coins and spins are handled here too.
 */
#include "game/skins/shop_manager.h"

#include <vector>

#include "engine/log.h"
#include "engine/prefs/preference_store.h"
#include "engine/skeleton/skeleton_library.h"
#include "game/core/clock.h"
#include "game/core/gameplay_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/rx_manager.h"
#include "game/core/saved_range.h"
#include "game/skins/skin_data.h"

namespace qv {

PreferenceStore* ShopManager::Prefs() const {
    PreferenceStore* prefs = engine().GetSystem<PreferenceStore>();
    if (!prefs)
        Log::Error("ShopManager: no preference store; skins read as the defaults and nothing is saved");
    return prefs;
}

const SkinData* ShopManager::Catalogue() const {
    GameplayManager* gameplay = GameplayManager::Instance();
    return gameplay ? gameplay->skinData.get() : nullptr;
}

bool ShopManager::IsOwnSkin(int skinId) const {
    return OwnsSkin(skinId, Catalogue());
}

// Takes the catalogue as a parameter so that CheckSavedSkins can test against the one it is given.
// Skin 0 needs no key, and a skin the catalogue calls premium counts as owned without one.
bool ShopManager::OwnsSkin(int skinId, const SkinData* catalogue) const {
    if (skinId == 0) return true;
    PreferenceStore* prefs = Prefs();
    if (prefs && prefs->HasKey(PrefKeys::KeySkinKey(skinId))) return true;
    return catalogue && catalogue->IsPremiumSkin(skinId);
}

// Reads the marker of this one skin, which is kept apart from TRYSKIN, the id being ridden on
// trial.
bool ShopManager::IsTrySkin(int skinId) const {
    PreferenceStore* prefs = Prefs();
    return prefs && prefs->HasKey(PrefKeys::KeyTrySkinKey(skinId));
}

int ShopManager::GetCurrentSkinTry() const {
    PreferenceStore* prefs = Prefs();
    return prefs ? prefs->GetInt(PrefKeys::TRYSKIN, PrefKeys::TRYSKIN_DEFAULT) : PrefKeys::TRYSKIN_DEFAULT;
}

int ShopManager::GetSkinIdCurrent() const {
    int tryId = GetCurrentSkinTry();
    // With CURENTSKIN 4 and TRYSKIN 7 the ridden skin is 7; once TRYSKIN is deleted it is 4 again.
    if (tryId >= 0) return tryId;
    PreferenceStore* prefs = Prefs();
    return prefs ? prefs->GetInt(PrefKeys::CURENTSKIN, PrefKeys::CURENTSKIN_DEFAULT)
                 : PrefKeys::CURENTSKIN_DEFAULT;
}

bool ShopManager::IsSelectedSkin(int skinId) const {
    return skinId == GetSkinIdCurrent();
}

void ShopManager::SetCurrentSkinSelect(int skinId) {
    // The trial marker wins over ownership: a skin on trial stays on trial until the next finished map.
    if (IsTrySkin(skinId)) {
        if (PreferenceStore* prefs = Prefs()) {
            // CURENTSKIN is left alone, so the earlier choice returns when the trial ends.
            prefs->SetInt(PrefKeys::TRYSKIN, skinId);
            prefs->Save();
        }
        RxManager::selectSkinId.Publish(skinId);
    } else if (IsOwnSkin(skinId)) {
        if (PreferenceStore* prefs = Prefs()) {
            // The trial ends with its marker: a marker left behind would let that skin be tried for ever.
            const int tried = GetCurrentSkinTry();
            if (tried > 0) prefs->DeleteKey(PrefKeys::KeyTrySkinKey(tried));
            prefs->DeleteKey(PrefKeys::TRYSKIN);
            prefs->SetInt(PrefKeys::CURENTSKIN, skinId);
            prefs->Save();
        }
        RxManager::selectSkinId.Publish(skinId);
    }
    isRandomSkin = false;
}

void ShopManager::PushNotiSelectCurrentSkin() {
    RxManager::selectSkinId.Publish(GetSkinIdCurrent());
}

// Records ownership only; the ridden skin stays as it is until SetCurrentSkinSelect is called.
void ShopManager::UnlockSkin(int skinId, bool showPopupNewSkin) {
    if (PreferenceStore* prefs = Prefs()) {
        prefs->SetInt(PrefKeys::KeySkinKey(skinId), PrefKeys::PRESENT);
        prefs->Save();
    }
    if (showPopupNewSkin) RxManager::NewSkinPanel.Publish(skinId);
}

void ShopManager::PurchaseSkin(int skinId, bool showPopupNewSkin) {
    UnlockSkin(skinId, showPopupNewSkin);
    SetCurrentSkinSelect(skinId);
}

void ShopManager::OnClickTrySkin(int skinId) {
    // Not saved here: SetCurrentSkinSelect finds the marker, takes its trial branch and saves both
    // keys together.
    if (PreferenceStore* prefs = Prefs()) prefs->SetInt(PrefKeys::KeyTrySkinKey(skinId), PrefKeys::PRESENT);
    SetCurrentSkinSelect(skinId);
}

void ShopManager::RemoveTrySkin() {
    if (PreferenceStore* prefs = Prefs()) {
        prefs->DeleteKey(PrefKeys::TRYSKIN);
        prefs->Save();
    }
}

void ShopManager::CheckFinishTrySkin() {
    int tryId = GetCurrentSkinTry();
    // Skin 0 is always owned and never tried, so a trial id is above it.
    if (tryId <= 0) return;
    if (PreferenceStore* prefs = Prefs()) {
        // Both keys go: without TRYSKIN the lasting choice is ridden again, and without the marker
        // a later tap no longer selects the skin as a trial.
        prefs->DeleteKey(PrefKeys::KeyTrySkinKey(tryId));
        prefs->DeleteKey(PrefKeys::TRYSKIN);
        prefs->Save();
    }
}

void ShopManager::CheckSavedSkins(const SkinData& catalogue) {
    PreferenceStore* prefs = Prefs();
    if (!prefs) return;
    bool changed = false;
    // A skin that is not in the catalogue has no bike to ride and no button to show it selected.
    auto known = [&](int id) { return id == 0 || catalogue.HasSkin(id); };

    const int current = prefs->GetInt(PrefKeys::CURENTSKIN, PrefKeys::CURENTSKIN_DEFAULT);
    if (!known(current) || !OwnsSkin(current, &catalogue)) {
        SavedRange::Warn(PrefKeys::CURENTSKIN, current, PrefKeys::CURENTSKIN_DEFAULT,
                         "not a skin of the catalogue that the player owns");
        prefs->SetInt(PrefKeys::CURENTSKIN, PrefKeys::CURENTSKIN_DEFAULT);
        changed = true;
    }

    // Below 0 means no trial. Skin 0 is never tried: a trial of it would never end (CheckFinishTrySkin ends
    // trials of ids above 0) and would hide the selected skin for good.
    const int tried = GetCurrentSkinTry();
    // A TRYSKIN of 9 stays if 9 is in the catalogue and is either marked or owned; otherwise the
    // key is deleted and GetSkinIdCurrent falls back to CURENTSKIN, which was checked just above.
    if (tried >= 0 && (tried == 0 || !known(tried) || !(IsTrySkin(tried) || OwnsSkin(tried, &catalogue)))) {
        SavedRange::Warn(PrefKeys::TRYSKIN, tried, "-1 (no skin on trial)",
                         "not a skin of the catalogue that is on trial or owned");
        prefs->DeleteKey(PrefKeys::TRYSKIN);
        changed = true;
    }
    if (changed) prefs->Save();
}

void ShopManager::Ramdom1SkinPremium() {
    const SkinData* catalogue = Catalogue();
    if (!catalogue) return;
    std::vector<int> locked;
    for (const auto& s : catalogue->premiumSkin)
        if (!IsOwnSkin(s.skinID)) locked.push_back(s.skinID);
    if (locked.empty()) return;
    int pick = engine().random().Range(0, static_cast<int>(locked.size()));
    UnlockSkin(locked[pick], true);
    SetCurrentSkinSelect(locked[pick]);
}

std::shared_ptr<const SkeletonData> ShopManager::GetSkeletonBySkinId(int skinId) {
    std::string path = SKELETON_PATH;
    // Puts the id in place of the three characters {0}. SKELETON_PATH must contain them, because
    // replace throws std::out_of_range when find returns npos.
    path.replace(path.find("{0}"), 3, std::to_string(skinId));
    DataError error;
    auto data = SkeletonLibrary::Of(engine()).Load(path, &error);
    if (!data) Log::Error("MISS" + std::to_string(skinId));
    return data;
}

bool ShopManager::CheckAddRewardDaily() {
    PreferenceStore* prefs = Prefs();
    if (!prefs) return false;
    if (!Clock::IsNewDay(prefs->GetInt(PrefKeys::DAILY_BONUS, PrefKeys::DAILY_BONUS_DEFAULT))) return false;
    AddRewardDaily();
    return true;
}

void ShopManager::AddRewardDaily() {
    GameplayManager* gameplay = GameplayManager::Instance();
    if (!gameplay) return;
    gameplay->AddCoin(COIN_DAILY);
    // Adds to the spins already there, so unused ones carry over.
    gameplay->SetSpin(gameplay->Spin() + SPIN_DAILY);
    if (PreferenceStore* prefs = Prefs()) {
        // Records the day, so that CheckAddRewardDaily gives nothing more until Clock reports a
        // new one.
        prefs->SetInt(PrefKeys::DAILY_BONUS, Clock::Today());
        prefs->Save();
    }
}

}  // namespace qv
