// The lucky wheel's reward table and its draw. The table is authored with the screen (listRewardDaily),
// adapted to the player's skins and saved under "SpinRaward" after every spin.
//
// A spin settles the moment it starts: the drawn reward is saved under "SpinRawardPending" together with the
// table's lowered weight, and paid as soon as the wheel stops, or when the screen is left before that, or on
// the next start of the game after a quit. The coin popup's video only adds a second share; nothing a
// player was shown as won is lost to a closed screen or a quit.
//
// A saved table that does not parse, has another number of slots, or slots of other kinds than the wheel
// is moved aside and the authored table is used; weights that are negative or not numbers count as 0; a
// table with no weight left is rebuilt from the authored weights.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/routine.h"
#include "game/rewards/re_ward_spin_daily.h"

namespace qv {

class DataChild;
class Engine;
class PopupReward;
class PreferenceStore;
class SpinPanel;
class WheelOfFuture;

class DataFuture : public Component {
  public:
    static constexpr const char* KEYDATA = "SpinRaward";
    static constexpr float REFRESH_DELAY = 0.5f;  // seconds after a stop before the skins are drawn again

    Ref<WheelOfFuture> wheelOfFuture;
    ReWardSpinDaily listRewardDaily;  // authored; the saved table replaces it when the screen starts
    Ref<Object> parrentDataChild;     // the slot faces are below it
    Ref<PopupReward> popupReward;
    Ref<SpinPanel> spinPanel;

    // Defined with the code: the fields name screen parts that refer back to this one.
    static void Reflect(Fields<DataFuture>& f);

    // Draws a slot, settles its reward and turns the wheel to it.
    void ActionRotate();
    // The wheel has stopped: pays the spin's reward and opens the coin popup for a coin slot.
    void ClaimReward();
    // The coin popup closed without the video; the coins were paid when the wheel stopped.
    void Claim();
    // The coin popup's video was watched: the second share of the coins, once.
    void ClaimX2();
    void CreateReWard();
    void CreateNewReward();
    void UpdateView();

    // Pays a reward saved when a spin started and not paid yet (the game was left during the spin) and
    // forgets it. Returns what was paid. A skin already owned by then is not given twice.
    static std::optional<RewardData> PayPending(Engine& engine);

    int randomIndex() const { return randomIndex_; }
    bool spinning() const { return spinning_; }
    const std::vector<DataChild*>& listDataChild() const { return listDataChild_; }

    void OnCreated() override;
    void OnStarted() override;
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    Routine RefreshAfterSpin();
    // Why a saved table cannot be used on this wheel; empty when it can (weights repaired on the way).
    std::string Problem(ReWardSpinDaily& saved, bool& repaired) const;
    void RebuildWeights();
    // Skin slots whose skin the player has come to own since they were drawn get another skin.
    void RedrawOwnedSkins();
    bool ChooseSkin(RewardData& slot);
    void Save();
    PreferenceStore* Prefs() const;

    ReWardSpinDaily authored_;
    std::vector<DataChild*> listDataChild_;
    int randomIndex_ = 0;
    bool loaded_ = false;
    bool spinning_ = false;
    bool refreshDue_ = false;
    bool x2Open_ = false;
    RewardData lastPaid_;
};

}  // namespace qv
