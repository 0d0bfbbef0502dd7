// Which skins the player owns, which one is ridden, and the one-map trials. Every screen and reward that
// shows or grants a skin goes through here; nothing else writes the skin keys of the saved state.
//
// The ridden skin is two-level: "TRYSKIN" while a trial runs (until the next finished map), else
// "CURENTSKIN". Ownership ("KEYSKIN"+id) is only ever added.
#pragma once

#include <memory>

#include "engine/reflection.h"
#include "game/core/singleton_dont_destroy.h"

namespace qv {

class PreferenceStore;
class SkeletonData;
class SkinData;

class ShopManager : public SingletonDontDestroy<ShopManager> {
  public:
    // The home screen offers a random locked skin only while this is set: true at start and for every new
    // ride, false after any selection.
    bool isRandomSkin = true;

    // The daily bonus: coins and lucky-wheel spins, once a day.
    static inline int COIN_DAILY = 2000;
    static inline int SPIN_DAILY = 1;
    // The preview skeleton of a skin, with the skin id in place of {0}.
    static constexpr const char* SKELETON_PATH = "CharacterAnimation/Anim {0}/bike_00_SkeletonData";

    template <class F>
    static void Reflect(F& f) {
        f.Field("isRandomSkin", &ShopManager::isRandomSkin);
    }

    bool IsOwnSkin(int skinId) const;
    bool IsTrySkin(int skinId) const;
    int GetCurrentSkinTry() const;
    int GetSkinIdCurrent() const;
    bool IsSelectedSkin(int skinId) const;
    void SetCurrentSkinSelect(int skinId);
    void PushNotiSelectCurrentSkin();
    void UnlockSkin(int skinId, bool showPopupNewSkin);
    void PurchaseSkin(int skinId, bool showPopupNewSkin);
    void OnClickTrySkin(int skinId);
    void RemoveTrySkin();
    void CheckFinishTrySkin();
    void Ramdom1SkinPremium();
    // The skin's preview, or none (logged "MISS" and the id) when the skin has no preview.
    std::shared_ptr<const SkeletonData> GetSkeletonBySkinId(int skinId);
    std::shared_ptr<const SkeletonData> GetSkeletonCurrent() {
        return GetSkeletonBySkinId(GetSkinIdCurrent());
    }
    // Grants the daily bonus when today has not had it yet; true when it was granted now.
    bool CheckAddRewardDaily();
    // Adds the bonus coins and spins and stamps today, saved before anything shows it.
    void AddRewardDaily();
    // At start, against the catalogue just read: a selected skin that is not in the catalogue or not owned
    // goes back to skin 0, and a skin on trial that is neither on trial nor owned ends its trial, each with
    // a warning; valid ids are left as they are.
    void CheckSavedSkins(const SkinData& catalogue);

  private:
    PreferenceStore* Prefs() const;
    const SkinData* Catalogue() const;
    bool OwnsSkin(int skinId, const SkinData* catalogue) const;
};

}  // namespace qv
